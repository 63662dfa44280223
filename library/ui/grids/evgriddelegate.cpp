/*
 * Cell drawing and editing for the grid tree. EvGridDelegate word-wraps cell text, or for chosen
 * columns keeps each line whole and cuts it on its own with an ellipsis; it sizes rows under a
 * line limit, shows cut text as a tooltip, and checks edited text with the model before the editor
 * lets go. EvGridTree is a flat tree view with whole-row single selection that draws preview rows
 * as one wrapped text across the row under their record, and can move Enter to the next shown
 * cell. The editor keeps its cell and the text last refused in dynamic properties, so the same
 * refusal is not reported twice.
 */
#include "evgriddelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

#include "evgridmodel.h"
#include "library/ui/everror.h"

namespace {

// Space kept inside each cell edge, used alike by drawing, sizing and the cut check.
constexpr int kCellMargin = 3;
// The editor's cell, and the text of it last refused.
constexpr const char *kEditedCell = "evEditedCell";
constexpr const char *kRefusedText = "evRefusedText";

} // namespace

// Each paragraph between line feeds is laid out at the width, breaking at word boundaries or
// anywhere, and its lines counted, an empty paragraph still counting one. With a positive maxLines
// the count stops there, so three two-line paragraphs with maxLines 4 give 4 line spacings; a
// width below 1 is treated as 1.
int wrappedTextHeight(const QFont &font, const QString &text, int width, int maxLines)
{
    const QFontMetrics metrics(font);
    int lines = 0;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        QTextLayout layout(paragraph);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setFont(font);
        layout.beginLayout();
        int count = 0;
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(std::max(1, width));
            ++count;
        }
        layout.endLayout();
        lines += std::max(1, count);
        if (maxLines > 0 && lines >= maxLines)
            return maxLines * metrics.lineSpacing();
    }
    return std::max(1, lines) * metrics.lineSpacing();
}

EvGridDelegate::EvGridDelegate(QTreeView *view) : QStyledItemDelegate(view), m_view(view) {}

bool EvGridDelegate::keepsLinesWhole(const QModelIndex &index) const
{
    // Lines are kept whole only when the column callback is set and says so; preview rows never
    // are.
    return linesKeptWhole && !EvGridModel::isPreview(index) && linesKeptWhole(index.column());
}

QFont EvGridDelegate::cellFont(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant fontData = index.data(Qt::FontRole);
    // A font set by the model wins over the view's.
    return fontData.isValid() ? qvariant_cast<QFont>(fontData) : option.font;
}

void EvGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Every cell word-wraps, including those that keep lines whole.
    option->features |= QStyleOptionViewItem::WrapText;
}

void EvGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!keepsLinesWhole(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The style draws the cell without its text (it would stop at the first line it cuts);
    // the lines follow, each cut at its end on its own.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Qt hands the text over with its line feeds as line separators.
    const QStringList lines =
        QString(cell.text).replace(QChar::LineSeparator, QLatin1Char('\n')).split(QLatin1Char('\n'));
    // With the text cleared the style paints only background, selection and focus.
    cell.text.clear();
    const QWidget *widget = cell.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    const QRect area = option.rect.adjusted(kCellMargin, kCellMargin, -kCellMargin, -kCellMargin);
    const QFontMetrics metrics(cell.font);
    const int lineHeight = metrics.lineSpacing();
    // As many lines as fit in the cell less its margins, at least one and no more than there are:
    // 5 lines in a 40-pixel area with 15-pixel spacing show 2.
    const int shown = std::max(1, std::min(int(lines.size()), area.height() / std::max(1, lineHeight)));
    int top = area.top();
    // Top-aligned lines start at the top; centred and bottom-aligned ones shift down, never above
    // the area.
    if (cell.displayAlignment & Qt::AlignVCenter)
        top += std::max(0, (area.height() - shown * lineHeight) / 2);
    else if (cell.displayAlignment & Qt::AlignBottom)
        top += std::max(0, area.height() - shown * lineHeight);
    painter->save();
    painter->setFont(cell.font);
    const bool selected = cell.state & QStyle::State_Selected;
    // The pen follows the selection, in the normal colour group whatever the focus.
    painter->setPen(cell.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
    // Clipped to the cell so no line draws outside it.
    painter->setClipRect(option.rect);
    const Qt::Alignment horizontal = cell.displayAlignment & Qt::AlignHorizontal_Mask;
    for (int i = 0; i < shown; ++i) {
        QString line = lines[i];
        // The last line that shows stands for those below it too.
        if (i == shown - 1 && shown < int(lines.size()))
            line += QChar(0x2026);
        const QRect row(area.left(), top + i * lineHeight, area.width(), lineHeight);
        // Each line is elided to the area's width on its own, so one long line does not hide the
        // others.
        painter->drawText(row, int(horizontal | Qt::AlignVCenter),
                          metrics.elidedText(line, Qt::ElideRight, area.width()));
    }
    painter->restore();
}

QSize EvGridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The width comes from Qt's hint; only the height is replaced.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return size;
    const QFont font = cellFont(option, index);
    const bool preview = EvGridModel::isPreview(index);
    int height = 0;
    if (keepsLinesWhole(index)) {
        // Kept-whole text takes one line per line feed, capped by a positive m_maxLines: 5 lines
        // with a limit of 3 give 3 spacings.
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        height = (m_maxLines > 0 ? std::min(lines, m_maxLines) : lines) * QFontMetrics(font).lineSpacing();
    } else {
        // Wrapped text is measured at the column width less the margins, or at the viewport width
        // for a preview row, which also has no line limit.
        const int width =
            (preview ? m_view->viewport()->width() : m_view->columnWidth(index.column())) - 2 * kCellMargin;
        height = wrappedTextHeight(font, text, width, preview ? 0 : m_maxLines);
    }
    // Qt's own hint counts every line of the text; the wrapped height honours the line limit.
    size.setHeight(height + 2 * kCellMargin);
    return size;
}

bool EvGridDelegate::showsWholeText(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A preview row takes as many lines as its text needs, across the whole row.
    if (!index.isValid() || EvGridModel::isPreview(index) || index.data(Qt::CheckStateRole).isValid())
        return true;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return true;
    const QFont font = cellFont(option, index);
    const QFontMetrics metrics(font);
    const int width = option.rect.width() - 2 * kCellMargin;
    const int height = option.rect.height() - 2 * kCellMargin;
    if (keepsLinesWhole(index)) {
        // Kept-whole text is cut when any line is wider than the cell or the lines together are
        // taller than it.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (metrics.horizontalAdvance(line) > width)
                return false;
        }
        return int(lines.size()) * metrics.lineSpacing() <= height;
    }
    // Drawn word-wrapped: a word wider than the cell is cut, as are lines below its bottom.
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        QTextLayout layout(paragraph, font);
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(wrap);
        bool cut = false;
        layout.beginLayout();
        // A word is cut when a laid-out line stays wider than the cell by more than half a pixel.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, width));
            cut = cut || line.naturalTextWidth() > width + 0.5;
        }
        layout.endLayout();
        if (cut)
            return false;
    }
    // The height is measured as sizeHint measures it, but with no line limit.
    return wrappedTextHeight(font, text, width, 0) <= height;
}

bool EvGridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    // Only when the model gives no tooltip of its own and the text is cut; returning true keeps
    // the default handler from showing anything.
    if (event && view && event->type() == QEvent::ToolTip && index.isValid() && !index.data(Qt::ToolTipRole).isValid()
        && !showsWholeText(option, index)) {
        // What the cell cuts shows whole on hover.
        QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(), option.rect);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QWidget *EvGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor)
        editor->setProperty(kEditedCell, QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

// Returns true when there is nothing to check: not a line edit, no grid model behind its cell, or
// no refusal from the model. On refusal false is returned, and the message is shown only when
// again is set or the text differs from the one last refused, so repeated attempts with unchanged
// text report once.
bool EvGridDelegate::TakesText(QWidget *editor, bool again) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return true;
    const QPersistentModelIndex index = editor->property(kEditedCell).value<QPersistentModelIndex>();
    const auto *model = qobject_cast<const EvGridModel *>(index.model());
    if (!model)
        return true;
    const std::optional<QString> refusal = model->refusalOf(index, line->text());
    if (!refusal)
        return true;
    const QVariant lastRefused = editor->property(kRefusedText);
    if (again || !lastRefused.isValid() || lastRefused.toString() != line->text()) {
        editor->setProperty(kRefusedText, line->text());
        // The refusal is shown through everror rather than thrown out of the delegate.
        everror::show(std::make_exception_ptr(EvException(*refusal)));
    }
    return false;
}

