#pragma once

#include <QString>

// Text as the tests write it (UTF-8 source) in the form the client holds it.
inline QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
