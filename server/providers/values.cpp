// Values: what a client's value becomes in its column, and the column lookups of a set.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "internal.h"
#include "platform/text/cp950.h"
#include "platform/wire/message.h"
#include "server/providers/condition.h"

namespace fireserver::providers::detail {

namespace {

// An exact decimal "-123.45" that fits `column`: at most precision - scale digits before the
// point and scale after it, leading and trailing zeros not counted. Never rounded: a value the
// column cannot hold is refused. A column without a precision holds the client's largest,
// 32 digits.
bool fitsDecimal(const Column &column, std::string_view s)
{
    // The sign is dropped first. Non-digits in either part are refused, which covers a second ".",
    // "+", exponents and spaces. For example, with precision 5 and scale 2, "-012.340" becomes
    // "12" and "34" and fits (2 <= 3 and 2 <= 2), while "1234.5" does not (4 > 3). "0", ".5" and
    // "5." all fit.
    if (!s.empty() && s[0] == '-')
        s.remove_prefix(1);
    const auto dot = s.find('.');
    std::string_view whole = s.substr(0, dot), fraction = dot == std::string_view::npos ? "" : s.substr(dot + 1);
    const auto digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction)
        || (dot != std::string_view::npos && fraction.empty() && whole.empty()))
        return false;
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    const int precision = column.precision > 0 ? column.precision : 32;
    // The scale is capped at the precision, so precision - scale is never negative for a
    // non-negative scale.
    const int scale = std::min(column.scale, precision);
    return int(whole.size()) <= precision - scale && int(fraction.size()) <= scale;
}

// The decimal as stored: no leading zeros before the point, no trailing zeros after it, no
// point without places and no sign on zero ("-007.50" is "-7.5"). `s` fits a column.
std::string normalDecimal(std::string_view s)
{
    // For example, ".5" becomes "0.5", "-0.00" becomes "0" with no sign, and "12." becomes "12".
    const bool negative = !s.empty() && s[0] == '-';
    if (negative)
        s.remove_prefix(1);
    const auto dot = s.find('.');
    std::string_view whole = s.substr(0, dot), fraction = dot == std::string_view::npos ? "" : s.substr(dot + 1);
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    std::string out = negative && !(whole.empty() && fraction.empty()) ? "-" : "";
    out += whole.empty() ? std::string_view("0") : whole;
    if (!fraction.empty())
        out.append(".").append(fraction);
    return out;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each code point counts
// once. For example, "王a" is 4 bytes and 2 code points.
std::size_t codePoints(const std::string &s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xc0) != 0x80;
    return n;
}

} // namespace

