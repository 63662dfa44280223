#pragma once

#include <QByteArray>
#include <QVariant>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/provider.h"

// Row storage of the table engine. A row's values live packed in one implicitly shared
// byte array (offsets, then the values: text as UTF-16, numbers and time stamps as 8 bytes,
// decimals as their canonical text, a memo as a byte telling its form and its text), so a large
// case list costs little more than its data and a row's original values are a cheap copy of
// the same array. A memo from a provider's packet (a declaration page's data, a note) keeps
// the UTF-8 it arrived in and is converted when it is read, not for every row as they arrive.
namespace platform::data::detail {

enum class RowStatus { Unchanged, Inserted, Modified, Deleted };

struct Layout;

struct Row;
using RowPtr = std::shared_ptr<Row>;
using RowList = std::vector<RowPtr>;

struct Row {
    QByteArray values;
    QByteArray original;         // valid while the row is modified or deleted
    std::vector<RowList> nested; // one list per nested column of the layout
    // The provider's token; a row id's few bytes stay in the row (no allocation of their own
    // for every row of a long list to make and free).
    std::string token;
    RowStatus status = RowStatus::Unchanged;
    quint64 changeSeq = 0;
    qint64 recId = 0;
};

struct Layout {
    std::vector<ColumnDef> columns;
    std::vector<int> nestedOrdinal;                     // column -> index into Row::nested, or -1
    std::vector<std::shared_ptr<Layout>> nestedLayouts; // per nested ordinal
    std::vector<int> nestedColumn;                      // nested ordinal -> column

    static std::shared_ptr<Layout> make(std::vector<ColumnDef> columns);
    // The column of that name, compared exactly, then without case; -1 for none. `hint`: a
    // column likely to be the one.
    int indexOf(const QString &name, int hint = -1) const;
};

// Values of a row in unpacked form (edit buffers and conversions).
using Values = std::vector<QVariant>;

QByteArray pack(const Layout &layout, const Values &values);
// Packs a provider row straight from its wire values (the load path).
QByteArray packWire(const Layout &layout, const std::vector<WireValue> &values);
QVariant unpackOne(const Layout &layout, const QByteArray &packed, int column);
Values unpack(const Layout &layout, const QByteArray &packed);
bool isNullAt(const QByteArray &packed, int column);
// The token a provider's row carries after its values (PackedRowBuilder::finish), or empty.
std::string_view packedToken(const Layout &layout, const QByteArray &packed);
// Whether a column holds the same stored value in two packed rows of one layout: both null,
// or the same bytes. Different bytes can still mean equal values (a memo kept as UTF-8 in one
// row and as UTF-16 in the other): callers compare those unpacked.
bool sameStored(const Layout &layout, const QByteArray &a, const QByteArray &b, int column);
QByteArray emptyPacked(const Layout &layout);

// Wire value of a column type -> stored value, and back.
QVariant fromWire(const WireValue &value, FieldType type);
WireValue toWire(const QVariant &value, FieldType type);

} // namespace platform::data::detail
