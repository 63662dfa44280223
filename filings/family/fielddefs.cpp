/*
 * Applies a FieldAttributes to a platform field and returns the same field so calls can be
 * chained.
 */
#include "filings/family/fielddefs.h"

namespace filings {

platform::data::Field *describe(platform::data::Field *field, const FieldAttributes &a)
{
    using namespace platform::data;
    if (!a.label.isEmpty())
        field->setDisplayLabel(a.label);
    // A negative width leaves the field's display width as it was.
    if (a.width >= 0)
        field->setDisplayWidth(a.width);
    if (!a.format.isEmpty())
        field->setDisplayFormat(a.format);
    if (a.key)
        field->setProviderFlags(KeyProviderFlags).setRequired(true);
    if (a.required)
        field->setRequired(true);
    if (a.hidden)
        field->setVisible(false);
    // notSent runs after key, so a field with both ends with provider flags 0 while still
    // required.
    if (a.notSent)
        field->setProviderFlags(0);
    return field;
}

} // namespace filings
