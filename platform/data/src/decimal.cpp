/*
 * Keeps decimal numbers as text so that every digit survives instead of passing through binary
 * floating point. canonical checks loose input and produces the form the other functions expect:
 * an optional minus sign, no leading zeros in the whole part and no trailing zeros in the
 * fraction. split breaks that text into sign, whole digits and fraction digits, and join rebuilds
 * it. round, compare and format all work on these parts. format calls round before it pads and
 * groups the digits.
 */
#include "platform/data/decimal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::data::decimal {

namespace {

// An empty whole part means the integer part is zero, and empty whole and frac together mean the
// value is zero.
struct Parts {
    bool negative = false;
    QString whole; // no leading zeros, may be empty
    QString frac;  // no trailing zeros, may be empty
};

// Does not validate its input, so any characters pass through. Zeros are still stripped on both
// ends, so "007.50" gives whole "7" and frac "5".
Parts split(const QString &canonicalText)
{
    Parts p;
    QString t = canonicalText;
    if (t.startsWith(u'-')) {
        p.negative = true;
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf(u'.');
    p.whole = dot < 0 ? t : t.left(dot);
    p.frac = dot < 0 ? QString() : t.mid(dot + 1);
    while (p.whole.startsWith(u'0'))
        p.whole.remove(0, 1);
    while (p.frac.endsWith(u'0'))
        p.frac.chop(1);
    return p;
}

QString join(const Parts &p)
{
    // An empty whole part prints as "0", so a fraction is written "0.5", never ".5".
    QString out = p.whole.isEmpty() ? QStringLiteral("0") : p.whole;
    if (!p.frac.isEmpty())
        out += u'.' + p.frac;
    // The sign is kept only when the text is not exactly "0", so zero never prints as "-0", while
    // "-0.5" keeps its sign.
    if (p.negative && out != QLatin1String("0"))
        out.prepend(u'-');
    return out;
}

// Adds one unit in the last place of a digit string ("199" -> "200", "99" -> "100").
QString increment(QString digits)
{
    // Walks from the right, turning nines into zeros until a digit can be bumped without a carry.
    qsizetype i = digits.size() - 1;
    while (i >= 0) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
            --i;
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    // Every digit was a nine, so the carry adds a new leading digit.
    return u'1' + digits;
}

} // namespace

// Trims the text, then accepts one optional sign and digits with at most one dot. For example, "
// +012.340 " becomes "12.34", "-0.00" becomes "0", and "." or "-" alone is refused because no
// digit was seen.
std::optional<QString> canonical(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        i = 1;
    }
    QString whole, frac;
    bool dot = false;
    bool anyDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // A second dot falls through to the else branch and refuses the text.
        if (c == u'.' && !dot) {
            dot = true;
        } else if (c >= u'0' && c <= u'9') {
            (dot ? frac : whole) += c;
            anyDigit = true;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    Parts p;
    p.negative = negative;
    p.whole = whole;
    p.frac = frac;
    while (p.whole.startsWith(u'0'))
        p.whole.remove(0, 1);
    while (p.frac.endsWith(u'0'))
        p.frac.chop(1);
    return join(p);
}

// Rounds half away from zero by looking only at the first dropped digit, because the sign is kept
// apart from the digits. For example, "-2.345" at scale 2 has frac "345" and frac[2] is '5', so
// "234" becomes "235" and the result is "-2.35". A negative scale is treated as 0.
QString round(const QString &canonicalText, int scale)
{
    Parts p = split(canonicalText);
    if (scale < 0)
        scale = 0;
    // The value already has no more fraction digits than the scale, so nothing changes.
    if (p.frac.size() <= scale)
        return join(p);
    const bool up = p.frac[scale] >= u'5';
    QString digits = p.whole + p.frac.left(scale);
    if (up)
        digits = increment(digits.isEmpty() ? QStringLiteral("0") : digits);
    // A carry can lengthen the digit string. For "9.96" at scale 1, "99" becomes "100", so
    // wholeLen is 2 and the result is "10.0", which trims to "10".
    const qsizetype wholeLen = digits.size() - scale;
    p.whole = digits.left(wholeLen);
    p.frac = digits.mid(wholeLen);
    while (p.whole.startsWith(u'0'))
        p.whole.remove(0, 1);
    while (p.frac.endsWith(u'0'))
        p.frac.chop(1);
    return join(p);
}

// Gives 0 for any value below one, because its whole part is empty.
int integerDigits(const QString &canonicalText)
{
    return int(split(canonicalText).whole.size());
}

// Drops the fraction and saturates at the qint64 limits. More than 19 digits clamps straight away.
// A 19-digit value still fits in qulonglong, so it is parsed and then clamped by the checks below
// if it exceeds the range.
qint64 toInt64(const QString &canonicalText)
{
    const Parts p = split(canonicalText);
    if (p.whole.size() > 19)
        return p.negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    bool ok = false;
    const qulonglong v = p.whole.isEmpty() ? 0 : p.whole.toULongLong(&ok);
    if (!p.whole.isEmpty() && !ok)
        return 0;
    if (p.negative)
        return v > qulonglong(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::min() : -qint64(v);
    return v > qulonglong(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(v);
}

double toDouble(const QString &canonicalText)
{
    return canonicalText.toDouble();
}

// Returns -1, 0 or 1 without converting the values to numbers. A zero is treated as unsigned, so
// "-0" and "0" compare equal.
int compare(const QString &a, const QString &b)
{
    const Parts x = split(a), y = split(b);
    const bool xZero = x.whole.isEmpty() && x.frac.isEmpty();
    const bool yZero = y.whole.isEmpty() && y.frac.isEmpty();
    const bool xNeg = x.negative && !xZero, yNeg = y.negative && !yZero;
    if (xNeg != yNeg)
        return xNeg ? -1 : 1;
    int mag = 0;
    // There are no leading zeros, so a longer whole part means a larger magnitude.
    if (x.whole.size() != y.whole.size()) {
        mag = x.whole.size() < y.whole.size() ? -1 : 1;
    } else {
        // Whole parts of equal length compare numerically when compared as text. QString::compare
        // may return any signed value, so the result is reduced to -1, 0 or 1 below.
        mag = x.whole.compare(y.whole);
        if (mag == 0) {
            const qsizetype n = std::max(x.frac.size(), y.frac.size());
            // The shorter fraction is padded with zeros, so "5" against "45" compares "50" with
            // "45".
            mag = x.frac.leftJustified(n, u'0').compare(y.frac.leftJustified(n, u'0'));
        }
        mag = mag < 0 ? -1 : (mag > 0 ? 1 : 0);
    }
    // For two negative values, the larger magnitude is the smaller number.
    return xNeg ? -mag : mag;
}

// Reads a pattern made of 0, # and ',' marks with an optional dot, and uses only the part before
// the first ';'. For example, "#,##0.00" applied to "1234.5" rounds to at most 2 places, pads the
// fraction to "50" and groups the whole part, giving "1,234.50". Any other characters in the
// integer pattern go in front of the number, and any in the fraction pattern go after it.
QString format(const QString &canonicalText, const QString &pattern)
{
    QString pat = pattern;
    const qsizetype section = pat.indexOf(u';');
    if (section >= 0)
        pat = pat.left(section);
    const qsizetype dot = pat.indexOf(u'.');
    const QString intPat = dot < 0 ? pat : pat.left(dot);
    const QString fracPat = dot < 0 ? QString() : pat.mid(dot + 1);
    const bool grouping = intPat.contains(u',');
    const int minWhole = int(intPat.count(u'0'));
    const int minFrac = int(fracPat.count(u'0'));
    const int maxFrac = minFrac + int(fracPat.count(u'#'));
    // Text around the digits (a unit or a percent sign) is kept as it stands.
    QString prefix, suffix;
    for (QChar c : intPat) {
        if (c != u'0' && c != u'#' && c != u',')
            prefix += c;
    }
    for (QChar c : fracPat) {
        if (c != u'0' && c != u'#')
            suffix += c;
    }

    Parts p = split(round(canonicalText, maxFrac));
    QString whole = p.whole;
    while (whole.size() < minWhole)
        whole.prepend(u'0');
    if (grouping) {
        // Commas are inserted from the right every three digits, and never before the first digit:
        // "1234567" becomes "1,234,567".
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u',');
    }
    QString frac = p.frac;
    while (frac.size() < minFrac)
        frac += u'0';
    QString out = prefix + whole;
    if (!frac.isEmpty())
        out += u'.' + frac;
    out += suffix;
    // The sign is taken after rounding, so "-0.004" formatted with two places prints without a
    // minus sign.
    const bool zero = p.whole.isEmpty() && p.frac.isEmpty();
    if (p.negative && !zero)
        out.prepend(u'-');
    return out;
}

// Non-finite values become "0". The digit count is clamped to 0..17. 'f' notation of a finite
// double is plain digits with an optional minus sign and dot, which canonical always accepts.
QString fromDouble(double value, int scale)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return *canonical(QString::number(value, 'f', std::clamp(scale, 0, 17)));
}

} // namespace platform::data::decimal
