#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>

#include "platform/data/params.h"
#include "platform/text/qt/commatext.h"

// Condition texts for list providers, and the small string and date functions whose exact
// output the conditions, receipts and form pages depend on. The texts are sent as built:
// leading blanks and quoting are part of what the server receives.

// When true, EscapeLikeText returns its input unchanged.
inline bool NoEscapeLike = false;

// Brackets "[", "]" and "_" as "[[]", "[]]" and "[_]". Works per character, so a Chinese
// character is never touched, whatever its code-page-950 bytes are. "%" passes unchanged.
QString EscapeLikeText(const QString &aText);
// The items of a comma list (the shared comma-text reader).
using platform::text::SplitCommaText;
// A text in single quotes with every quote inside doubled.
QString QuotedStr(const QString &aText);
QString QuotedCommaList(const QString &aText);
// Exactly nLen code-page-950 bytes: blanks appended, or cut to the first nLen bytes (a
// double-byte character that does not fit whole becomes a blank).
QString PadRightAnsi(const QString &aText, int nLen);
QString FloatToFixedStr(int nWidth, int nDecimals, double aValue);
QString IntToZeroPadStr(qint64 aValue, int nWidth);
using platform::text::ToVerticalText;
bool IsRegexMatch(const QString &aText, const QString &aPattern);
bool IsValidEmail(const QString &aText);
// The fixed pattern IsValidEmail matches against.
QString EmailCheckPattern();

struct TLocalDateTimeRec {
    quint16 Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};
void LocalDateTimeRec(bool WithMs, TLocalDateTimeRec &aRec);
QDateTime LocalNow();
// Dates: an invalid QDateTime/QDate stands for "no date" (a date <= 0).
QString DateToYMDStr(const QDateTime &aDate);
QString DateToYMDStr(const QDate &aDate);
QString QuotedDateStr(const QDateTime &aDate);
QString QuotedDateStr(const QDate &aDate);
int DateToYear(const QDateTime &aDate);

class TBaseSQLGen
{
public:
    TBaseSQLGen() = default;

    QString Select() const { return FSelect; }
    void SetSelect(const QString &v) { FSelect = v; }
    QString GroupBy() const { return FGroupBy; }
    void SetGroupBy(const QString &v) { FGroupBy = v; }
    QString OrderBy() const { return FOrderBy; }
    void SetOrderBy(const QString &v) { FOrderBy = v; }
    QString Having() const { return FHaving; }
    void SetHaving(const QString &v) { FHaving = v; }
    QStringList Joins;

    void Where(const QString &cPar);
    void WhereIn(const QString &cFld, const QString &cPar);
    void WhereNotIn(const QString &cFld, const QString &cPar);
    void WhereLike(const QString &cFld, const QString &cPar);
    void WhereNotLike(const QString &cFld, const QString &cPar);
    void WhereBool(const QString &cFld, const QString &cPar);
    void WhereBetweenDate(const QString &cFld, const QDateTime &dDat1, const QDateTime &dDat2);
    void WhereBetweenDate(const QString &cFld, const QDate &dDat1, const QDate &dDat2);

    void AddWhere(const QString &aText);
    void SQLBeginOR();
    void SQLEndOR();
    QString GenWhere() const { return FWhere; }
    QString GenSQL() const;

    void Join(const QString &cSQL) { Joins.append(cSQL); }
    void OuterJoin(const QString &cSQL) { Joins.append(QStringLiteral("LEFT OUTER ") + cSQL); }
    static QString FieldWithAlias(const QString &cAlias, const QString &cField) { return cAlias + u'.' + cField; }
    static QString TableWithAlias(const QString &cTable, const QString &cAlias) { return cTable + u' ' + cAlias; }

    static void SetParamCondition(platform::data::Params &aParams, const QString &cCond);
    void AddParamWhere(const platform::data::Params &aParams, bool AllowEmpty);

private:
    QString FSelect;
    QString FGroupBy;
    QString FWhere;
    QString FORWhere;
    QString FOrderBy;
    QString FHaving;
    bool FInOR = false;
};
