/*
 * Combo box settings kept apart from the combos: TevEditRepositoryComboBoxItem holds an item list,
 * a visible row count, a style and a clear flag, and ApplyTo copies them onto a combo, filling it
 * from scratch with nothing chosen. When clearing is allowed the item also filters that combo's
 * keys, so Backspace clears the choice in a fixed list. TevCheckBoxOneZero maps a stored value to
 * a check state by comparing it with its checked value.
 */
#include "library/ui/evrepository.h"

#include <QComboBox>
#include <QKeyEvent>

#include "platform/text/qt/commatext.h"

namespace evrepository {

QStringList commaText(const QString &text)
{
    return platform::text::SplitCommaText(text);
}

} // namespace evrepository

TevEditRepositoryComboBoxItem::TevEditRepositoryComboBoxItem(QObject *owner) : QObject(owner) {}

TevEditRepositoryComboBoxItem::TevEditRepositoryComboBoxItem(QObject *owner, const QStringList &items, bool allowClear)
    : QObject(owner), m_items(items), m_rows(evrepository::dropDownRows(int(items.size()))),
      m_style(ComboListStyle::FixedList), m_allowClear(allowClear)
{}

void TevEditRepositoryComboBoxItem::ApplyTo(QComboBox *combo) const
{
    combo->clear();
    combo->setEditable(m_style == ComboListStyle::EditList);
    combo->addItems(m_items);
    combo->setCurrentIndex(-1);
    combo->setMaxVisibleItems(m_rows);
    // The filter is always removed first, so a combo applied again ends up filtered only when this
    // item allows clearing.
    combo->removeEventFilter(const_cast<TevEditRepositoryComboBoxItem *>(this));
    if (m_allowClear)
        combo->installEventFilter(const_cast<TevEditRepositoryComboBoxItem *>(this));
}

bool TevEditRepositoryComboBoxItem::eventFilter(QObject *watched, QEvent *event)
{
    // Backspace in a fixed list is consumed and only clears the choice; every other key goes on as
    // usual.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace) {
        auto *combo = qobject_cast<QComboBox *>(watched);
        // In a list that takes typed text Backspace edits the text (an emptied text is no choice).
        if (combo && !combo->isEditable()) {
            combo->setCurrentIndex(-1);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

TevEditRepositoryComboBoxItem *NewComboRepositoryItem(QObject *AOwner, const QString &commaItems, bool AllowClear)
{
    return new TevEditRepositoryComboBoxItem(AOwner, evrepository::commaText(commaItems), AllowClear);
}

TevEditRepositoryComboBoxItem *NewComboRepositoryItem(QObject *AOwner, const QStringList &items, bool AllowClear)
{
    return new TevEditRepositoryComboBoxItem(AOwner, items, AllowClear);
}

Qt::CheckState TevCheckBoxOneZero::stateOf(const QVariant &value) const
{
    // Invalid and null values read as unchecked; others compare as integers, so "1" and 1 both
    // match a checked value of 1.
    if (!value.isValid() || value.isNull())
        return Qt::Unchecked;
    return value.toInt() == checkedValue.toInt() ? Qt::Checked : Qt::Unchecked;
}

const TevCheckBoxOneZero &CheckBoxOneZeroItem()
{
    // One shared instance for the whole program, built on first use.
    static const TevCheckBoxOneZero item;
    return item;
}
