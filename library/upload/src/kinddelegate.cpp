/*
 * Shows and edits a grid's kind cells through a kind item. Cells display the description that
 * matches their value. The editor is a combo box listing each description with its value as item
 * data, and only a chosen entry is written back, as text. Because m_kinds is a QPointer, a kind
 * item destroyed first leaves the delegate with no kinds rather than a dangling pointer.
 */
#include "kinddelegate.h"

#include <QComboBox>

TKindColumnDelegate::TKindColumnDelegate(const TevEditRepositoryImageComboBoxItem *kinds, QObject *parent)
    : QStyledItemDelegate(parent), m_kinds(kinds)
{}

QString TKindColumnDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    const QString description = m_kinds ? m_kinds->DescriptionOf(value) : QString();
    // A value with no matching description, or no kinds at all, is shown as the base delegate
    // shows it.
    return description.isEmpty() ? QStyledItemDelegate::displayText(value, locale) : description;
}

QWidget *TKindColumnDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    if (m_kinds) {
        for (const auto &item : m_kinds->Items)
            combo->addItem(item.Description, item.Value);
        combo->setMaxVisibleItems(qMax(1, m_kinds->DropDownRows));
    }
    return combo;
}

void TKindColumnDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    const QString value = index.data(Qt::EditRole).toString();
    int found = -1;
    for (int i = 0; i < combo->count() && found < 0; ++i)
        if (combo->itemData(i).toString() == value)
            found = i;
    // A value not among the kinds leaves the index at -1, so nothing is chosen and setModelData
    // writes nothing.
    combo->setCurrentIndex(found);
}

void TKindColumnDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    // Nothing chosen leaves the cell as it was rather than clearing a kind by accident.
    if (combo->currentIndex() < 0)
        return;
    model->setData(index, combo->currentData().toString(), Qt::EditRole);
}
