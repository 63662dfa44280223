/*
 * Test helpers around a scripted Provider. Short builder functions turn literals into WireValues
 * of each kind. FakeProvider logs every request and answers open from its tables map. It answers
 * apply either through onApply or by committing and giving every inserted delta row, at any
 * nesting depth, the token "new-" followed by its id. find and names read NamedValues, and
 * caseTable builds the three-case table, with nested staff rows, that the data tests load.
 */
#pragma once

#include <QDateTime>
#include <functional>
#include <map>

#include "platform/data/provider.h"

// An in-process provider: serves fixed tables, records every request, and answers applies
// by a script (by default: everything committed, new tokens for inserted rows).
namespace testdata {

using namespace platform::data;

inline WireValue S(const char *text)
{
    return QString::fromUtf8(text);
}
inline WireValue N(const char *decimal)
{
    return Decimal{QString::fromLatin1(decimal)};
}
inline WireValue I(qint64 v)
{
    return v;
}
inline WireValue T(const char *stamp)
{
    // Text not in the form yyyy-MM-dd HH:mm:ss.zzz gives an invalid QDateTime rather than an
    // error.
    return QDateTime::fromString(QString::fromLatin1(stamp), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}
inline WireValue B(const char *bytes)
{
    return QByteArray(bytes);
}
inline WireValue Null()
{
    // monostate is the alternative that carries a null.
    return std::monostate{};
}

class FakeProvider : public Provider
{
public:
    // The map is keyed by provider name; open uses at(), so a request for an unregistered name
    // throws std::out_of_range.
    std::map<QString, OpenResult> tables;
    // Requests are kept in the order they arrive, so tests can count fetches and inspect the
    // deltas that were sent.
    std::vector<OpenRequest> opens;
    std::vector<ApplyRequest> applies;
    // When set, this replaces the default commit-everything answer; the request is still logged
    // first.
    std::function<ApplyResult(const ApplyRequest &)> onApply;

    OpenResult open(const OpenRequest &request) override
    {
        opens.push_back(request);
        return tables.at(request.provider);
    }

    ApplyResult apply(const ApplyRequest &request) override
    {
        applies.push_back(request);
        if (onApply)
            return onApply(request);
        ApplyResult result;
        result.committed = true;
        // The walk recurses into nested rows so their inserts get tokens too, and std::function
        // lets the lambda call itself.
        std::function<void(const std::vector<DeltaRow> &)> walk = [&](const std::vector<DeltaRow> &rows) {
            for (const DeltaRow &d : rows) {
                if (d.op == DeltaOp::Insert)
                    result.tokens.emplace_back(d.id, QByteArray("new-") + QByteArray::number(d.id));
                for (const auto &n : d.nested)
                    walk(n.second);
            }
        };
        walk(request.delta);
        return result;
    }
};

// Returns the first value with that name, or nullptr when none matches; the pointer is into values
// and is valid only while values is.
inline const WireValue *find(const NamedValues &values, const char *name)
{
    for (const auto &[n, v] : values) {
        if (n == QLatin1String(name))
            return &v;
    }
    return nullptr;
}

inline QStringList names(const NamedValues &values)
{
    QStringList out;
    for (const auto &nv : values)
        out << nv.first;
    return out;
}

// A case table as the modules have them: a string key, text, decimals, a time stamp, a memo,
// a blob, and nested staff rows linked by the case key.
inline OpenResult caseTable()
{
    OpenResult r;
    ColumnDef staff{QStringLiteral("qMan"), FieldType::DataSet, 0, 0, 0, {}, {}};
    staff.columns = {{QStringLiteral("CASEID"), FieldType::String, 38, 0, 0, {}, {}},
                     {QStringLiteral("MANID"), FieldType::String, 10, 0, 0, {}, {}},
                     {QStringLiteral("MANNAME"), FieldType::String, 20, 0, 0, {}, {}}};
    staff.link = {{QStringLiteral("CASEID"), QStringLiteral("CASEID")}};
    r.columns = {{QStringLiteral("CASEID"), FieldType::String, 38, 0, 0, {}, {}},
                 {QStringLiteral("NAME"), FieldType::String, 20, 0, 0, {}, {}},
                 {QStringLiteral("KIND"), FieldType::Bcd, 0, 3, 0, {}, {}},
                 {QStringLiteral("AREA"), FieldType::Bcd, 0, 10, 3, {}, {}},
                 {QStringLiteral("ADATE"), FieldType::TimeStamp, 0, 0, 0, {}, {}},
                 {QStringLiteral("MEMO"), FieldType::Memo, 0, 0, 0, {}, {}},
                 {QStringLiteral("FILEDATA"), FieldType::Blob, 0, 0, 0, {}, {}},
                 {QStringLiteral("NOTE"), FieldType::String, 10, 0, 0, {}, {}},
                 staff};
    // Values follow the column order above, and the last is Null for the staff column, whose rows
    // come through nested instead.
    auto row = [](const char *id, const char *name, const char *kind, std::vector<RowData> men) {
        RowData d;
        d.token = QByteArray("tok-") + id;
        d.values = {S(id),     S(name),    N(kind),   N("12.5"), T("2024-03-05 14:07:09.123"),
                    S("memo"), B("bytes"), S("note"), Null()};
        // 8 is the staff column's position in r.columns, counting from zero.
        d.nested = {{8, std::move(men)}};
        return d;
    };
    auto man = [](const char *caseId, const char *id, const char *name) {
        RowData d;
        d.token = QByteArray("man-") + id;
        d.values = {S(caseId), S(id), S(name)};
        return d;
    };
    // C1 has two staff rows, C2 one, and C3 none, with KIND 0.
    r.rows.push_back(row("C1", "甲案", "1", {man("C1", "M1", "王一"), man("C1", "M2", "王二")}));
    r.rows.push_back(row("C2", "乙案", "2", {man("C2", "M3", "李三")}));
    r.rows.push_back(row("C3", "丙案", "0", {}));
    return r;
}

} // namespace testdata
