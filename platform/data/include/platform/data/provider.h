#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

// The contract between the table engine and a data provider on the application server.
//
// Everything here is plain data so that it can travel over the wire one to one:
//   null, text (UTF-16 here, UTF-8 on the wire), exact decimals as canonical text
//   ("-12.50" style, '.' separator, no exponent), 64-bit integers, doubles, booleans,
//   time stamps (civil local time with milliseconds, "yyyy-MM-dd HH:mm:ss.zzz" on the wire)
//   and bytes.
//
// open:  provider name + parameters in order (an empty name marks a condition text)
//        -> column definitions in provider order (nested columns carry their own columns and
//           the link pairs master column -> nested column) + rows, each with an opaque row
//           token and, per nested column, its nested rows.
// apply: provider name + maxErrors + delta (one entry per changed row, nested entries under
//        their master row) -> committed flag, refused-row count, per refused row the message
//        and the server's current values when the row still exists, and the tokens the
//        server gave to inserted rows.
//
// Delta rules the server can rely on:
//   - insert: `values` holds every updatable field that is not null;
//   - update: `key` holds the key fields' original values, `old` the original values of the
//     changed where-fields (never memo or blob) for the concurrency check, `values` the new
//     values of the changed updatable fields;
//   - delete: `key` holds the key fields' original values;
//   - none: the row itself is unchanged and only carries nested entries;
//   - a row's own operation comes before its nested inserts and updates; when the row is
//     deleted, its nested deletes come first (they are always listed: the client deletes
//     children before their master);
//   - `token` is the row token of the open answer (empty for inserted rows): a server locates
//     a row by token plus key, and must refuse a change that matches no row or many rows.
// When more rows are refused than maxErrors allows, the server commits nothing and answers
// committed = false; the client then keeps every change pending.
namespace platform::data {

struct Decimal {
    QString text;
    friend bool operator==(const Decimal &, const Decimal &) = default;
};

using WireValue = std::variant<std::monostate, QString, Decimal, qint64, double, bool, QDateTime, QByteArray>;

enum class FieldType {
    String,     // size = bytes in code page 950
    WideString, // size = characters
    Memo,
    Blob,
    Graphic,
    Integer,
    Float,
    Boolean,
    DateTime,
    TimeStamp,
    Bcd, // exact decimal: precision up to 32, scale
    DataSet
};

struct ColumnDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
    int precision = 0;
    int scale = 0;
    // Nested columns only: their columns and the link (master column -> nested column)
    // that a new nested row takes from its master.
    std::vector<ColumnDef> columns;
    std::vector<std::pair<QString, QString>> link;
};

struct RowData {
    QByteArray token;
    std::vector<WireValue> values;                            // one per column; nested columns hold null
    std::vector<std::pair<int, std::vector<RowData>>> nested; // column index -> rows
    // Or, from a provider that packs as it reads (PackedRowBuilder), the values in the table
    // engine's stored form; `values` is then empty, and the token may travel in it instead of
    // in `token`.
    QByteArray packed;
};

enum class ParamType { String, Integer, DateTime, FixedChar };

struct ParamData {
    QString name; // empty: a condition text
    ParamType type = ParamType::String;
    WireValue value;
};

struct OpenRequest {
    QString provider;
    std::vector<ParamData> params;
};

struct OpenResult {
    std::vector<ColumnDef> columns;
    std::vector<RowData> rows;
};

using NamedValues = std::vector<std::pair<QString, WireValue>>;

enum class DeltaOp { None, Insert, Update, Delete };

struct DeltaRow {
    int id = 0; // unique within one apply request
    DeltaOp op = DeltaOp::None;
    QByteArray token;
    NamedValues key;
    NamedValues old;
    NamedValues values;
    std::vector<std::pair<QString, std::vector<DeltaRow>>> nested; // nested column name -> rows
};

struct ApplyRequest {
    QString provider;
    int maxErrors = 0;
    std::vector<DeltaRow> delta;
};

struct RowError {
    int id = 0;
    QString message;
    bool hasCurrent = false;
    NamedValues current; // the server's row as it stands, when it exists
};

struct ApplyResult {
    bool committed = false;
    int errorCount = 0;
    std::vector<RowError> errors;
    std::vector<std::pair<int, QByteArray>> tokens; // delta id of an inserted row -> its new token
};

// The remote side of a data set. Implementations: the provider client over the wire, and
// in-process fakes in tests. Failures (transport, server exceptions) are thrown.
class Provider
{
public:
    virtual ~Provider() = default;
    virtual OpenResult open(const OpenRequest &request) = 0;
    virtual ApplyResult apply(const ApplyRequest &request) = 0;
};

} // namespace platform::data
