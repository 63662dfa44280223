#include "evgriddelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTextLayout>

#include "evgridmodel.h"
#include "library/ui/everror.h"

namespace {

constexpr int kCellMargin = 3;
// The editor's cell, and the text of it last refused.
constexpr const char *kEditedCell = "evEditedCell";
constexpr const char *kRefusedText = "evRefusedText";

} // namespace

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

void EvGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->features |= QStyleOptionViewItem::WrapText;
}

QSize EvGridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return size;
    QFont font = option.font;
    const QVariant fontData = index.data(Qt::FontRole);
    if (fontData.isValid())
        font = qvariant_cast<QFont>(fontData);
    const bool preview = EvGridModel::isPreview(index);
    const int width = (preview ? m_view->viewport()->width() : m_view->columnWidth(index.column())) - 2 * kCellMargin;
    const int height = wrappedTextHeight(font, text, width, preview ? 0 : m_maxLines) + 2 * kCellMargin;
    // Qt's own hint counts every line of the text; the wrapped height honours the line limit.
    size.setHeight(height);
    return size;
}

QWidget *EvGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor)
        editor->setProperty(kEditedCell, QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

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
        everror::show(std::make_exception_ptr(EvException(*refusal)));
    }
    return false;
}

bool EvGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    bool leaving = event->type() == QEvent::FocusOut;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        leaving = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
    }
    if (editor && leaving && !TakesText(editor, false))
        return true;
    return QStyledItemDelegate::eventFilter(object, event);
}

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
    const QRect text = option.rect.adjusted(kCellMargin + 8, kCellMargin, -kCellMargin, -kCellMargin);
    painter->drawText(text, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere),
                      cell.data(Qt::DisplayRole).toString());
    painter->restore();
}

void EvGridTree::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && enterMovesToNextCell && state() != QAbstractItemView::EditingState) {
        // The next shown column in the order the user sees; after the last, the next record.
        const QModelIndex current = currentIndex();
        if (current.isValid() && !EvGridModel::isPreview(current)) {
            const QHeaderView *h = header();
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
