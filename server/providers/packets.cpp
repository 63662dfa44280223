// Packets: the open parameters and change logs a client sends, and the column lists, rows
// and apply answers sent back.

#include <algorithm>
#include <limits>
#include <set>

#include "internal.h"
#include "platform/packet/packet.h"

namespace fireserver::providers::detail {

namespace packet = platform::packet;

namespace {

// Levels of arrays and maps in a change log: four per level of nested rows, and the
// [name, value] pairs of the deepest.
constexpr int kMaxPacketDepth = 4 * (packet::kMaxNesting + 2);

// Turns the next value into an InValue, chosen by the kind the reader peeks. A null leaves the
// InValue as it was default-constructed. Unsigned and negative integers are both read through
// integer(). A boolean is kept in `i` as 0 or 1, and storedValue and boundValue read it from
// there.
InValue readIn(Reader &r)
{
    InValue v;
    switch (r.peek()) {
    case Reader::Kind::Null:
        r.null();
        break;
    case Reader::Kind::Text:
        v.kind = InValue::Text;
        v.text = std::string(r.text());
        break;
    case Reader::Kind::Unsigned:
    case Reader::Kind::Negative:
        v.kind = InValue::Int;
        v.i = r.integer();
        break;
    case Reader::Kind::Float:
        v.kind = InValue::Real;
        v.d = r.real();
        break;
    case Reader::Kind::False:
    case Reader::Kind::True:
        v.kind = InValue::Bool;
        v.i = r.boolean();
        break;
    case Reader::Kind::Bytes: {
        v.kind = InValue::Bytes;
        v.bytes = r.bytes();
        break;
    }
    default:
        // Any other kind is refused here, so a value can never be an array or a map.
        r.fail("a value of an unknown kind");
    }
    return v;
}

// A change log is counted as it is read, before what it takes is taken: each row with its id's
// entry below, each named value and nested entry, and each name, text and token longer than
// a string keeps in itself.

// What one row's id takes in the set that finds ids given twice (a tree node and its block).
constexpr std::size_t kIdNode = 48;

// Reads [[name, value], ...]. The pair count is checked against `most` and charged to `holding`
// before the vector reserves, so an oversized count faults before any memory is taken. Each name
// and each text value is then charged as it is read.
Named readNamed(Reader &r, Holding &holding, std::size_t most)
{
    Named out;
    const std::size_t n = r.array();
    if (n > most)
        fault("EInvalidParameter", kTooManyNamed);
    holding.items<Named::value_type>(n);
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Each pair must be an array of exactly two elements.
        if (r.array() != 2)
            r.fail("a named value is not [name, value]");
        std::string name(r.text());
        holding.text(name.size());
        InValue v = readIn(r);
        holding.text(v.text.size());
        out.emplace_back(std::move(name), std::move(v));
    }
    return out;
}

std::vector<Delta> readRows(Reader &r, int depth, std::size_t &count, const DeltaBounds &bounds, Holding &holding)
{
    // The top level is depth 0, so kMaxNesting + 1 levels of rows are accepted.
    if (depth > packet::kMaxNesting)
        r.fail("nested too deeply");
    std::vector<Delta> rows;
    const std::size_t n = r.array();
    // The check is written as a subtraction rather than count + n so it cannot overflow. `count`
    // never exceeds bounds.rows, because every array is checked before its rows are counted.
    if (n > bounds.rows - count)
        fault("EInvalidParameter", "一次上傳的資料列過多");
    holding.items<Delta>(n);
    rows.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        ++count;
        // Each row is charged up front for the entry its id will take later in collectIds' set.
        holding.take(kIdNode);
        Delta d;
        // Keys may come in any order, and a missing key leaves the Delta's default. checked() has
        // already refused a key given twice.
        const std::size_t m = r.map();
        for (std::size_t j = 0; j < m; ++j) {
            const std::string_view key = r.text();
            if (key == "id") {
                const std::int64_t id = r.integer();
                // The id must be a non-negative value that fits in int32, so the cast to int is
                // exact.
                if (id < 0 || id > std::numeric_limits<std::int32_t>::max())
                    r.fail("a change id out of range");
                d.id = int(id);
            } else if (key == "op") {
                const std::string_view op = r.text();
                const auto it = std::find(std::begin(packet::kDeltaOps), std::end(packet::kDeltaOps), op);
                if (it == std::end(packet::kDeltaOps))
                    r.fail("unknown change \"" + std::string(op) + "\"");
                // The op is stored as its index in packet::kDeltaOps, so the Op enumerators must
                // follow that table's order.
                d.op = Op(it - std::begin(packet::kDeltaOps));
            } else if (key == "token") {
                const auto b = r.bytes();
                holding.text(b.size());
                d.token.assign(b.begin(), b.end());
            } else if (key == "key") {
                d.key = readNamed(r, holding, bounds.named);
            } else if (key == "old") {
                d.old = readNamed(r, holding, bounds.named);
            } else if (key == "values") {
                d.values = readNamed(r, holding, bounds.named);
            } else if (key == "nested") {
                // Each entry is [name, rows]. Each recursion goes one level deeper and shares
                // `count` and `holding`.
                const std::size_t k = r.array();
                holding.items<decltype(d.nested)::value_type>(k);
                d.nested.reserve(k);
                for (std::size_t q = 0; q < k; ++q) {
                    if (r.array() != 2)
                        r.fail("a nested entry is not [name, rows]");
                    std::string name(r.text());
                    holding.text(name.size());
                    d.nested.emplace_back(std::move(name), readRows(r, depth + 1, count, bounds, holding));
                }
            } else {
                // Unknown keys are skipped, not refused.
                r.skip();
            }
        }
        rows.push_back(std::move(d));
    }
    return rows;
}

