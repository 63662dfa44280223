/*
 * Reads a file's version and compares version texts. GetFileVersion scans the file's bytes for a
 * NUL-prefixed record key followed by a NUL-terminated "a.b.c.d" text. It tries each hit until one
 * is well formed. VersionIsNewer parses the first four dot-separated parts as integers and
 * compares them from the left.
 */
#include "frame/update/core/version.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace {

// Built at run time, so that this scanner's own binary does not carry the key as one string
// followed by a version.
QByteArray recordKey()
{
    QByteArray key("FireFile");
    key += "Version=";
    return key;
}

// "a.b.c.d" with parts of at most 65535, as a file version word pair holds them.
bool wellFormedVersion(std::string_view text)
{
    int parts = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t dot = std::min(text.find('.', start), text.size());
        const std::string_view part = text.substr(start, dot - start);
        // The five-digit limit keeps stoul from overflowing before the 65535 check.
        if (part.empty() || part.size() > 5
            || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })
            || std::stoul(std::string(part)) > 65535)
            return false;
        ++parts;
        start = dot + 1;
    }
    return parts == 4;
}

std::optional<std::array<long long, 4>> fourParts(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() < 4)
        return std::nullopt;
    std::array<long long, 4> values{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // trimmed lets " 1" parse; an empty part fails.
        values[i] = parts.at(i).trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    return values;
}

} // namespace

QString GetFileVersion(const QString &aFile)
{
    QFile file(aFile);
    // An empty or unreadable file has no version, and VersionIsNewer then always asks for a
    // download.
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return QString();
    const uchar *mapped = file.map(0, file.size());
    QByteArray copy;
    std::string_view bytes;
    // When mapping fails, the whole file is read into memory instead; either view stays valid
    // while file is open.
    if (mapped) {
        bytes = std::string_view(reinterpret_cast<const char *>(mapped), std::size_t(file.size()));
    } else {
        copy = file.readAll();
        bytes = std::string_view(copy.constData(), std::size_t(copy.size()));
    }
    // The leading NUL means only a key that starts right after a NUL byte matches.
    const QByteArray keyBytes = '\0' + recordKey();
    const std::string_view key(keyBytes.constData(), std::size_t(keyBytes.size()));
    const std::boyer_moore_horspool_searcher searcher(key.begin(), key.end());
    auto from = bytes.begin();
    while (true) {
        const auto hit = std::search(from, bytes.end(), searcher);
        if (hit == bytes.end())
            return QString();
        const std::size_t start = std::size_t(hit - bytes.begin()) + key.size();
        const std::size_t end = bytes.find('\0', start);
        // 23 is the longest well-formed text: four five-digit parts and three dots.
        if (end != std::string_view::npos && end - start <= 23) {
            const std::string_view version = bytes.substr(start, end - start);
            if (wellFormedVersion(version))
                return QString::fromLatin1(version.data(), qsizetype(version.size()));
        }
        // Searching again one byte after the hit lets later candidates be tried when this one is
        // malformed.
        from = hit + 1;
    }
}

bool VersionIsNewer(const QString &aVer, const QString &aLocal)
{
    // Equal texts never download, even when malformed.
    if (aVer == aLocal)
        return false;
    // A local file without a version always takes the wanted one, and the wanted text is not
    // checked then.
    if (aLocal.isEmpty())
        return true;
    const auto wanted = fourParts(aVer);
    const auto local = fourParts(aLocal);
    if (!wanted || !local)
        throw UpdateError(QStringLiteral("版本格式不正確: \"%1\" / \"%2\"").arg(aVer, aLocal));
    for (int i = 0; i < 4; ++i) {
        if ((*wanted)[i] != (*local)[i])
            return (*wanted)[i] > (*local)[i];
    }
    return true; // the same numbers written differently
}
