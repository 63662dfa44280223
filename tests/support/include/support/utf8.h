#pragma once

// The tests write their Chinese texts as UTF-8 literals; these make QStrings of them. Files
// bring the spelling they use into their own namespace (`using testsupport::str;`), so that
// files compiled together share one definition.

#include <QString>

namespace testsupport {

inline QString str(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

inline QString q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

inline QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace testsupport
