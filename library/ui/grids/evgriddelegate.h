#pragma once

#include <QStyledItemDelegate>
#include <QTreeView>
#include <functional>

#include "library/ui/eveditors.h"

// Cells that grow with their text (word-wrapped in the column's width) up to a number of lines.
// In a column whose lines are kept whole each line of the text takes one line of the cell, cut
// at its end with "…" when the column is narrower. A cell that cannot show its whole text shows
// it as its tooltip.
class EvGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    EvGridDelegate(QTreeView *view);

    // 0: as many lines as the text needs.
    void setMaxLines(int lines) { m_maxLines = lines; }
    int maxLines() const { return m_maxLines; }
    // Whether a model column keeps each line of its text whole.
    std::function<bool(int column)> linesKeptWhole;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    // Whether the cell at `index`, drawn in option.rect, shows its whole text.
    bool showsWholeText(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Whether the cell's field takes the text typed in `editor`. A refused text is reported
    // (once for the same text, unless `again`) and stays in the open editor.
    bool TakesText(QWidget *editor, bool again) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    // Leaving a cell (Enter, Tab, the focus going) with a text its field refuses keeps the
    // editor open with the text.
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    bool keepsLinesWhole(const QModelIndex &index) const;
    QFont cellFont(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    QTreeView *m_view;
    int m_maxLines = 0;
};

// The tree of a grid view: draws each preview row across all columns, keeps preview rows out of
// the selection, and moves to the next cell on Enter in views that edit.
class EvGridTree : public QTreeView, public EvPostable
{
    Q_OBJECT
public:
    explicit EvGridTree(QWidget *parent = nullptr);

    bool enterMovesToNextCell = false;

    // Stores the text of a cell still being edited; false, the editor kept open with its text,
    // when the cell's field refuses it.
    bool PostEditValue() override;

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void keyPressEvent(QKeyEvent *event) override;
};

// Height of a text wrapped to `width` pixels, counted in whole lines, at most maxLines (0: all).
int wrappedTextHeight(const QFont &font, const QString &text, int width, int maxLines);