// A packet from a client, checked whole before it is read: its texts are valid UTF-8 and no
// map holds a key twice.
Reader checked(std::span<const std::uint8_t> bytes)
{
    // The first reader walks the whole packet to check its UTF-8 and duplicate keys within
    // kMaxPacketDepth, and expectEnd refuses trailing bytes. That walk consumes the reader, so a
    // fresh Reader over the same bytes is returned for the real read.
    Reader r(bytes, packet::kMalformed);
    platform::wire::cbor::check(r, {true, kMaxPacketDepth});
    r.expectEnd();
    return Reader(bytes, packet::kMalformed);
}

// These are the types whose values writeColumn reads back as SQLite text. Bcd, DateTime and
// TimeStamp are included because storedValue keeps them as strings.
bool isTextStored(ColumnType t)
{
    switch (t) {
    case ColumnType::String:
    case ColumnType::WideString:
    case ColumnType::Memo:
    case ColumnType::Bcd:
    case ColumnType::DateTime:
    case ColumnType::TimeStamp:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace {

// Answers name rows by their ids: two rows of one id could not be told apart.
void collectIds(const std::vector<Delta> &rows, std::set<int> &ids)
{
    // Walks every level depth-first into one set, so an id repeated anywhere in the tree faults,
    // even when the two rows sit at different levels.
    for (const Delta &d : rows) {
        if (!ids.insert(d.id).second)
            fault("EInvalidParameter", "異動記錄的編號 " + std::to_string(d.id) + " 重複");
        for (const auto &[name, nested] : d.nested)
            collectIds(nested, ids);
    }
}

} // namespace

void Holding::take(std::size_t n)
{
    // Written as a subtraction so used_ + n cannot overflow.
    if (n > kMost - used_)
        tooLarge();
    used_ += n;
    if (used_ <= own_ + held_)
        return;
    // Asks for the shortfall or 1 MiB, whichever is larger. For example, with nothing held,
    // take(100) asks hold_ for 1048576 bytes, and later takes within that amount make no further
    // request.
    const std::size_t more = std::max<std::size_t>(used_ - own_ - held_, 1 << 20);
    // A missing hold_ callback, or one that refuses, faults. By then used_ already includes `n`.
    if (!hold_ || !hold_(more))
        tooLarge();
    held_ += more;
}

void Holding::tooLarge()
{
    fault("EInvalidParameter", kApplyTooLarge);
}

// The order matters: the whole-packet check, the rows, the end check, and only then the
// duplicate-id walk over the finished tree. All charges land on the caller's `holding`.
std::vector<Delta> readDelta(std::span<const std::uint8_t> bytes, const DeltaBounds &bounds, Holding &holding)
{
    Reader r = checked(bytes);
    std::size_t count = 0;
    std::vector<Delta> delta = readRows(r, 0, count, bounds, holding);
    r.expectEnd();
    std::set<int> ids;
    collectIds(delta, ids);
    return delta;
}

// Reads up to 256 parameters, each [name, type, value]. None of it is charged to a Holding, and
// the type is kept as its raw text.
std::vector<OpenParam> readParams(std::span<const std::uint8_t> bytes)
{
    Reader r = checked(bytes);
    std::vector<OpenParam> out;
    const std::size_t n = r.array();
    if (n > 256)
        fault("EInvalidParameter", "參數過多");
    for (std::size_t i = 0; i < n; ++i) {
        if (r.array() != 3)
            r.fail("a parameter is not [name, type, value]");
        OpenParam p;
        p.name = std::string(r.text());
        p.type = std::string(r.text());
        p.value = readIn(r);
        out.push_back(std::move(p));
    }
    r.expectEnd();
    return out;
}

std::string_view typeName(ColumnType t)
{
    // Indexes kColumnTypes by the enum's value, so the enum and the table must share one order.
    return packet::kColumnTypes[int(t)];
}

void writeColumns(Writer &w, const TableSet &set)
{
    // The array length counts the plain columns first and then the nested sets, matching the order
    // of the two loops below.
    w.array(set.columns.size() + set.nested.size());
    for (const Column &c : set.columns) {
        w.map(5);
        w.text("name");
        w.text(c.name);
        w.text("type");
        w.text(typeName(c.type));
        w.text("size");
        w.integer(c.size);
        w.text("precision");
        w.integer(c.precision);
        w.text("scale");
        w.integer(c.scale);
    }
    for (const NestedSet &n : set.nested) {
        w.map(4);
        w.text("name");
        w.text(n.name);
        w.text("type");
        // A nested set is typed with the last entry of kColumnTypes and carries its own columns
        // recursively.
        w.text(packet::kColumnTypes[std::size(packet::kColumnTypes) - 1]);
        w.text("columns");
        writeColumns(w, n.set);
        w.text("link");
        w.array(n.link.size());
        for (const auto &[m, d] : n.link) {
            w.array(2);
            w.text(m);
            w.text(d);
        }
    }
}

void writeColumn(Writer &w, const Statement &stmt, int i, ColumnType type)
{
    sqlite3_stmt *s = stmt.handle();
    // A SQL NULL is written as null whatever the column's type.
    if (sqlite3_column_type(s, i) == SQLITE_NULL) {
        w.null();
        return;
    }
    if (isTextStored(type)) {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
        // sqlite3_column_bytes is called after sqlite3_column_text, so it gives the length of the
        // UTF-8 text just fetched.
        w.text(std::string_view(p, std::size_t(sqlite3_column_bytes(s, i))));
        return;
    }
    switch (type) {
    case ColumnType::Integer:
        w.integer(sqlite3_column_int64(s, i));
        break;
    case ColumnType::Boolean:
        // Booleans are stored as integers, and any nonzero value is true.
        w.boolean(sqlite3_column_int64(s, i) != 0);
        break;
    case ColumnType::Float:
        w.real(sqlite3_column_double(s, i));
        break;
    default: {
        // Blob, Graphic and any type not handled above are read as a blob.
        const auto *p = static_cast<const std::uint8_t *>(sqlite3_column_blob(s, i));
        w.bytes(std::span(p, std::size_t(sqlite3_column_bytes(s, i))));
    }
    }
}

std::vector<std::uint8_t> applyAnswer(bool committed, std::vector<Refusal> &refusals,
                                      const std::vector<std::pair<int, std::int64_t>> &tokens)
{
    Writer w;
    // The answer has four keys, and errorCount always equals the length of the errors array.
    w.map(4);
    w.text("committed");
    w.boolean(committed);
    w.text("errorCount");
    w.integer(std::int64_t(refusals.size()));
    w.text("errors");
    w.array(refusals.size());
    for (Refusal &r : refusals) {
        w.map(3);
        w.text("id");
        w.integer(r.id);
        w.text("message");
        w.text(r.message);
        w.text("current");
        // `current` is spliced in as an already encoded value. Appending no bytes would leave the
        // key without a value, so an empty value is written as null.
        if (r.current && !r.current->bytes().empty())
            w.append(*r.current);
        else
            w.null();
    }
    w.text("tokens");
    w.array(tokens.size());
    for (const auto &[id, rowid] : tokens) {
        w.array(2);
        w.integer(id);
        // The rowid is sent as decimal digits inside a byte string, so rowid 42 becomes the bytes
        // "42".
        w.bytes(std::to_string(rowid));
    }
    return w.take();
}

} // namespace fireserver::providers::detail
