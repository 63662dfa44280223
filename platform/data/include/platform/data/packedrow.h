#pragma once

#include <QByteArray>
#include <QDateTime>

#include <memory>
#include <string_view>

#include "platform/data/provider.h"

namespace platform::data {

// Builds a row's values in the table engine's stored form (RowData::packed) one column
// after another, straight from what a provider reads: a long list then skips the
// WireValue of every value, and its text is converted once. Each add takes the next
// column's value with the meaning the corresponding WireValue has for a column of that
// type. One builder packs one row at a time; rows nested in a row being packed need a
// builder of their own.
class PackedRowBuilder
{
public:
    PackedRowBuilder();
    ~PackedRowBuilder();
    PackedRowBuilder(const PackedRowBuilder &) = delete;
    PackedRowBuilder &operator=(const PackedRowBuilder &) = delete;

    void begin(int columns);
    void addNull();
    void addText(std::string_view utf8); // a text column's value; empty is null
    // A memo column's value, kept as UTF-8; empty is null. A long text is copied once, by
    // finish(): it must stay where it is until then.
    void addMemo(std::string_view utf8);
    void addDecimal(std::string_view text); // a decimal's text, canonical or not
    void addInteger(qint64 value);
    void addDouble(double value);
    void addBoolean(bool value);
    void addStamp(const QDateTime &value);
    void addBytes(std::string_view bytes); // a blob; empty is null
    void add(FieldType type, const WireValue &value);
    // The value added last as it is stored, and the same stored value added again: for a
    // reader that meets the same value row after row.
    std::string_view lastValue(bool &null) const;
    void addStored(std::string_view stored, bool null);
    // The packed row. A token given here travels in the same array, after the values, and
    // the table takes it from there: the row's RowData::token is then left empty, and a long
    // list spares an allocation per row.
    QByteArray finish(std::string_view token = {});

private:
    struct Scratch;
    std::unique_ptr<Scratch> m_scratch;
};

} // namespace platform::data
