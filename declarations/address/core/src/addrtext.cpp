/*
 * Validates a ten-character identification number by its weighted check sum, joins the nine
 * address parts into one address text, and builds the keys the address dialog caches postal lists
 * under. The LastA globals hold the address every dialog opens with and writes back when it
 * closes.
 */
#include "declarations/address/core/addrtext.h"

QString LastA01, LastA02, LastA03, LastA05, LastA07, LastA08, LastA09, LastA10, LastA11;

namespace {

// The published letter codes of the identification number, A to Z: 10 to 35, with I, O, W,
// X, Y and Z out of alphabetical order.
constexpr int kLetterCodes[26] = {10, 11, 12, 13, 14, 15, 16, 17, 34, 18, 19, 20, 21,
                                  22, 35, 23, 24, 25, 26, 27, 28, 29, 32, 30, 31, 33};

int letterCode(QChar c)
{
    return (c >= u'A' && c <= u'Z') ? kLetterCodes[c.unicode() - u'A'] : -1;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

bool CheckIDNo(const QString &aText)
{
    if (aText.size() != 10)
        return false;
    QString id = aText;
    for (QChar &c : id)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');

    const int c = letterCode(id.at(0));
    if (c < 0)
        return false;
    int b = 0;
    if (isAsciiDigit(id.at(1)))
        b = id.at(1).unicode() - u'0';
    else if ((b = letterCode(id.at(1))) < 0)
        return false;

    // A first-letter code of 23 adds 2 + 9×3 = 29, and the second character, a digit or a letter
    // code, counts eight times. The number passes only when the final weighted sum ends in 0.
    int sum = c / 10 + 9 * (c % 10) + 8 * b;
    for (int i = 2; i < 10; ++i) {
        if (!isAsciiDigit(id.at(i)))
            return false;
        const int weight = i < 9 ? 9 - i : 1; // 7 for the third character down to 1, then 1
        sum += weight * (id.at(i).unicode() - u'0');
    }
    return sum % 10 == 0;
}

QString GenAddrText(const TAddrParts &aParts, bool withVillage)
{
    QString text = aParts.A01 + aParts.A02;
    if (withVillage)
        text += aParts.A03;
    text += aParts.A05;
    const auto with = [&text](const QString &part, QStringView mark) {
        if (!part.isEmpty()) {
            text += part;
            text += mark;
        }
    };
    with(aParts.A07, u"巷");
    with(aParts.A08, u"弄");
    with(aParts.A09, u"號");
    with(aParts.A10, u"樓");
    if (!aParts.A11.isEmpty())
        text += QStringLiteral("之") + aParts.A11;
    return text;
}

QString PostCacheKey(const QStringList &aValues)
{
    QString key;
    // An empty part becomes "*", so the street key of a county with no district, "X*", never meets
    // that county's district key, "X".
    for (const QString &value : aValues)
        key += value.isEmpty() ? QStringLiteral("*") : value;
    return key;
}
