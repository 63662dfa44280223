/*
 * Implements the declaration editor's window-free rules: which statuses block editing, the two
 * years offered, the highest attachment sequence, and the code-page-950 cut used to store an
 * uploaded file's name. AttachmentFileName strips folder and extension first, then cuts the result
 * with CutToAnsiBytes.
 */
#include "declarations/editor/core/ccmeditrules.h"

#include <algorithm>

#include "library/files.h"
#include "platform/text/qt/cp950qt.h"

bool CCMCanModify(const QString &aStatus)
{
    return aStatus != QStringLiteral("申報中") && aStatus != QStringLiteral("已受理")
        && aStatus != QStringLiteral("待簽章");
}

QStringList DeclarationYears(const QDate &aToday)
{
    return {QString::number(aToday.year() - 1), QString::number(aToday.year())};
}

int HighestCCMSeq(const QList<QVariant> &aSeqs)
{
    int highest = 0;
    // A null sequence counts as 0, so it never lowers the result below the starting 0; an empty
    // list gives 0.
    for (const QVariant &seq : aSeqs)
        highest = std::max(highest, seq.isNull() ? 0 : seq.toInt());
    return highest;
}

QString CutToAnsiBytes(const QString &aText, int nBytes)
{
    int used = 0;
    qsizetype end = 0;
    while (end < aText.size()) {
        // A high surrogate followed by its partner is measured as one pair, so a character outside
        // the basic plane is never split in two.
        const qsizetype width = aText.at(end).isHighSurrogate() && end + 1 < aText.size() ? 2 : 1;
        const int bytes = platform::cp950::byteLength(aText.mid(end, width));
        // For example, with 39 bytes used and a two-byte character next, 41 > 40 stops the loop,
        // and the text ends before that character.
        if (used + bytes > nBytes)
            break;
        used += bytes;
        end += width;
    }
    return aText.left(end);
}

QString AttachmentFileName(const QString &aPath)
{
    return CutToAnsiBytes(FileNameNoExt(aPath), kCCMFileNameBytes);
}

QString AttachmentExt(const QString &aPath)
{
    return FileExtNoDot(aPath).left(3);
}
