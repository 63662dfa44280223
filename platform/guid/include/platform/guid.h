#pragma once

#include <QString>
#include <QUuid>

namespace platform {

// A GUID as the system writes it everywhere (case keys, tab keys, the session's client
// identifier): 38 characters, braces, upper case, e.g. "{5A2E7C91-3D4B-4F60-8B1A-2C9D0E7F6A35}".
// QUuid prints lower case, so the text is upper-cased here, once.
inline QString guidText(const QUuid &id)
{
    return id.toString(QUuid::WithBraces).toUpper();
}

inline QString newGuidText()
{
    return guidText(QUuid::createUuid());
}

} // namespace platform
