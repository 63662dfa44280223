/*
 * Queries over the kind list Items: the description of a value, the widest description in cp950
 * bytes, and a combo box refilled from the list.
 */
#include "library/upload/kinditems.h"

#include "library/ui/editors/evedits.h"
#include "platform/text/qt/cp950qt.h"

QString TevEditRepositoryImageComboBoxItem::DescriptionOf(const QVariant &value) const
{
    // Values compare as text, so a number and the same digits stored as a string match; with
    // duplicate values the first wins.
    for (const Item &item : Items)
        if (item.Value.toString() == value.toString())
            return item.Description;
    return {};
}

int TevEditRepositoryImageComboBoxItem::WidestDescriptionBytes() const
{
    int widest = 0;
    for (const Item &item : Items)
        widest = qMax(widest, platform::cp950::byteLength(item.Description));
    return widest;
}

void TevEditRepositoryImageComboBoxItem::FillCombo(TevImageComboBox *combo) const
{
    combo->clear();
    for (const Item &item : Items)
        combo->AddItem(item.Description, item.Value);
    combo->setMaxVisibleItems(qMax(1, DropDownRows));
    combo->SetEditValue(QVariant());
}