// Turns a client value into what its column stores, throwing RowRefused when it does not fit. Null
// is accepted for every type. Empty text or bytes become NULL for String, WideString, Memo, Bcd,
// Blob and Graphic.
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
        // The length is measured in code-page-950 bytes after the round trip. The emptiness and
        // GUID checks also see the converted text.
        if (column.size > 0 && platform::cp950::byteLength(stored) > std::size_t(column.size))
            throw RowRefused("欄位 " + column.name + " 超過長度 " + std::to_string(column.size));
        if (stored.empty())
            return std::monostate{};
        if (column.guid && !platform::wire::isBracedGuid(stored))
            throw bad();
        return stored;
    }
    case ColumnType::WideString:
    case ColumnType::Memo:
        if (v.kind != InValue::Text)
            throw bad();
        // A WideString's size counts code points, not bytes.
        if (column.type == ColumnType::WideString && column.size > 0 && codePoints(v.text) > std::size_t(column.size))
            throw RowRefused("欄位 " + column.name + " 超過長度 " + std::to_string(column.size));
        // A memo is bounded as the client's editors bound a text, in code-page-950 bytes:
        // whatever reads it later (a printed declaration) never meets an endless one.
        if (column.type == ColumnType::Memo && platform::cp950::byteLength(v.text) > kMemoBytes)
            throw RowRefused("「" + column.name + "」最多 " + std::to_string(kMemoBytes)
                             + " 個位元組（中文字每字佔 2 個），輸入的內容過長，未存入");
        if (v.text.empty())
            return std::monostate{};
        return v.text;
    case ColumnType::Integer:
        if (v.kind == InValue::Int)
            return v.i;
        throw bad();
    case ColumnType::Boolean:
        // A Bool keeps its 0 or 1, and an Int becomes 1 for any nonzero value.
        if (v.kind == InValue::Bool || v.kind == InValue::Int)
            return std::int64_t(v.kind == InValue::Bool ? v.i : v.i != 0);
        throw bad();
    case ColumnType::Float:
        // NaN and infinities are refused, and integers are widened to double.
        if (v.kind == InValue::Real && std::isfinite(v.d))
            return v.d;
        if (v.kind == InValue::Int)
            return double(v.i);
        throw bad();
    case ColumnType::Bcd: {
        if (v.kind == InValue::Text && v.text.empty())
            return std::monostate{};
        // Only Int and Text are accepted. Any other kind becomes "", which fitsDecimal refuses.
        // For example, Int 1200 becomes "1200" and needs precision - scale of at least 4.
        std::string text = v.kind == InValue::Int ? std::to_string(v.i) : v.kind == InValue::Text ? v.text : "";
        if (!fitsDecimal(column, text))
            throw bad();
        return normalDecimal(text);
    }
    case ColumnType::DateTime:
    case ColumnType::TimeStamp:
        // A date is kept exactly as the client sent it.
        if (v.kind == InValue::Text && isCalendarStamp(v.text))
            return v.text;
        throw bad();
    case ColumnType::Blob:
    case ColumnType::Graphic:
        if (v.kind != InValue::Bytes)
            throw bad();
        if (v.bytes.empty())
            return std::monostate{};
        return std::vector<std::uint8_t>(v.bytes.begin(), v.bytes.end());
    }
    // Reached only for a column type that the switch does not name.
    throw bad();
}

// Unlike storedValue, this makes no column checks: every kind maps straight across, and a Bool is
// given as its integer.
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
        return std::vector<std::uint8_t>(v.bytes.begin(), v.bytes.end());
    }
    return std::monostate{};
}

namespace {

const Column *findIn(const std::vector<Column> &columns, std::string_view name)
{
    for (const Column &c : columns) {
        // Compares byte by byte with std::toupper and equal lengths. The first match wins.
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
    // Columns are searched before filters, so a name found in both resolves to the column.
    const Column *c = findIn(set.columns, name);
    return c ? c : findIn(set.filters, name);
}

// Unlike findColumn, this match is exact and case-sensitive. It returns -1 when the name is
// absent.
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
    // Only the second name of each pair is compared.
    for (const auto &[m, n] : *link) {
        if (n == name)
            return true;
    }
    return false;
}

std::string selectList(const TableSet &set, const char *alias, bool contentsLengths)
{
    // The rowid comes first, so column i of the set is result column i + 1.
    std::string sql = std::string(alias) + ".rowid";
    for (const Column &c : set.columns) {
        // When lengths are asked for, a plain Blob or Graphic column yields only its length. A
        // column with its own expression is selected as it is.
        if (contentsLengths && c.expr.empty() && (c.type == ColumnType::Blob || c.type == ColumnType::Graphic))
            sql += ", length(" + columnExpression(c, alias) + ")";
        else
            sql += ", " + columnExpression(c, alias);
    }
    return sql;
}

} // namespace fireserver::providers::detail

namespace fireserver::providers {

bool RowImage::isNull(const std::string &column) const
{
    const auto it = values.find(column);
    // A column absent from the image counts as null.
    return it == values.end() || std::holds_alternative<std::monostate>(it->second);
}

std::string RowImage::text(const std::string &column) const
{
    const auto it = values.find(column);
    // A missing column and a non-text value both give an empty string.
    if (it == values.end())
        return {};
    const auto *t = std::get_if<std::string>(&it->second);
    return t ? *t : std::string();
}

} // namespace fireserver::providers
