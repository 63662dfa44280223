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

// The longest start of code-page-950 bytes that is at most `size` bytes long and does not end
// inside a double-byte character (the whole when it fits, or when size < 0).
inline QByteArray cut(const QByteArray &bytes, int size)
{
    if (size < 0 || bytes.size() <= size)
        return bytes;
    int i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const int len = (c >= 0x81 && c <= 0xFE && i + 1 < bytes.size()) ? 2 : 1;
        if (i + len > size)
            break;
        i += len;
    }
    return bytes.left(i);
}

// Width of a text in code-page-950 bytes: the unit of string field sizes and text widths.
inline int byteLength(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return int(byteLength(std::string_view(utf8.constData(), std::size_t(utf8.size()))));
}

} // namespace platform::cp950
