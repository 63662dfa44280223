/*
 * Converts the notations used by window code into Qt terms. It reads colours from blue-green-red
 * integers, measures text widths in code-page-950 bytes, rewrites date-time display formats as
 * QDateTime format strings, and formats numbers by display formats. Date formats are rewritten in
 * one left-to-right scan that keeps the last letter specifier seen, which tells minutes from
 * months. Number formats are parsed into a NumberFormat and applied by formatSection, with
 * formatNumber choosing the section for positive, negative or zero values.
 */
#include "library/ui/core/evconvert.h"

#include <QStringList>
#include <cmath>

#include "platform/text/qt/cp950qt.h"

namespace evconvert {

QColor colorFromBgr(quint32 bgr)
{
    // Example: 0x336699 gives red 0x99, green 0x66 and blue 0x33; bits above the low 24 are
    // ignored.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

int ansiWidth(const QString &text)
{
    return platform::cp950::byteLength(text);
}

int captionAnsiWidth(const QString &caption)
{
    QString shown = caption;
    // Every ampersand is removed, so "&&" loses both characters rather than keeping one.
    shown.remove(QLatin1Char('&'));
    return ansiWidth(shown);
}

namespace {

// Counts how many characters from `at` match `c` ignoring case; `c` must already be lower case, as
// the caller passes it.
int runLength(const QString &s, qsizetype at, QChar c)
{
    qsizetype n = 0;
    while (at + n < s.size() && s.at(at + n).toLower() == c)
        ++n;
    return int(n);
}

void appendLiteral(QString &out, const QString &literal)
{
    // An empty literal is dropped because Qt reads two adjacent single quotes as one quote
    // character. For the same reason inner quotes are doubled, so it's becomes 'it''s'.
    if (literal.isEmpty())
        return;
    QString quoted = literal;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    out += QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QString qtDateTimeFormat(const QString &displayFormat)
{
    const QString &f = displayFormat;
    QString out;
    QChar lastToken; // the last letter specifier, for the minutes-after-hours rule
    qsizetype i = 0;
    while (i < f.size()) {
        const QChar c = f.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // An unclosed quote runs to the end of the format; i then moves past the closing
            // quote, or past the end.
            const qsizetype end = f.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? f.size() : end;
            appendLiteral(out, f.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // The AM/PM forms are matched before letter runs; otherwise their a, m and p would be read
        // as separate specifiers.
        if (f.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += QLatin1String("AP");
            i += 5;
            continue;
        }
        if (f.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
            out += QLatin1String("AP");
            i += 4;
            continue;
        }
        if (f.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            out += QLatin1String("A");
            i += 3;
            continue;
        }
        if (!lc.isLetter()) {
            // Separators and digits: letters are the only characters Qt treats as specifiers.
            out += c;
            ++i;
            continue;
        }
        // Example: "yyyy/mm/dd hh:nn:ss" gives "yyyy/MM/dd hh:mm:ss": the first mm follows y and
        // becomes months, while nn always becomes minutes. Separators leave lastToken alone, so in
        // "hh:mm" the mm follows h and is read as minutes.
        const int n = runLength(f, i, lc);
        QChar token = lc;
        if (token == QLatin1Char('m') && lastToken == QLatin1Char('h'))
            token = QLatin1Char('n');
        switch (token.unicode()) {
        case 'y':
            // One or two y give a two-digit year; three or more give a four-digit year.
            out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case 'm':
            // Runs longer than Qt's longest form of a specifier are cut to that form, so mmmmm
            // gives MMMM.
            out += QString(qMin(n, 4), QLatin1Char('M'));
            break;
        case 'd':
            out += QString(qMin(n, 4), QLatin1Char('d'));
            break;
        case 'h':
            out += QString(qMin(n, 2), QLatin1Char('h'));
            break;
        case 'n':
            out += QString(qMin(n, 2), QLatin1Char('m'));
            break;
        case 's':
            out += QString(qMin(n, 2), QLatin1Char('s'));
            break;
        case 'z':
            out += n >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
            break;
        default:
            // Letters that are not specifiers here are quoted, so Qt does not read them as its own
            // specifiers.
            appendLiteral(out, f.mid(i, n));
            break;
        }
        lastToken = token;
        i += n;
    }
    return out;
}

QString formatDateTime(const QDateTime &value, const QString &displayFormat)
{
    return value.isValid() ? value.toString(qtDateTimeFormat(displayFormat)) : QString();
}

QString formatDate(const QDate &value, const QString &displayFormat)
{
    // The date is formatted as a date-time at the start of that day, so any time parts in the
    // format show that time.
    return value.isValid() ? value.startOfDay().toString(qtDateTimeFormat(displayFormat)) : QString();
}

// Example: in "#,##0.0#" the placeholders span positions 0 to 7. The comma before the point sets
// grouping, and the single 0 before it gives minIntegerDigits 1. After the point, 0 and # give
// minDecimals 1 and maxDecimals 2. Non-placeholder characters between the first and last
// placeholder are skipped.
NumberFormat parseNumberFormat(const QString &displayFormat)
{
    NumberFormat nf;
    const QString &f = displayFormat;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A format with no placeholder becomes all prefix.
    if (first < 0) {
        nf.prefix = f;
        return nf;
    }
    nf.prefix = f.left(first);
    nf.suffix = f.mid(last + 1);
    bool afterPoint = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            if (!afterPoint)
                nf.grouping = true;
        } else if (c == QLatin1Char('0')) {
            if (afterPoint) {
                ++nf.minDecimals;
                ++nf.maxDecimals;
            } else {
                ++nf.minIntegerDigits;
            }
        } else if (c == QLatin1Char('#') && afterPoint) {
            ++nf.maxDecimals;
        }
    }
    return nf;
}

namespace {

// Example with "#,##0.0#" and 1234.5: the digits are 1234.50, and the trailing zero is trimmed
// down to minDecimals, leaving 5. Grouping then inserts commas from the right, giving 1,234.5.
// Under "#.##" a zero prints as nothing, since the lone 0 integer part is cleared and every
// decimal zero is trimmed.
QString formatSection(double magnitude, const NumberFormat &nf)
{
    QString digits = QString::number(magnitude, 'f', nf.maxDecimals);
    QString intPart = digits, fracPart;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        intPart = digits.left(point);
        fracPart = digits.mid(point + 1);
    }
    while (fracPart.size() > nf.minDecimals && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    if (intPart == QLatin1String("0") && nf.minIntegerDigits == 0)
        intPart.clear();
    while (intPart.size() < nf.minIntegerDigits)
        intPart.prepend(QLatin1Char('0'));
    if (nf.grouping) {
        for (qsizetype at = intPart.size() - 3; at > 0; at -= 3)
            intPart.insert(at, QLatin1Char(','));
    }
    QString text = intPart;
    if (!fracPart.isEmpty())
        text += QLatin1Char('.') + fracPart;
    return nf.prefix + text + nf.suffix;
}

} // namespace

QString formatNumber(double value, const QString &displayFormat)
{
    if (displayFormat.isEmpty())
        return QString::number(value, 'g', 15);
    const QStringList sections = displayFormat.split(QLatin1Char(';'));
    const NumberFormat positive = parseNumberFormat(sections.at(0));
    // Zero and sign are judged after rounding to the first section's decimals, so -0.004 under
    // "0.00" rounds to zero and prints 0.00 without a minus sign.
    const double rounded = std::round(std::fabs(value) * std::pow(10.0, positive.maxDecimals));
    if (rounded == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return formatSection(0.0, parseNumberFormat(sections.at(2)));
    if (value < 0 && rounded != 0) {
        // The negative section gets the magnitude and adds no sign of its own; only the fallback
        // puts a minus before the first section. Example: under "#,##0;(#,##0);-", -1234 gives
        // (1,234) and 0 gives -.
        if (sections.size() >= 2 && !sections.at(1).isEmpty())
            return formatSection(-value, parseNumberFormat(sections.at(1)));
        return QLatin1Char('-') + formatSection(-value, positive);
    }
    return formatSection(std::fabs(value), positive);
}

} // namespace evconvert
