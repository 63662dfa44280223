/*
 * Describes how a check box maps stored values to its ticked state. Each item holds the value
 * written when ticked and when not, the text shown for each, a read-only flag and a clear key. A
 * value is ticked when it matches the ticked value, compared either through a field's
 * normalization or as plain text. The editrepository functions hand out shared items for the
 * common encodings, each built on first use.
 */
#include "library/ui/editors/evcheckitems.h"

#include "library/ui/evrepository.h"
#include "platform/data/errors.h"
#include "platform/data/field.h"

TevEditRepositoryCheckBoxItem::TevEditRepositoryCheckBoxItem(QVariant checked, QVariant unchecked,
                                                             QString displayChecked, QString displayUnchecked,
                                                             bool readOnly, int clearKey)
    : m_checked(std::move(checked)), m_unchecked(std::move(unchecked)), m_displayChecked(std::move(displayChecked)),
      m_displayUnchecked(std::move(displayUnchecked)), m_readOnly(readOnly), m_clearKey(clearKey)
{}

bool TevEditRepositoryCheckBoxItem::isChecked(const platform::data::Field &field, const QVariant &value) const
{
    // An invalid or null value is never ticked, so a cleared field shows unticked whatever the
    // unticked value is.
    if (!value.isValid() || value.isNull())
        return false;
    try {
        // Both sides are normalized by the same field, so the comparison is made on that field's
        // terms rather than on the raw variants.
        return field.normalized(m_checked) == field.normalized(value);
    } catch (const platform::data::DataError &) {
        // A ticked value the field cannot hold never matches.
        return false;
    }
}

bool TevEditRepositoryCheckBoxItem::isChecked(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return false;
    // Without a field, matching is by text: a ticked value 1 and a value "1" both give "1" and
    // match.
    return value.toString() == m_checked.toString();
}

QString TevEditRepositoryCheckBoxItem::displayText(const QVariant &value) const
{
    // Uses the text comparison, so it needs no field.
    return isChecked(value) ? m_displayChecked : m_displayUnchecked;
}

namespace editrepository {

const TevEditRepositoryCheckBoxItem &erBCDCheckBox()
{
    // Built on the first call and kept for the program's life, so callers may hold the returned
    // reference or its address.
    static const TevEditRepositoryCheckBoxItem item(1, 0, QString(), QString());
    return item;
}

const TevEditRepositoryCheckBoxItem &erCheckBox()
{
    static const TevEditRepositoryCheckBoxItem item(QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("Y"),
                                                    QStringLiteral("N"));
    return item;
}

const TevEditRepositoryCheckBoxItem &erCheckBoxReadOnly()
{
    static const TevEditRepositoryCheckBoxItem item(QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("Y"),
                                                    QStringLiteral("N"), true);
    return item;
}

const TevEditRepositoryCheckBoxItem &erNumCheckBox()
{
    // Same stored values as erBCDCheckBox, with Delete passed as the clear key.
    static const TevEditRepositoryCheckBoxItem item(1, 0, QString(), QString(), false, Qt::Key_Delete);
    return item;
}

const TevEditRepositoryCheckBoxItem &checkBoxOneZero()
{
    static const TevEditRepositoryCheckBoxItem item(CheckBoxOneZeroItem().checkedValue,
                                                    CheckBoxOneZeroItem().uncheckedValue, QString(), QString(), false,
                                                    CheckBoxOneZeroItem().clearKey);
    return item;
}

const TevEditRepositoryCheckBoxItem &booleanCheckBox()
{
    // Default item of TevDBCheckBox. With the text comparison, true matches only a value whose
    // text is "true".
    static const TevEditRepositoryCheckBoxItem item(true, false, QStringLiteral("True"), QStringLiteral("False"));
    return item;
}

} // namespace editrepository
