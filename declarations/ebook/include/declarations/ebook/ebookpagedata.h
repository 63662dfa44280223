#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// The data of one form page as the declaration stores it: one line per input control that
// holds a value, the control's sequence number in decimal, "=" and the value. Lines the
// controls did not make (unknown numbers, texts without "=", duplicates) are kept as they are
// and written back.
class TEBookPageData
{
public:
    // Splits the stored text at CR LF, a lone CR or a lone LF; a final line break adds no
    // line, inner empty lines stay.
    explicit TEBookPageData(const QString &aText = QString());

    // The text after the first "=" of the first line whose name (the text before its first
    // "=") is nSeq in decimal, compared without letter case; empty when there is none.
    QString GetData(int nSeq) const;

    // Stores the value of control nSeq. Line breaks inside the value become one blank each,
    // then U+0000 to U+0020 are trimmed at both ends (U+3000 and U+00A0 stay). An empty
    // result removes the number's lines; otherwise the first line of the number is replaced
    // (or a line appended) and any further lines of the number are dropped, so that the next
    // load shows what the user entered.
    void SetData(int nSeq, const QString &aValue);

    // Sorts the lines in place (PageDataLineLess, stable) and returns them, every line
    // followed by CR LF, the last one too; no lines give the empty text.
    QString SortedData();

    const QStringList &Lines() const { return FLines; }

private:
    QStringList FLines;
    // The first line of each number, made by the first GetData after a change: a page's
    // controls ask for every number in turn while it loads.
    mutable QHash<int, qsizetype> FFirstLine;
    mutable bool FIndexed = false;
};

// The order of stored lines: character by character, "=" before the digits, the digits
// before everything else (ASCII letters without letter case, the rest by code point); a text
// that begins another comes first. So "1=" < "10=" < "2=".
bool PageDataLineLess(QStringView a, QStringView b);

// aText with every line break (CR LF, a lone CR or a lone LF) turned into one blank: what a
// single-line editor shows of a pasted text, and what SetData stores.
QString OneLineValue(QStringView aText);

// aText without the characters U+0000 to U+0020 at either end.
QString TrimPageValue(QStringView aText);
