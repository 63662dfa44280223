#pragma once

#include <QLayout>
#include <QList>

#include "library/ui/evtypes.h"

// Packs a group's children along one axis in creation order: leading items (left or top) from the
// start, trailing items (right or bottom) from the end, client items share what is left, centred
// items sit in the middle of it. Across the axis each item takes its own alignment. An item that is
// not client-aligned keeps its designed size (its size hint) along the axis; in a vertical group an
// item that wraps (a long label) takes the height it needs at the width it gets.
class EvGroupLayout : public QLayout
{
    Q_OBJECT
public:
    explicit EvGroupLayout(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~EvGroupLayout() override;

    Qt::Orientation orientation() const { return m_orientation; }
    void setOrientation(Qt::Orientation orientation);

    void addWidget(QWidget *widget, TdxLayoutAlignVert vert, TdxLayoutAlignHorz horz);
    void setItemAlignment(QWidget *widget, TdxLayoutAlignVert vert, TdxLayoutAlignHorz horz);
    TdxLayoutAlignVert alignVert(QWidget *widget) const;
    TdxLayoutAlignHorz alignHorz(QWidget *widget) const;
    // Moves a child to a position in creation order (0 = first).
    void moveWidget(QWidget *widget, int index);
    int indexOfWidget(QWidget *widget) const;
    // A designed extent along the axis that replaces the size hint (set by dragging a splitter); -1 clears.
    void setExtent(QWidget *widget, int extent);
    int extent(QWidget *widget) const;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    Qt::Orientations expandingDirections() const override;
    // A vertical group whose children wrap (long labels) grows in height as it narrows.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

private:
    struct Entry {
        QLayoutItem *item;
        TdxLayoutAlignVert vert;
        TdxLayoutAlignHorz horz;
        int extent;
    };
    bool isClientAlong(const Entry &e) const;
    bool isClientAcross(const Entry &e) const;
    int along(QSize s) const { return m_orientation == Qt::Horizontal ? s.width() : s.height(); }
    int across(QSize s) const { return m_orientation == Qt::Horizontal ? s.height() : s.width(); }
    int designedAlong(const Entry &e) const;
    // Across the axis: the thickness an item gets in a group of this thickness.
    int thicknessOf(const Entry &e, int crossLength) const;
    // Along the axis, given its thickness: the designed length, or the height a wrapping item
    // needs at that width.
    int designedAlong(const Entry &e, int thickness) const;
    QSize calcSize(bool minimum) const;
    Entry *find(QWidget *widget);
    const Entry *find(QWidget *widget) const;

    Qt::Orientation m_orientation;
    QList<Entry> m_entries;
};
