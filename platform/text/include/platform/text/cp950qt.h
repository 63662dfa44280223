#pragma once

#include <QByteArray>
#include <QString>

#include "platform/text/cp950.h"

// QString side of the shared code-page-950 codec.
namespace platform::cp950 {

inline QByteArray encode(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const std::string bytes = fromUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

inline QString decode(const QByteArray &bytes)
{
    const std::string utf8 = toUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Width of a text in code-page-950 bytes: the unit of string field sizes and text widths.
inline int byteLength(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return int(byteLength(std::string_view(utf8.constData(), std::size_t(utf8.size()))));
}

} // namespace platform::cp950
