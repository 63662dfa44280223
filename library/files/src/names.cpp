/*
 * Splits paths into folder, name and extension, and prepares names for use as file names. Names
 * are round-tripped through code page 950, stripped of characters that may not appear in a file
 * name, and cut only on whole-character byte boundaries.
 */
#include "library/files.h"

#include "platform/text/qt/cp950qt.h"

#include <algorithm>
#include <bitset>

namespace {

// The round trip leaves only what code page 950 can encode; how other characters come out is up to
// platform::cp950.
QString ansiForm(const QString &text)
{
    return platform::cp950::decode(platform::cp950::encode(text));
}

// Index just past the folder part of a path.
qsizetype nameStart(const QString &path)
{
    // lastIndexOf gives -1 for an absent separator, so a path with none starts its name at 0, and
    // "C:a.txt" starts it at 2.
    return 1 + std::max({path.lastIndexOf(u'\\'), path.lastIndexOf(u':'), path.lastIndexOf(u'/')});
}

QString fileNameOf(const QString &path)
{
    return path.mid(nameStart(path));
}

// The extension with its dot, or "" when the name has none.
QString extensionWithDot(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

// The first bytes of code-page-950 text, never ending inside a double-byte character.
QByteArray cutAnsi(const QByteArray &bytes, qsizetype limit)
{
    qsizetype end = 0;
    while (end < bytes.size()) {
        // Any byte from 0x81 up counts as the lead of a two-byte character. With limit 3 over a
        // one-byte letter and two double-byte characters, 3 bytes are kept: the letter and the
        // first character.
        const qsizetype width = uchar(bytes[end]) >= 0x81 ? 2 : 1;
        if (end + width > limit)
            break;
        end += width;
    }
    return bytes.left(end);
}

} // namespace

void RemoveChars(QString &aText, QStringView aSet)
{
    // Only characters below 256 can be marked, so set members above that are ignored and text
    // characters above it are always kept.
    std::bitset<256> set;
    for (const QChar c : aSet) {
        if (c.unicode() < 256)
            set.set(c.unicode());
    }
    aText.removeIf([&set](QChar c) { return c.unicode() < 256 && set.test(c.unicode()); });
}

QString SafeFileName(const QString &aName)
{
    QString name = ansiForm(aName);
    RemoveChars(name, u"\\/:*\"<>|?");
    return name;
}

QString FileNameNoExt(const QString &aPath)
{
    const QString name = fileNameOf(aPath);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString FileExtNoDot(const QString &aPath)
{
    const QString name = fileNameOf(aPath);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString ShortenFileName(const QString &aFileName, int nMax)
{
    QString name = ansiForm(fileNameOf(aFileName));
    const QString extension = extensionWithDot(name);
    if (!extension.isEmpty())
        name.remove(extension, Qt::CaseSensitive);
    const QByteArray extensionBytes = platform::cp950::encode(extension);
    // The room for the stem is clamped at 0: with nMax 4 and the 5-byte ".jpeg", the stem is
    // dropped and the extension is kept whole.
    const qsizetype room = std::max<qsizetype>(0, nMax - extensionBytes.size());
    const QString cut = platform::cp950::decode(cutAnsi(platform::cp950::encode(name), room));
    // Forbidden characters are stripped after cutting, so the stem can come out shorter than its
    // room.
    return SafeFileName(cut) + extension;
}
