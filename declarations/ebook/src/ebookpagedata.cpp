#include "declarations/ebook/ebookpagedata.h"

#include <algorithm>
#include <limits>

namespace {

bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20;
}

// A sort weight per UTF-16 unit that follows code point order, with "=" and the digits first.
quint32 weight(QChar c)
{
    char16_t u = c.unicode();
    if (u == u'=')
        return 0;
    if (u >= u'0' && u <= u'9')
        return 1 + (u - u'0');
    if (u >= u'A' && u <= u'Z')
        u = char16_t(u - u'A' + u'a');
    quint32 w = u;
    if (u >= 0xE000)
        w -= 0x800; // units above the surrogates come before characters outside the basic plane
    else if (u >= 0xD800)
        w += 0x2000;
    return 0x100 + w;
}

// The line's name matches nSeq written in decimal.
bool hasName(QStringView line, QStringView name)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0;
}

// The number a line's name stands for: its name written in decimal as QString::number writes
// it (digits only, no leading zero); -1 for any other name. Digits have no letter case, so
// this is the one number whose name compares equal without regard to case.
int nameNumber(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0 || eq > 10 || (eq > 1 && line[0] == u'0'))
        return -1;
    qint64 n = 0;
    for (qsizetype i = 0; i < eq; ++i) {
        const char16_t c = line[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n <= std::numeric_limits<int>::max() ? int(n) : -1;
}

} // namespace

TEBookPageData::TEBookPageData(const QString &aText)
{
    const qsizetype n = aText.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = aText[i];
        if (c != u'\r' && c != u'\n')
            continue;
        FLines << aText.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && aText[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        FLines << aText.mid(start);
}

QString TEBookPageData::GetData(int nSeq) const
{
    if (!FIndexed) {
        FFirstLine.clear();
        for (qsizetype i = 0; i < FLines.size(); ++i) {
            const int n = nameNumber(FLines[i]);
            if (n >= 0 && !FFirstLine.contains(n))
                FFirstLine.insert(n, i);
        }
        FIndexed = true;
    }
    const auto found = FFirstLine.constFind(nSeq);
    if (found == FFirstLine.constEnd())
        return QString();
    const QString &line = FLines[*found];
    return line.mid(line.indexOf(u'=') + 1);
}

void TEBookPageData::SetData(int nSeq, const QString &aValue)
{
    // A line break inside a value would start another line, and could pose as another number.
    const QString value = TrimPageValue(OneLineValue(aValue));
    FIndexed = false;

    const QString name = QString::number(nSeq);
    qsizetype first = -1;
    for (qsizetype i = 0; i < FLines.size();) {
        if (!hasName(FLines[i], name)) {
            ++i;
        } else if (first < 0 && !value.isEmpty()) {
            first = i++;
        } else {
            FLines.removeAt(i);
        }
    }
    if (value.isEmpty())
        return;
    const QString line = name + u'=' + value;
    if (first >= 0)
        FLines[first] = line;
    else
        FLines << line;
}

QString TEBookPageData::SortedData()
{
    FIndexed = false;
    std::stable_sort(FLines.begin(), FLines.end(),
                     [](const QString &a, const QString &b) { return PageDataLineLess(a, b); });
    QString out;
    for (const QString &line : FLines) {
        out += line;
        out += QStringLiteral("\r\n");
    }
    return out;
}

bool PageDataLineLess(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const quint32 wa = weight(a[i]);
        const quint32 wb = weight(b[i]);
        if (wa != wb)
            return wa < wb;
    }
    return a.size() < b.size();
}

QString OneLineValue(QStringView aText)
{
    QString value = aText.toString();
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

QString TrimPageValue(QStringView aText)
{
    qsizetype begin = 0;
    qsizetype end = aText.size();
    while (begin < end && isTrimmed(aText[begin]))
        ++begin;
    while (end > begin && isTrimmed(aText[end - 1]))
        --end;
    return aText.mid(begin, end - begin).toString();
}