bool EvGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    // Focus loss, Return, Enter, Tab and Backtab are the ways out of an editor; with refused text
    // the event is swallowed, so the default commit and close do not run.
    bool leaving = event->type() == QEvent::FocusOut;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        leaving = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
    }
    if (editor && leaving && !TakesText(editor, false))
        return true;
    return QStyledItemDelegate::eventFilter(object, event);
}

// Commits and closes an open editor; returns false and leaves the editor open when the delegate
// refuses its text, reporting the refusal every time. With no edit in progress it returns true.
bool EvGridTree::PostEditValue()
{
    if (state() != QAbstractItemView::EditingState)
        return true;
    QWidget *editor = indexWidget(currentIndex());
    if (!editor)
        return true;
    if (auto *delegate = qobject_cast<EvGridDelegate *>(itemDelegateForIndex(currentIndex()));
        delegate && !delegate->TakesText(editor, true))
        return false;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

EvGridTree::EvGridTree(QWidget *parent) : QTreeView(parent)
{
    // Set to look like a flat table: no root decoration, indentation or expanding; row heights
    // vary so wrapped cells can grow.
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(false);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(true);
    header()->setDefaultAlignment(Qt::AlignCenter);
}

void EvGridTree::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!EvGridModel::isPreview(index)) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    // Column 0 of the preview row supplies its colours, font and text.
    const QModelIndex cell = model()->index(index.row(), 0, index.parent());
    painter->save();
    // The preview belongs to its record: it shows selected with it.
    const bool selected = selectionModel() && selectionModel()->isRowSelected(index.parent().row(), {});
    const QVariant background = cell.data(Qt::BackgroundRole);
    if (selected)
        painter->fillRect(option.rect, palette().color(QPalette::Highlight));
    else if (background.isValid())
        painter->fillRect(option.rect, qvariant_cast<QColor>(background));
    const QVariant foreground = cell.data(Qt::ForegroundRole);
    if (selected)
        painter->setPen(palette().color(QPalette::HighlightedText));
    else if (foreground.isValid())
        painter->setPen(qvariant_cast<QColor>(foreground));
    const QVariant font = cell.data(Qt::FontRole);
    if (font.isValid())
        painter->setFont(qvariant_cast<QFont>(font));
    // The text starts 8 pixels further in on the left than the cell margin.
    const QRect text = option.rect.adjusted(kCellMargin + 8, kCellMargin, -kCellMargin, -kCellMargin);
    painter->drawText(text, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere),
                      cell.data(Qt::DisplayRole).toString());
    painter->restore();
}

void EvGridTree::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only when enabled and not editing; Enter is then always consumed, even when there is no cell
    // to move to.
    if (enter && enterMovesToNextCell && state() != QAbstractItemView::EditingState) {
        // The next shown column in the order the user sees; after the last, the next record.
        const QModelIndex current = currentIndex();
        if (current.isValid() && !EvGridModel::isPreview(current)) {
            const QHeaderView *h = header();
            // Visual positions are walked so hidden columns are skipped; past the last one the
            // current cell moves to the first shown column of the next top-level row, and on the
            // last row it stays put.
            for (int visual = h->visualIndex(current.column()) + 1; visual <= h->count(); ++visual) {
                if (visual == h->count()) {
                    const QModelIndex below = model()->index(current.row() + 1, 0);
                    if (below.isValid()) {
                        for (int v = 0; v < h->count(); ++v) {
                            if (!h->isSectionHidden(h->logicalIndex(v))) {
                                setCurrentIndex(model()->index(current.row() + 1, h->logicalIndex(v)));
                                break;
                            }
                        }
                    }
                    break;
                }
                if (!h->isSectionHidden(h->logicalIndex(visual))) {
                    setCurrentIndex(model()->index(current.row(), h->logicalIndex(visual)));
                    break;
                }
            }
        }
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}
