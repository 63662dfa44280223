// Values: what a client's value becomes in its column, and the column lookups of a set.

#include <algorithm>
#include <cctype>

#include "fireserver/providers/condition.h"
#include "internal.h"
#include "platform/remote/packet.h"
#include "platform/text/cp950.h"

namespace fireserver::providers::detail {

namespace packet = platform::packet;

namespace {

bool validStamp(const std::string &s)
{
    if (s.size() != packet::kTimeStampLength)
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool sep = i == 4 || i == 7 || i == 10 || i == 13 || i == 16 || i == 19;
        if (!sep && (c < '0' || c > '9'))
            return false;
    }
    return s[4] == '-' && s[7] == '-' && s[10] == ' ' && s[13] == ':' && s[16] == ':' && s[19] == '.';
}

bool validDecimal(const std::string &s)
{
    std::size_t i = s[0] == '-' ? 1 : 0;
    bool digits = false, dot = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digits = true;
        else if (s[i] == '.' && !dot)
            dot = true;
        else
            return false;
    }
    return digits;
}

std::size_t codePoints(const std::string &s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xc0) != 0x80;
    return n;
}

} // namespace

DbValue storedValue(const Column &column, const InValue &v)
{
    const auto bad = [&] { return RowRefused("欄位 " + column.name + " 的值不正確"); };
    if (v.kind == InValue::Null)
        return std::monostate{};
    switch (column.type) {
    case ColumnType::String: {
        if (v.kind != InValue::Text)
            throw bad();
        // What the department's code-page-950 server would keep: unknown characters as "?".
        std::string stored = platform::cp950::toUtf8(platform::cp950::fromUtf8(v.text));
        if (column.size > 0 && platform::cp950::byteLength(stored) > std::size_t(column.size))
            throw RowRefused("欄位 " + column.name + " 超過長度 " + std::to_string(column.size));
        if (stored.empty())
            return std::monostate{};
        return stored;
    }
    case ColumnType::WideString:
    case ColumnType::Memo:
        if (v.kind != InValue::Text)
            throw bad();
        if (column.type == ColumnType::WideString && column.size > 0 && codePoints(v.text) > std::size_t(column.size))
            throw RowRefused("欄位 " + column.name + " 超過長度 " + std::to_string(column.size));
        if (v.text.empty())
            return std::monostate{};
        return v.text;
    case ColumnType::Integer:
        if (v.kind == InValue::Int)
            return v.i;
        throw bad();
    case ColumnType::Boolean:
        if (v.kind == InValue::Bool || v.kind == InValue::Int)
            return std::int64_t(v.kind == InValue::Bool ? v.i : v.i != 0);
        throw bad();
    case ColumnType::Float:
        if (v.kind == InValue::Real)
            return v.d;
        if (v.kind == InValue::Int)
            return double(v.i);
        throw bad();
    case ColumnType::Bcd:
        if (v.kind == InValue::Int)
            return std::to_string(v.i);
        if (v.kind == InValue::Text && !v.text.empty() && validDecimal(v.text))
            return v.text;
        throw bad();
    case ColumnType::DateTime:
    case ColumnType::TimeStamp:
        if (v.kind == InValue::Text && validStamp(v.text))
            return v.text;
        throw bad();
    case ColumnType::Blob:
    case ColumnType::Graphic:
        if (v.kind != InValue::Bytes)
            throw bad();
        if (v.bytes.empty())
            return std::monostate{};
        return v.bytes;
    }
    throw bad();
}

DbValue boundValue(const InValue &v)
{
    switch (v.kind) {
    case InValue::Null:
        return std::monostate{};
    case InValue::Text:
        return v.text;
    case InValue::Int:
        return v.i;
    case InValue::Real:
        return v.d;
    case InValue::Bool:
        return v.i;
    case InValue::Bytes:
        return v.bytes;
    }
    return std::monostate{};
}

namespace {

const Column *findIn(const std::vector<Column> &columns, std::string_view name)
{
    for (const Column &c : columns) {
        if (c.name.size() == name.size() && std::equal(c.name.begin(), c.name.end(), name.begin(), [](char a, char b) {
                return std::toupper((unsigned char)a) == std::toupper((unsigned char)b);
            }))
            return &c;
    }
    return nullptr;
}

} // namespace

const Column *findColumn(const TableSet &set, std::string_view name)
{
    return findIn(set.columns, name);
}

const Column *findFilterColumn(const TableSet &set, std::string_view name)
{
    const Column *c = findIn(set.columns, name);
    return c ? c : findIn(set.filters, name);
}

int columnIndex(const TableSet &set, const std::string &name)
{
    for (std::size_t i = 0; i < set.columns.size(); ++i) {
        if (set.columns[i].name == name)
            return int(i);
    }
    return -1;
}

bool isLinkColumn(const std::vector<std::pair<std::string, std::string>> *link, const std::string &name)
{
    if (!link)
        return false;
    for (const auto &[m, n] : *link) {
        if (n == name)
            return true;
    }
    return false;
}

std::string selectList(const TableSet &set, const char *alias)
{
    std::string sql = std::string(alias) + ".rowid";
    for (const Column &c : set.columns)
        sql += ", " + columnExpression(c, alias);
    return sql;
}

} // namespace fireserver::providers::detail

namespace fireserver::providers {

bool RowImage::isNull(const std::string &column) const
{
    const auto it = values.find(column);
    return it == values.end() || std::holds_alternative<std::monostate>(it->second);
}

std::string RowImage::text(const std::string &column) const
{
    const auto it = values.find(column);
    if (it == values.end())
        return {};
    const auto *t = std::get_if<std::string>(&it->second);
    return t ? *t : std::string();
}

} // namespace fireserver::providers
