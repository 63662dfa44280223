#pragma once

#include <QWidget>
#include <functional>

class QTreeView;
struct TevGridStyleSheet;

// The footer band under a grid view: one cell per column, kept under its column through
// resizing, moving and horizontal scrolling. Texts come from `textOf(modelColumn)` and are
// read again whenever the view's data changes.
class EvGridFooter : public QWidget
{
    Q_OBJECT
public:
    EvGridFooter(QTreeView *view, QWidget *parent);

    std::function<QString(int column)> textOf;
    void setStyleSheet(const TevGridStyleSheet *sheet);
    // The rectangle of a column's cell in this widget's coordinates.
    QRect cellRect(int column) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int viewportOffset() const;

    QTreeView *m_view;
    const TevGridStyleSheet *m_sheet = nullptr;
};
