#pragma once

#include <QStyledItemDelegate>
#include <QTreeView>

// Cells that grow with their text (word-wrapped in the column's width) up to a number of lines.
class EvGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    EvGridDelegate(QTreeView *view);

    // 0: as many lines as the text needs.
    void setMaxLines(int lines) { m_maxLines = lines; }
    int maxLines() const { return m_maxLines; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QTreeView *m_view;
    int m_maxLines = 0;
};

// The tree of a grid view: draws each preview row across all columns, keeps preview rows out of
// the selection, and moves to the next cell on Enter in views that edit.
class EvGridTree : public QTreeView
{
    Q_OBJECT
public:
    explicit EvGridTree(QWidget *parent = nullptr);

    bool enterMovesToNextCell = false;

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void keyPressEvent(QKeyEvent *event) override;
};

// Height of a text wrapped to `width` pixels, counted in whole lines, at most maxLines (0: all).
int wrappedTextHeight(const QFont &font, const QString &text, int width, int maxLines);
