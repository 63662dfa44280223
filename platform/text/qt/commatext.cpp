/*
 * Reads and writes comma texts, where blanks separate items as commas do and double quotes group
 * an item, and writes captions one character per line. SplitCommaText scans the text by index;
 * JoinCommaText quotes any item that the scan would otherwise split or alter.
 */
#include "platform/text/qt/commatext.h"

namespace platform::text {

namespace {

// U+0000 is not a blank, so it stays inside an item.
bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// Empty items are not quoted. For example ["a", ""] is written as "a,", which the reader turns
// back into a and an empty item through the trailing-comma rule.
bool needsQuotes(const QString &item)
{
    for (QChar c : item) {
        if (c == u'"' || c == u',' || isBlank(c))
            return true;
    }
    return false;
}

} // namespace

QStringList SplitCommaText(const QString &aText)
{
    QStringList items;
    const qsizetype n = aText.size();
    qsizetype i = 0;
    // A text made only of blanks gives no items.
    while (i < n && isBlank(aText[i]))
        ++i;
    if (i >= n)
        return items;
    while (true) {
        QString item;
        // A quoted item ends at a lone quote. A quote left unclosed runs the item to the end of
        // the text.
        if (i < n && aText[i] == u'"') {
            ++i;
            while (i < n) {
                if (aText[i] == u'"') {
                    if (i + 1 < n && aText[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += aText[i++];
            }
            // Text glued to the closing quote joins the item: "ab"cd reads as abcd.
            while (i < n && aText[i] != u',' && !isBlank(aText[i]))
                item += aText[i++];
        } else {
            while (i < n && aText[i] != u',' && !isBlank(aText[i]))
                item += aText[i++];
        }
        items << item;
        // A blank not followed by a comma still ends the item, so "a b" gives a and b.
        while (i < n && isBlank(aText[i]))
            ++i;
        if (i >= n)
            break;
        // After "a," the scan is at the second comma of "a,,b", and the loop records an empty item
        // there.
        if (aText[i] == u',') {
            ++i;
            while (i < n && isBlank(aText[i]))
                ++i;
            if (i >= n) {
                items << QString(); // a trailing comma gives an empty last item
                break;
            }
        }
    }
    return items;
}

QString JoinCommaText(const QStringList &aItems)
{
    // A lone empty item is written as "" because the empty text reads back as no items.
    if (aItems.size() == 1 && aItems.front().isEmpty())
        return QStringLiteral("\"\"");
    QString out;
    for (qsizetype k = 0; k < aItems.size(); ++k) {
        if (k > 0)
            out += u',';
        const QString &item = aItems[k];
        if (needsQuotes(item)) {
            out += u'"';
            for (QChar c : item) {
                if (c == u'"')
                    out += u'"';
                out += c;
            }
            out += u'"';
        } else {
            out += item;
        }
    }
    return out;
}

QString ToVerticalText(const QString &aText)
{
    QString out;
    out.reserve(aText.size() * 2);
    // Every character, or surrogate pair, is followed by one line feed, including the last.
    for (qsizetype i = 0; i < aText.size(); ++i) {
        const QChar c = aText[i];
        if (c == u'(') {
            out += QChar(0xFE35);
        } else if (c == u')') {
            out += QChar(0xFE36);
        } else {
            out += c;
            // A character outside the basic plane stays whole on its line.
            if (c.isHighSurrogate() && i + 1 < aText.size() && aText[i + 1].isLowSurrogate())
                out += aText[++i];
        }
        out += u'\n';
    }
    return out;
}

} // namespace platform::text
