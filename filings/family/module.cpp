#include "filings/family/module.h"

#include "filings/family/status.h"

namespace filings {

bool isEditable(const ModuleDescription &module, const QString &status)
{
    return status::isOneOf(status, module.editableStatuses);
}

bool receiptAllowed(const ModuleDescription &module, const QString &status)
{
    return status::isOneOf(status, module.receiptStatuses);
}

bool isEveryCaseKind(const ModuleDescription &module, const QVariant &kindValue)
{
    const bool null = kindValue.isNull() || !kindValue.isValid();
    if (module.everyCaseKind == EveryCaseKind::Null)
        return null;
    return !null && kindValue.toLongLong() == 0;
}

} // namespace filings
