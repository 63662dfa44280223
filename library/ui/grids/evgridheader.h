#pragma once

#include <QHeaderView>
#include <functional>

// The column headers of a grid view: a click sorts the view by the column (again: the other way
// round; with Ctrl: back to the data set's order), and the arrow at a header's right edge opens
// the column's filter list. A filtered column shows its arrow in the highlight colour.
class EvGridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit EvGridHeader(QWidget *parent = nullptr);

    // The filter arrow of a section, in the header's coordinates.
    QRect FilterButtonRect(int logicalIndex) const;
    // The narrowest width at which a section shows its whole caption (every line of it, in the
    // header's font and within the style's margins). A section with room to spare beside its
    // caption shows its filter arrow always, a narrower one while the mouse is over it.
    int CaptionWidth(int logicalIndex) const;
    // Which sections show themselves as filtered.
    std::function<bool(int logicalIndex)> isFiltered;

signals:
    void filterRequested(int logicalIndex, const QPoint &globalPos);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect buttonIn(const QRect &section) const;
    bool m_pressedOnButton = false;
    int m_hovered = -1; // the section under the mouse
};
