/*
 * Tests field values for missing entries and matches attachment rows against kind rows. Before
 * text is judged, control characters and anything at or below a space are trimmed from both ends.
 * Numbers are read as whole numbers, and whole decimals are accepted. MissingValues appends "未輸入"
 * plus a label to its list for each missing value, and the kind helpers keep rows that sharesBit
 * ties to the case's kind.
 */
#include "filings/family/checks.h"

#include <QDateTime>

#include "filings/family/kinds.h"

namespace filings {

namespace {

bool trimmable(QChar c)
{
    // Code units at or below 0x20 (space, tab, line breaks, NUL) and any control character are
    // stripped, so "\t\n" trims to an empty string.
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
}

QString trimmedText(const QString &text)
{
    // Both ends are walked inward and the middle is kept; a text made only of trimmable characters
    // gives an empty string.
    qsizetype begin = 0, end = text.size();
    while (begin < end && trimmable(text.at(begin)))
        ++begin;
    while (end > begin && trimmable(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString textOf(const QVariant &value)
{
    // A null variant becomes an empty string rather than whatever toString would give.
    return value.isNull() ? QString() : value.toString();
}

// A whole number written as digits alone (an optional sign), without a value for anything else.
bool parseWhole(const QString &text, qint64 &out)
{
    bool ok = false;
    // This fails on "4.0" or "12abc", which leaves them to the decimal path in wholeNumber.
    out = text.toLongLong(&ok);
    return ok;
}

} // namespace

// Only the empty string counts here, so "  " is entered, whereas isBlank would call it missing.
bool isEmptyText(const QVariant &value)
{
    return textOf(value).isEmpty();
}

bool isBlank(const QVariant &value)
{
    return trimmedText(textOf(value)).isEmpty();
}

bool isMissingDate(const QVariant &value)
{
    // An invalid or null variant is missing. A date variant is judged as a date, and anything else
    // is judged after conversion to a date-time, so text that does not convert counts as missing.
    if (!value.isValid() || value.isNull())
        return true;
    if (value.typeId() == QMetaType::QDate)
        return !value.toDate().isValid();
    return !value.toDateTime().isValid();
}

qint64 wholeNumber(const QVariant &value)
{
    const QString text = trimmedText(textOf(value));
    qint64 n = 0;
    if (parseWhole(text, n))
        return n;
    // Decimals as the engine keeps them ("4.00000000") count when they are whole.
    bool ok = false;
    const double d = text.toDouble(&ok);
    // "4.00000000" gives 4, while "4.5", "abc" and "" all give 0, so a result of 0 cannot tell an
    // unreadable value from a real zero.
    return ok && d == double(qint64(d)) ? qint64(d) : 0;
}

QString notEntered(const QString &label)
{
    return QStringLiteral("未輸入") + label;
}

void MissingValues::blank(const CheckedValue &v) const
{
    if (isBlank(v.value))
        m_out << notEntered(v.label);
}

void MissingValues::empty(const CheckedValue &v) const
{
    if (isEmptyText(v.value))
        m_out << notEntered(v.label);
}

void MissingValues::date(const CheckedValue &v) const
{
    if (isMissingDate(v.value))
        m_out << notEntered(v.label);
}

bool sameKindCode(const QString &a, const QString &b)
{
    // Both codes are trimmed, and an empty side never matches. When both are whole numbers they
    // are compared as numbers, so "01" matches "1"; otherwise the trimmed texts must be equal.
    const QString x = trimmedText(a), y = trimmedText(b);
    if (x.isEmpty() || y.isEmpty())
        return false;
    qint64 nx = 0, ny = 0;
    if (parseWhole(x, nx) && parseWhole(y, ny))
        return nx == ny;
    return x == y;
}

std::vector<AttachmentKindRow> offeredKinds(const ModuleDescription &module,
                                            const std::vector<AttachmentKindRow> &kinds, qint64 caseKind)
{
    std::vector<AttachmentKindRow> out;
    for (const AttachmentKindRow &k : kinds) {
        // A row is offered when isEveryCaseKind accepts its kinds value, or when sharesBit holds
        // for its bits (read by wholeNumber) and caseKind.
        if (isEveryCaseKind(module, k.kinds) || sharesBit(wholeNumber(k.kinds), caseKind))
            out.push_back(k);
    }
    return out;
}

std::vector<AttachmentKindRow> namedKinds(const std::vector<AttachmentKindRow> &kinds, qint64 caseKind)
{
    std::vector<AttachmentKindRow> out;
    for (const AttachmentKindRow &k : kinds) {
        // Unlike offeredKinds, there is no every-case exception, so a row is kept only if
        // sharesBit holds.
        if (sharesBit(wholeNumber(k.kinds), caseKind))
            out.push_back(k);
    }
    return out;
}

std::vector<AttachmentKindRow> missingRequiredKinds(const std::vector<AttachmentKindRow> &kinds, qint64 caseKind,
                                                    const std::vector<AttachmentRow> &attachments, KindCodeMatch match)
{
    // Value mode compares codes through sameKindCode; the other mode needs identical, non-empty
    // text, so "01" and "1" differ there.
    const auto same = [match](const QString &a, const QString &b) {
        return match == KindCodeMatch::Value ? sameKindCode(a, b) : !a.isEmpty() && a == b;
    };
    std::vector<AttachmentKindRow> out;
    for (const AttachmentKindRow &k : kinds) {
        // Only required kinds that apply to this case kind are checked against the attachments.
        if (!k.required || !sharesBit(wholeNumber(k.kinds), caseKind))
            continue;
        bool met = false;
        for (const AttachmentRow &a : attachments)
            met = met || same(a.kind, k.code);
        if (!met)
            out.push_back(k);
    }
    return out;
}

} // namespace filings
