/*
 * Builds SQL text: quoting, LIKE escaping, fixed-width fields, date strings, an email check, and
 * TBaseSQLGen, which collects WHERE conditions and assembles a statement. Every condition passes
 * through AddWhere, which joins it with AND, or with OR while an OR block is open. SQLEndOR wraps
 * the OR group in parentheses and adds it to the AND list. GenSQL emits select, joins, WHERE,
 * GROUP BY, HAVING and ORDER BY in that fixed order. It reads only FWhere, so an OR block must be
 * closed before GenSQL or its conditions are left out.
 */
#include "library/data/sqlgen.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include "platform/clock.h"
#include "platform/text/qt/cp950qt.h"

namespace {

// The address check, character for character as the department's other systems use it.
const char16_t EmailPattern[] =
    uR"re(^((?>[a-zA-Z\d!#$%&'*+\-/=?^_`{|}~]+\x20*|"((?=[\x01-\x7f])[^"\\]|\\[\x01-\x7f])*"\x20*)*(?<angle><))?((?!\.)(?>\.?[a-zA-Z\d!#$%&'*+\-/=?^_`{|}~]+)+|"((?=[\x01-\x7f])[^"\\]|\\[\x01-\x7f])*")@(((?!-)[a-zA-Z\d\-]+(?<!-)\.)+[a-zA-Z]{2,}|\[(((?(?<!\[)\.)(25[0-5]|2[0-4]\d|[01]?\d?\d)){4}|[a-zA-Z\d\-]*[a-zA-Z\d]:((?=[\x01-\x7f])[^\\\[\]]|\\[\x01-\x7f])+)\])(?(angle)>)$)re";

} // namespace

QString EscapeLikeText(const QString &aText)
{
    if (NoEscapeLike)
        return aText;
    // Same "?" for characters code page 950 lacks as the byte-wise original, without its
    // fault of bracketing the trail byte of a double-byte character.
    const QString ansi = platform::cp950::decode(platform::cp950::encode(aText));
    // Only "[", "]" and "_" are bracketed, so "a_b" becomes "a[_]b"; "%" is left alone and still
    // acts as a wildcard the caller supplies.
    QString out;
    out.reserve(ansi.size() + 8);
    for (QChar c : ansi) {
        if (c == u'[' || c == u']' || c == u'_') {
            out += u'[';
            out += c;
            out += u']';
        } else {
            out += c;
        }
    }
    return out;
}

QString QuotedStr(const QString &aText)
{
    QString s = aText;
    // Doubling each quote keeps the text one literal: O'Neil becomes 'O''Neil'.
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

QString QuotedCommaList(const QString &aText)
{
    QStringList quoted;
    // Each item SplitCommaText yields is quoted on its own and joined with bare commas, giving
    // 'A','B' with no spaces.
    for (const QString &item : SplitCommaText(aText))
        quoted << QuotedStr(item);
    return quoted.join(u',');
}

QString PadRightAnsi(const QString &aText, int nLen)
{
    // Cut at a character boundary: a double-byte character that would straddle the end gives
    // way to a blank, so the text is still exactly nLen bytes and shows no "?".
    nLen = std::max(nLen, 0);
    QByteArray bytes = platform::cp950::cut(platform::cp950::encode(aText), nLen);
    // Pads with blanks up to nLen bytes: "ab" with nLen 5 gives "ab   ".
    bytes.append(QByteArray(nLen - bytes.size(), ' '));
    return platform::cp950::decode(bytes);
}

QString FloatToFixedStr(int nWidth, int nDecimals, double aValue)
{
    // rightJustified pads on the left but never truncates: width 8, 2 decimals, 3.14159 gives "
    // 3.14", while longer text comes back whole.
    return QString::number(aValue, 'f', std::max(nDecimals, 0)).rightJustified(nWidth, u' ');
}

QString IntToZeroPadStr(qint64 aValue, int nWidth)
{
    // Pads with blanks and then turns every blank into '0': 42 at width 5 gives "00042".
    return QString::number(aValue).rightJustified(nWidth, u' ').replace(u' ', u'0');
}

bool IsRegexMatch(const QString &aText, const QString &aPattern)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    // The pattern is compiled on every call. Lengths are in UTF-16 code units, which matches the
    // 16-bit code unit width chosen above.
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(aPattern.utf16()), PCRE2_SIZE(aPattern.size()),
                                     PCRE2_UTF, &error, &offset, nullptr);
    // A pattern that fails to compile counts as no match, not as an error.
    if (!code)
        return false;
    pcre2_match_data *match = pcre2_match_data_create_from_pattern(code, nullptr);
    const int rc =
        pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(aText.utf16()), PCRE2_SIZE(aText.size()), 0, 0, match, nullptr);
    pcre2_match_data_free(match);
    pcre2_code_free(code);
    // Negative codes mean either no match or a match error; both give false. Anchoring comes from
    // the pattern itself, as the email pattern's ^ and $ do.
    return rc >= 0;
}

QString EmailCheckPattern()
{
    return QString::fromUtf16(EmailPattern);
}

bool IsValidEmail(const QString &aText)
{
    // The pattern text is built once. It is still compiled again by each IsRegexMatch call.
    static const QString pattern = EmailCheckPattern();
    return IsRegexMatch(aText, pattern);
}

void LocalDateTimeRec(bool WithMs, TLocalDateTimeRec &aRec)
{
    const QDateTime now = platform::clock::now();
    aRec.Year = quint16(now.date().year());
    aRec.Month = quint16(now.date().month());
    aRec.Day = quint16(now.date().day());
    aRec.Hour = quint16(now.time().hour());
    aRec.Minute = quint16(now.time().minute());
    aRec.Second = quint16(now.time().second());
    // Without WithMs, MilliSecond is 0, so records differ only from the second upward.
    aRec.MilliSecond = WithMs ? quint16(now.time().msec()) : 0;
}

QDateTime LocalNow()
{
    QDateTime now = platform::clock::now();
    const QTime t = now.time();
    // Rebuilding the time from hour, minute and second drops the milliseconds.
    now.setTime(QTime(t.hour(), t.minute(), t.second()));
    return now;
}

QString DateToYMDStr(const QDate &aDate)
{
    // An invalid date gives "", so QuotedDateStr turns it into '' rather than failing.
    return aDate.isValid() ? aDate.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QString DateToYMDStr(const QDateTime &aDate)
{
    return aDate.isValid() ? DateToYMDStr(aDate.date()) : QString();
}

QString QuotedDateStr(const QDate &aDate)
{
    return QuotedStr(DateToYMDStr(aDate));
}

QString QuotedDateStr(const QDateTime &aDate)
{
    return QuotedStr(DateToYMDStr(aDate));
}

int DateToYear(const QDateTime &aDate)
{
    return aDate.isValid() ? aDate.date().year() : 0;
}

// ---------------------------------------------------------------- TBaseSQLGen

void TBaseSQLGen::AddWhere(const QString &aText)
{
    // Empty text is ignored, so a filter that produced nothing leaves the statement unchanged.
    if (aText.isEmpty())
        return;
    if (FInOR)
        FORWhere = FORWhere.isEmpty() ? aText : FORWhere + QStringLiteral(" OR ") + aText;
    else
        FWhere = FWhere.isEmpty() ? aText : FWhere + QStringLiteral(" AND ") + aText;
}

void TBaseSQLGen::Where(const QString &cPar)
{
    AddWhere(cPar);
}

void TBaseSQLGen::WhereIn(const QString &cFld, const QString &cPar)
{
    // An empty list adds no condition at all; it does not match nothing. Example: "Code" with
    // "A,B" adds " Code IN ('A','B')".
    if (!cPar.isEmpty())
        AddWhere(u' ' + cFld + QStringLiteral(" IN (") + QuotedCommaList(cPar) + u')');
}

void TBaseSQLGen::WhereNotIn(const QString &cFld, const QString &cPar)
{
    if (!cPar.isEmpty())
        AddWhere(u' ' + cFld + QStringLiteral(" NOT IN (") + QuotedCommaList(cPar) + u')');
}

void TBaseSQLGen::WhereLike(const QString &cFld, const QString &cPar)
{
    if (!cPar.isEmpty())
        AddWhere(u' ' + cFld + QStringLiteral(" LIKE ") + QuotedStr(EscapeLikeText(cPar)));
}

void TBaseSQLGen::WhereNotLike(const QString &cFld, const QString &cPar)
{
    if (!cPar.isEmpty())
        AddWhere(u' ' + cFld + QStringLiteral(" NOT LIKE ") + QuotedStr(EscapeLikeText(cPar)));
}

void TBaseSQLGen::WhereBool(const QString &cFld, const QString &cPar)
{
    // Only the exact text "True" adds a condition. "False" or anything else adds nothing, not "=
    // 'N'".
    if (cPar == QLatin1String("True"))
        AddWhere(cFld + QStringLiteral(" = 'Y'"));
}

void TBaseSQLGen::WhereBetweenDate(const QString &cFld, const QDate &dDat1, const QDate &dDat2)
{
    if (dDat1.isValid())
        AddWhere(cFld + QStringLiteral(" >= ") + QuotedDateStr(dDat1));
    // The end bound is exclusive on the following day, so rows stamped at any time on dDat2 still
    // match. Either invalid bound is skipped, leaving that side open.
    if (dDat2.isValid())
        AddWhere(cFld + QStringLiteral(" < ") + QuotedDateStr(dDat2.addDays(1)));
}

void TBaseSQLGen::WhereBetweenDate(const QString &cFld, const QDateTime &dDat1, const QDateTime &dDat2)
{
    // The time of day is dropped; only the dates bound the range.
    WhereBetweenDate(cFld, dDat1.isValid() ? dDat1.date() : QDate(), dDat2.isValid() ? dDat2.date() : QDate());
}

void TBaseSQLGen::SQLBeginOR()
{
    // Only a flag is set. Calling this again before SQLEndOR keeps adding to the same group.
    FInOR = true;
}

void TBaseSQLGen::SQLEndOR()
{
    // An OR block with no condition adds nothing rather than "()".
    if (!FORWhere.isEmpty()) {
        if (!FWhere.isEmpty())
            FWhere += QStringLiteral(" AND ");
        FWhere += u'(' + FORWhere + u')';
    }
    // The group is cleared and the flag reset even when it was empty, so the next block starts
    // fresh.
    FORWhere.clear();
    FInOR = false;
}

QString TBaseSQLGen::GenSQL() const
{
    QString out = FSelect;
    for (const QString &join : Joins)
        out += u'\n' + join;
    if (!FWhere.isEmpty())
        out += QStringLiteral("\nWHERE\n") + FWhere;
    if (!FGroupBy.isEmpty())
        out += QStringLiteral("\nGROUP BY ") + FGroupBy;
    if (!FHaving.isEmpty())
        out += QStringLiteral("\nHAVING ") + FHaving;
    if (!FOrderBy.isEmpty())
        out += QStringLiteral("\nORDER BY ") + FOrderBy;
    return out;
}

void TBaseSQLGen::SetParamCondition(platform::data::Params &aParams, const QString &cCond)
{
    // The parameter list is always emptied first. A non-empty condition becomes its single unnamed
    // string parameter.
    aParams.clear();
    if (!cCond.isEmpty())
        aParams.add(QString(), platform::data::ParamType::String, cCond);
}

void TBaseSQLGen::AddParamWhere(const platform::data::Params &aParams, bool AllowEmpty)
{
    // With no parameters and AllowEmpty false, "1 = 0" makes the statement return no rows.
    if (!AllowEmpty && aParams.isEmpty())
        AddWhere(QStringLiteral("1 = 0"));
    for (int i = 0; i < aParams.count(); ++i) {
        const QString text = aParams.at(i).value.toString();
        // The check is case-sensitive: a value containing "JOIN " goes to Join, and any other
        // value becomes a WHERE condition.
        if (text.contains(QLatin1String("JOIN ")))
            Join(text);
        else
            AddWhere(text);
    }
}
