#include "fireserver/providers/module.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <variant>

#include "fireserver/providers/condition.h"
#include "fireserver/server.h"
#include "platform/wire/cbor.h"
#include "platform/remote/packet.h"
#include "platform/text/cp950.h"

namespace fireserver::providers {

using platform::wire::cbor::Reader;
using platform::wire::cbor::Writer;
namespace packet = platform::packet;

namespace {

constexpr const char *kLibrary = "DataModules";

struct Blob
{
    std::vector<std::uint8_t> bytes;
};
// A value as bound to SQLite.
using Val = std::variant<std::monostate, std::string, std::int64_t, double, Blob>;

// A value as the client sent it, before it is checked against its column.
struct InValue
{
    enum Kind { Null, Text, Int, Real, Bool, Bytes } kind = Null;
    std::string text;
    std::int64_t i = 0;
    double d = 0;
    std::vector<std::uint8_t> bytes;
};
using Named = std::vector<std::pair<std::string, InValue>>;

enum class Op { None, Insert, Update, Delete };

struct Delta
{
    int id = 0;
    Op op = Op::None;
    std::string token;
    Named key, old, values;
    std::vector<std::pair<std::string, std::vector<Delta>>> nested;
};

// A refused row: the message and, when the row exists, its current values.
struct Refusal
{
    int id = 0;
    std::string message;
    std::optional<Writer> current;
};

class RowRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fault(const char *cls, const std::string &message)
{
    throw ServiceFault(cls, kLibrary, message);
}

// ------------------------------------------------------------------ SQLite

class Stmt
{
public:
    Stmt(sqlite3 *db, const std::string &sql) : db_(db)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &s_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("cannot prepare: ") + sqlite3_errmsg(db) + " in " + sql);
    }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    void bind(int i, const Val &v)
    {
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::monostate>(v))
            rc = sqlite3_bind_null(s_, i);
        else if (auto t = std::get_if<std::string>(&v))
            rc = sqlite3_bind_text(s_, i, t->data(), int(t->size()), SQLITE_TRANSIENT);
        else if (auto n = std::get_if<std::int64_t>(&v))
            rc = sqlite3_bind_int64(s_, i, *n);
        else if (auto d = std::get_if<double>(&v))
            rc = sqlite3_bind_double(s_, i, *d);
        else if (auto b = std::get_if<Blob>(&v))
            rc = sqlite3_bind_blob64(s_, i, b->bytes.empty() ? "" : static_cast<const void *>(b->bytes.data()),
                                     b->bytes.size(), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK)
            throw std::runtime_error(std::string("cannot bind: ") + sqlite3_errmsg(db_));
    }
    void bindAll(const std::vector<Val> &values)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            bind(int(i + 1), values[i]);
    }
    bool step()
    {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw RowRefused(sqlite3_errmsg(db_));
    }
    sqlite3_stmt *get() const { return s_; }

private:
    sqlite3 *db_;
    sqlite3_stmt *s_ = nullptr;
};

std::string_view typeName(ColumnType t)
{
    return packet::kColumnTypes[int(t)];
}

bool isTextStored(ColumnType t)
{
    switch (t) {
    case ColumnType::String:
    case ColumnType::WideString:
    case ColumnType::Memo:
    case ColumnType::Bcd:
    case ColumnType::DateTime:
    case ColumnType::TimeStamp: return true;
    default: return false;
    }
}

// Writes column `i` of the statement's row as the packet value of `type`.
void writeColumn(Writer &w, sqlite3_stmt *s, int i, ColumnType type)
{
    if (sqlite3_column_type(s, i) == SQLITE_NULL) {
        w.null();
        return;
    }
    if (isTextStored(type)) {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
        w.text(std::string_view(p, std::size_t(sqlite3_column_bytes(s, i))));
        return;
    }
    switch (type) {
    case ColumnType::Integer: w.integer(sqlite3_column_int64(s, i)); break;
    case ColumnType::Boolean: w.boolean(sqlite3_column_int64(s, i) != 0); break;
    case ColumnType::Float: w.real(sqlite3_column_double(s, i)); break;
    default: {
        const auto *p = static_cast<const std::uint8_t *>(sqlite3_column_blob(s, i));
        w.bytes(std::span(p, std::size_t(sqlite3_column_bytes(s, i))));
    }
    }
}

const Column *findColumn(const TableSet &set, std::string_view name)
{
    for (const Column &c : set.columns) {
        if (c.name.size() == name.size()
            && std::equal(c.name.begin(), c.name.end(), name.begin(),
                          [](char a, char b) { return std::toupper((unsigned char)a) == std::toupper((unsigned char)b); }))
            return &c;
    }
    return nullptr;
}

std::string selectList(const TableSet &set, const char *alias)
{
    std::string sql = std::string(alias) + ".rowid";
    for (const Column &c : set.columns)
        sql += ", " + columnExpression(c, alias);
    return sql;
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

// ------------------------------------------------------------------ values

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

// The client's value as stored in `column`; RowRefused when it does not fit.
Val storedValue(const Column &column, const InValue &v)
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
        return Blob{v.bytes};
    }
    throw bad();
}

// ------------------------------------------------------------------ packets in

InValue readIn(Reader &r)
{
    InValue v;
    switch (r.peek()) {
    case Reader::Kind::Null: r.null(); break;
    case Reader::Kind::Text: v.kind = InValue::Text; v.text = std::string(r.text()); break;
    case Reader::Kind::Unsigned:
    case Reader::Kind::Negative: v.kind = InValue::Int; v.i = r.integer(); break;
    case Reader::Kind::Float: v.kind = InValue::Real; v.d = r.real(); break;
    case Reader::Kind::False:
    case Reader::Kind::True: v.kind = InValue::Bool; v.i = r.boolean(); break;
    case Reader::Kind::Bytes: {
        v.kind = InValue::Bytes;
        const auto b = r.bytes();
        v.bytes.assign(b.begin(), b.end());
        break;
    }
    default: r.fail("a value of an unknown kind");
    }
    return v;
}

Named readNamed(Reader &r)
{
    Named out;
    const std::size_t n = r.array();
    for (std::size_t i = 0; i < n; ++i) {
        if (r.array() != 2)
            r.fail("a named value is not [name, value]");
        std::string name(r.text());
        out.emplace_back(std::move(name), readIn(r));
    }
    return out;
}

std::vector<Delta> readDelta(Reader &r, int depth, std::size_t &count, std::size_t limit)
{
    if (depth > packet::kMaxNesting)
        r.fail("nested too deeply");
    std::vector<Delta> rows;
    const std::size_t n = r.array();
    for (std::size_t i = 0; i < n; ++i) {
        if (++count > limit)
            fault("EInvalidParameter", "一次上傳的資料列過多");
        Delta d;
        const std::size_t m = r.map();
        for (std::size_t j = 0; j < m; ++j) {
            const std::string_view key = r.text();
            if (key == "id") {
                d.id = int(r.integer());
            } else if (key == "op") {
                const std::string_view op = r.text();
                const auto it = std::find(std::begin(packet::kDeltaOps), std::end(packet::kDeltaOps), op);
                if (it == std::end(packet::kDeltaOps))
                    r.fail("unknown change \"" + std::string(op) + "\"");
                d.op = Op(it - std::begin(packet::kDeltaOps));
            } else if (key == "token") {
                const auto b = r.bytes();
                d.token.assign(b.begin(), b.end());
            } else if (key == "key") {
                d.key = readNamed(r);
            } else if (key == "old") {
                d.old = readNamed(r);
            } else if (key == "values") {
                d.values = readNamed(r);
            } else if (key == "nested") {
                const std::size_t k = r.array();
                for (std::size_t q = 0; q < k; ++q) {
                    if (r.array() != 2)
                        r.fail("a nested entry is not [name, rows]");
                    std::string name(r.text());
                    d.nested.emplace_back(std::move(name), readDelta(r, depth + 1, count, limit));
                }
            } else {
                r.skip();
            }
        }
        rows.push_back(std::move(d));
    }
    return rows;
}

struct OpenParam
{
    std::string name;
    std::string type;
    InValue value;
};

std::vector<OpenParam> readParams(std::span<const std::uint8_t> bytes)
{
    Reader r(bytes, packet::kMalformed);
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

} // namespace

// ------------------------------------------------------------------ the module

struct DataModule::State
{
    Server &server;
    std::string name;
    Limits limits;
    std::map<std::string, Provider> providers;

    const Provider &provider(const std::string &providerName) const
    {
        const auto it = providers.find(providerName);
        if (it == providers.end())
            fault(kUnknownProviderClass, "未知的資料提供者: " + name + "." + providerName);
        return it->second;
    }

    std::vector<std::uint8_t> open(const std::string &user, const Provider &p, std::span<const std::uint8_t> bytes) const;
    std::vector<std::uint8_t> apply(const std::string &user, const Provider &p, int maxErrors,
                                    std::span<const std::uint8_t> bytes) const;
};

namespace {

void writeColumns(Writer &w, const TableSet &set)
{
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

int columnIndex(const TableSet &set, const std::string &name)
{
    for (std::size_t i = 0; i < set.columns.size(); ++i) {
        if (set.columns[i].name == name)
            return int(i);
    }
    return -1;
}

// Rows of one nested set for the master row the statement `master` stands on.
void writeNestedRows(sqlite3 *db, Writer &w, const NestedSet &n, const TableSet &masterSet, sqlite3_stmt *master,
                     std::map<const NestedSet *, std::unique_ptr<Stmt>> &cache);

void writeRows(sqlite3 *db, Writer &rows, std::size_t &count, Stmt &stmt, const TableSet &set,
               std::map<const NestedSet *, std::unique_ptr<Stmt>> &cache)
{
    sqlite3_stmt *s = stmt.get();
    const std::size_t width = set.columns.size() + set.nested.size() + 1;
    while (stmt.step()) {
        ++count;
        rows.array(width);
        const auto *token = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
        rows.bytes(std::string_view(token, std::size_t(sqlite3_column_bytes(s, 0))));
        for (std::size_t i = 0; i < set.columns.size(); ++i)
            writeColumn(rows, s, int(i + 1), set.columns[i].type);
        for (const NestedSet &n : set.nested)
            writeNestedRows(db, rows, n, set, s, cache);
    }
}

void writeNestedRows(sqlite3 *db, Writer &w, const NestedSet &n, const TableSet &masterSet, sqlite3_stmt *master,
                     std::map<const NestedSet *, std::unique_ptr<Stmt>> &cache)
{
    auto &stmt = cache[&n];
    if (!stmt) {
        std::string sql = "SELECT " + selectList(n.set, "N") + " FROM " + n.set.table + " N " + n.set.joins + " WHERE ";
        for (std::size_t i = 0; i < n.link.size(); ++i)
            sql += (i ? " AND N." : "N.") + n.link[i].second + " = ?";
        if (!n.set.orderBy.empty())
            sql += " ORDER BY " + n.set.orderBy;
        else
            sql += " ORDER BY N.rowid";
        stmt = std::make_unique<Stmt>(db, sql);
    }
    sqlite3_reset(stmt->get());
    for (std::size_t i = 0; i < n.link.size(); ++i) {
        const int column = columnIndex(masterSet, n.link[i].first);
        sqlite3_bind_value(stmt->get(), int(i + 1), sqlite3_column_value(master, column + 1));
    }
    Writer rows;
    std::size_t count = 0;
    // Nested statements of deeper levels are cached by their own set, so reusing this one
    // inside the loop cannot happen.
    writeRows(db, rows, count, *stmt, n.set, cache);
    w.array(count);
    w.append(rows);
}

Val paramValue(const OpenParam &p)
{
    switch (p.value.kind) {
    case InValue::Null: return std::monostate{};
    case InValue::Text: return p.value.text;
    case InValue::Int: return p.value.i;
    case InValue::Real: return p.value.d;
    case InValue::Bool: return p.value.i;
    case InValue::Bytes: return Blob{p.value.bytes};
    }
    return std::monostate{};
}

Val toVal(const SqlValue &v)
{
    return std::visit([](const auto &x) -> Val { return x; }, v);
}

} // namespace

std::vector<std::uint8_t> DataModule::State::open(const std::string &user, const Provider &p,
                                                  std::span<const std::uint8_t> bytes) const
{
    std::vector<OpenParam> params;
    try {
        params = readParams(bytes);
    } catch (const platform::wire::DecodeError &e) {
        fault("EInvalidParameter", e.what());
    }

    const TableSet &set = p.root;
    std::vector<std::string> where;
    std::vector<Val> binds;
    if (!set.ownerColumn.empty()) {
        where.push_back("M." + set.ownerColumn + " = ?");
        binds.push_back(user);
    }
    int fragments = 0;
    for (const OpenParam &param : params) {
        if (param.name.empty()) {
            if (!p.conditions)
                fault(kConditionRejectedClass, "查詢條件不正確: " + p.name + " 不接受查詢條件");
            if (param.value.kind != InValue::Text)
                fault(kConditionRejectedClass, "查詢條件不正確: 條件須為文字");
            if (++fragments > limits.fragments)
                fault(kConditionRejectedClass, "查詢條件不正確: 條件過多");
            try {
                const CompiledCondition c = compileCondition(
                    param.value.text,
                    [&set](std::string_view name) -> const Column * {
                        const Column *c = findColumn(set, name);
                        return c && c->condition ? c : nullptr;
                    },
                    limits);
                where.push_back("(" + c.sql + ")");
                for (const SqlValue &v : c.binds)
                    binds.push_back(toVal(v));
            } catch (const ConditionError &e) {
                fault(kConditionRejectedClass, e.what());
            }
            continue;
        }
        const auto declared = std::find_if(p.params.begin(), p.params.end(),
                                           [&](const NamedParam &np) { return np.name == param.name; });
        if (declared == p.params.end())
            fault("EInvalidParameter", "未知的參數 " + param.name + " (" + p.name + ")");
        const Column *column = findColumn(set, declared->column);
        where.push_back(columnExpression(*column, "M") + " = ?");
        binds.push_back(paramValue(param));
    }
    if (p.conditions && fragments == 0)
        where.push_back("1 = 0");

    std::string sql = "SELECT " + selectList(set, "M") + " FROM " + set.table + " M " + set.joins;
    for (std::size_t i = 0; i < where.size(); ++i)
        sql += (i ? " AND " : " WHERE ") + where[i];
    sql += " ORDER BY " + (set.orderBy.empty() ? std::string("M.rowid") : set.orderBy);

    Writer w;
    w.map(2);
    w.text("columns");
    writeColumns(w, set);
    w.text("rows");
    w.reserve(1 << 16);
    const std::size_t head = w.arrayOfUnknownCount();
    std::size_t count = 0;
    {
        const auto db = server.database().lock();
        Stmt stmt(db.handle(), sql);
        stmt.bindAll(binds);
        std::map<const NestedSet *, std::unique_ptr<Stmt>> cache;
        try {
            writeRows(db.handle(), w, count, stmt, set, cache);
        } catch (const RowRefused &e) {
            throw std::runtime_error(e.what());
        }
    }
    w.setCount(head, count);
    return w.take();
}

namespace {

// One apply: the change log written row by row inside the caller's transaction.
class Applier
{
public:
    Applier(sqlite3 *db, const std::string &user, int maxErrors, const TableSet &root)
        : db_(db), user_(user), maxErrors_(maxErrors), root_(&root)
    {
    }

    std::vector<Refusal> refusals;
    std::vector<std::pair<int, std::int64_t>> tokens;
    bool overLimit() const { return maxErrors_ >= 0 && int(refusals.size()) > maxErrors_; }

    // `masterLink`: for nested rows, the nested link columns with the master's values.
    void row(const TableSet &set, const Delta &d, const std::vector<std::pair<std::string, Val>> *masterLink,
             const std::vector<std::pair<std::string, std::string>> *link)
    {
        if (overLimit())
            return;
        std::int64_t rowid = 0;
        try {
            if (d.op == Op::Delete) {
                rowid = locate(set, d, masterLink);
                nested(set, d, rowid, true);
                if (!set.remove)
                    throw RowRefused("不允許刪除此資料");
                Stmt del(db_, "DELETE FROM " + set.table + " WHERE rowid = ?");
                del.bind(1, rowid);
                del.step();
                return;
            }
            if (d.op == Op::Insert)
                rowid = insert(set, d, masterLink, link);
            else
                rowid = locate(set, d, masterLink);
            if (d.op == Op::Update)
                update(set, d, rowid, link);
        } catch (const RowRefused &e) {
            refuse(set, d, e.what(), rowid ? rowid : locatedRow(e));
            refuseNested(d, "主檔資料未能寫入");
            return;
        }
        nested(set, d, rowid, false);
    }

private:
    void refuse(const TableSet &set, const Delta &d, const std::string &message, std::int64_t rowid)
    {
        Refusal r;
        r.id = d.id;
        r.message = message;
        if (rowid == 0 && d.op == Op::Insert)
            rowid = findByKey(set, d.values);
        if (rowid != 0)
            r.current = current(set, rowid);
        refusals.push_back(std::move(r));
    }

    void refuseNested(const Delta &d, const std::string &message)
    {
        for (const auto &[name, rows] : d.nested) {
            for (const Delta &n : rows) {
                if (overLimit())
                    return;
                refusals.push_back({n.id, message, std::nullopt});
                refuseNested(n, message);
            }
        }
    }

    void nested(const TableSet &set, const Delta &d, std::int64_t rowid, bool deletesOnly)
    {
        for (const auto &[name, rows] : d.nested) {
            const auto it = std::find_if(set.nested.begin(), set.nested.end(),
                                         [&](const NestedSet &n) { return n.name == name; });
            if (it == set.nested.end()) {
                for (const Delta &n : rows)
                    refusals.push_back({n.id, "未知的明細 " + name, std::nullopt});
                continue;
            }
            // The master's own values of the link columns, as stored now.
            std::vector<std::pair<std::string, Val>> masterLink;
            {
                std::string sql = "SELECT ";
                for (std::size_t i = 0; i < it->link.size(); ++i)
                    sql += (i ? ", " : "") + it->link[i].first;
                Stmt s(db_, sql + " FROM " + set.table + " WHERE rowid = ?");
                s.bind(1, rowid);
                if (!s.step())
                    throw RowRefused(kChangedByOtherUser);
                for (std::size_t i = 0; i < it->link.size(); ++i)
                    masterLink.emplace_back(it->link[i].second, columnVal(s.get(), int(i)));
            }
            for (const Delta &n : rows) {
                if (deletesOnly && n.op != Op::Delete) {
                    refusals.push_back({n.id, "主檔資料已刪除", std::nullopt});
                    continue;
                }
                row(it->set, n, &masterLink, &it->link);
            }
        }
        if (!deletesOnly)
            return;
        // The nested rows left under a deleted master go with it.
        for (const NestedSet &n : set.nested) {
            std::string sql = "DELETE FROM " + n.set.table + " WHERE ";
            std::vector<Val> binds;
            Stmt s(db_, "SELECT * FROM " + set.table + " WHERE rowid = ?");
            s.bind(1, rowid);
            if (!s.step())
                continue;
            for (std::size_t i = 0; i < n.link.size(); ++i) {
                sql += (i ? " AND " : "") + n.link[i].second + " = ?";
                const int col = columnOf(s.get(), n.link[i].first);
                binds.push_back(col >= 0 ? columnVal(s.get(), col) : Val{});
            }
            Stmt del(db_, sql);
            del.bindAll(binds);
            del.step();
        }
    }

    static int columnOf(sqlite3_stmt *s, const std::string &name)
    {
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            if (name == sqlite3_column_name(s, i))
                return i;
        }
        return -1;
    }

    static Val columnVal(sqlite3_stmt *s, int i)
    {
        switch (sqlite3_column_type(s, i)) {
        case SQLITE_INTEGER: return std::int64_t(sqlite3_column_int64(s, i));
        case SQLITE_FLOAT: return sqlite3_column_double(s, i);
        case SQLITE_TEXT:
            return std::string(reinterpret_cast<const char *>(sqlite3_column_text(s, i)),
                               std::size_t(sqlite3_column_bytes(s, i)));
        case SQLITE_BLOB: {
            const auto *p = static_cast<const std::uint8_t *>(sqlite3_column_blob(s, i));
            return Blob{std::vector<std::uint8_t>(p, p + sqlite3_column_bytes(s, i))};
        }
        default: return std::monostate{};
        }
    }

    // Null-safe equality of a column and a bound value. Decimals are kept as text, so
    // "12.50" and "12.5" must compare as the numbers they are.
    static std::string sameValue(const Column &c)
    {
        if (c.type == ColumnType::Bcd)
            return "CAST(" + c.name + " AS NUMERIC) IS CAST(? AS NUMERIC)";
        return c.name + " IS ?";
    }

    // A column of the set's own table that the client names in a key or where-list.
    static const Column *tableColumn(const TableSet &set, const std::string &name)
    {
        const Column *c = findColumn(set, name);
        if (!c)
            throw RowRefused("未知的欄位 " + name);
        return c->expr.empty() ? c : nullptr;
    }

    void scope(const TableSet &set, const std::vector<std::pair<std::string, Val>> *masterLink, std::string &sql,
               std::vector<Val> &binds) const
    {
        if (!set.ownerColumn.empty()) {
            sql += " AND " + set.ownerColumn + " = ?";
            binds.push_back(user_);
        }
        if (masterLink) {
            for (const auto &[column, value] : *masterLink) {
                sql += " AND " + column + " IS ?";
                binds.push_back(value);
            }
        }
    }

    // The one row a change names: by its token and key, inside the user's rows (and the
    // master's nested rows); then its where-originals must still hold.
    std::int64_t locate(const TableSet &set, const Delta &d, const std::vector<std::pair<std::string, Val>> *masterLink)
    {
        std::string sql = "SELECT rowid FROM " + set.table + " WHERE 1 = 1";
        std::vector<Val> binds;
        if (!d.token.empty()) {
            std::int64_t token = 0;
            try {
                std::size_t used = 0;
                token = std::stoll(d.token, &used);
                if (used != d.token.size())
                    throw std::invalid_argument("token");
            } catch (const std::exception &) {
                throw RowRefused("資料列識別碼不正確");
            }
            sql += " AND rowid = ?";
            binds.push_back(token);
        }
        bool keyed = !d.token.empty();
        for (const auto &[name, value] : d.key) {
            if (const Column *c = tableColumn(set, name)) {
                sql += " AND " + sameValue(*c);
                binds.push_back(storedValue(*c, value));
                keyed = true;
            }
        }
        if (!keyed)
            throw RowRefused("無法識別要修改的資料列");
        scope(set, masterLink, sql, binds);
        std::int64_t rowid = 0;
        {
            Stmt s(db_, sql + " LIMIT 2");
            s.bindAll(binds);
            if (!s.step())
                throw RowRefused(kChangedByOtherUser);
            rowid = sqlite3_column_int64(s.get(), 0);
            if (s.step())
                throw RowRefused("要修改的資料列不只一筆");
        }
        if (!d.old.empty()) {
            std::string check = "SELECT 1 FROM " + set.table + " WHERE rowid = ?";
            std::vector<Val> olds{rowid};
            for (const auto &[name, value] : d.old) {
                if (const Column *c = tableColumn(set, name)) {
                    check += " AND " + sameValue(*c);
                    olds.push_back(storedValue(*c, value));
                }
            }
            Stmt s(db_, check);
            s.bindAll(olds);
            if (!s.step())
                throw Located(rowid);
        }
        return rowid;
    }

    // Thrown by locate when the row exists but another user changed it: refused with its
    // current values.
    struct Located : RowRefused
    {
        explicit Located(std::int64_t id) : RowRefused(kChangedByOtherUser), rowid(id) {}
        std::int64_t rowid;
    };

    std::int64_t insert(const TableSet &set, const Delta &d, const std::vector<std::pair<std::string, Val>> *masterLink,
                        const std::vector<std::pair<std::string, std::string>> *link)
    {
        if (!set.insert)
            throw RowRefused("不允許新增此資料");
        std::vector<std::string> names;
        std::vector<Val> values;
        for (const auto &[name, value] : d.values) {
            const Column *c = findColumn(set, name);
            if (!c || !c->expr.empty() || !c->writable || c->name == set.ownerColumn || isLinkColumn(link, c->name))
                continue;
            names.push_back(c->name);
            values.push_back(storedValue(*c, value));
        }
        if (masterLink) {
            for (const auto &[column, value] : *masterLink) {
                names.push_back(column);
                values.push_back(value);
            }
        }
        if (!set.ownerColumn.empty()) {
            names.push_back(set.ownerColumn);
            values.push_back(user_);
        }
        std::string sql = "INSERT INTO " + set.table + " (";
        std::string marks;
        for (std::size_t i = 0; i < names.size(); ++i) {
            sql += (i ? ", " : "") + names[i];
            marks += i ? ", ?" : "?";
        }
        if (names.empty())
            sql = "INSERT INTO " + set.table + " DEFAULT VALUES";
        else
            sql += ") VALUES (" + marks + ")";
        Stmt s(db_, sql);
        s.bindAll(values);
        s.step();
        const std::int64_t rowid = sqlite3_last_insert_rowid(db_);
        tokens.emplace_back(d.id, rowid);
        return rowid;
    }

    void update(const TableSet &set, const Delta &d, std::int64_t rowid,
                const std::vector<std::pair<std::string, std::string>> *link)
    {
        if (!set.update)
            throw RowRefused("不允許修改此資料");
        std::string sql;
        std::vector<Val> values;
        for (const auto &[name, value] : d.values) {
            const Column *c = findColumn(set, name);
            if (!c || !c->expr.empty() || !c->writable || c->name == set.ownerColumn || isLinkColumn(link, c->name))
                continue;
            sql += (sql.empty() ? "" : ", ") + c->name + " = ?";
            values.push_back(storedValue(*c, value));
        }
        if (sql.empty())
            return;
        values.push_back(rowid);
        Stmt s(db_, "UPDATE " + set.table + " SET " + sql + " WHERE rowid = ?");
        s.bindAll(values);
        s.step();
    }

    std::int64_t findByKey(const TableSet &set, const Named &values)
    {
        if (set.key.empty())
            return 0;
        std::string sql = "SELECT rowid FROM " + set.table + " WHERE 1 = 1";
        std::vector<Val> binds;
        try {
            for (const std::string &k : set.key) {
                const auto it = std::find_if(values.begin(), values.end(), [&](const auto &nv) { return nv.first == k; });
                if (it == values.end())
                    return 0;
                sql += " AND " + k + " = ?";
                binds.push_back(storedValue(*findColumn(set, k), it->second));
            }
            if (!set.ownerColumn.empty()) {
                sql += " AND " + set.ownerColumn + " = ?";
                binds.push_back(user_);
            }
            Stmt s(db_, sql);
            s.bindAll(binds);
            return s.step() ? sqlite3_column_int64(s.get(), 0) : 0;
        } catch (const std::exception &) {
            return 0;
        }
    }

    Writer current(const TableSet &set, std::int64_t rowid)
    {
        Writer w;
        const char *alias = &set == root_ ? "M" : "N";
        Stmt s(db_, "SELECT " + selectList(set, alias) + " FROM " + set.table + " " + alias + " " + set.joins + " WHERE "
                        + alias + ".rowid = ?");
        s.bind(1, rowid);
        if (!s.step())
            return w;
        w.array(set.columns.size());
        for (std::size_t i = 0; i < set.columns.size(); ++i) {
            w.array(3);
            w.text(set.columns[i].name);
            w.text(typeName(set.columns[i].type));
            writeColumn(w, s.get(), int(i + 1), set.columns[i].type);
        }
        return w;
    }

public:
    static std::int64_t locatedRow(const RowRefused &e)
    {
        const auto *l = dynamic_cast<const Located *>(&e);
        return l ? l->rowid : 0;
    }

private:
    sqlite3 *db_;
    const std::string &user_;
    int maxErrors_;
    const TableSet *root_;
};

} // namespace

std::vector<std::uint8_t> DataModule::State::apply(const std::string &user, const Provider &p, int maxErrors,
                                                   std::span<const std::uint8_t> bytes) const
{
    std::vector<Delta> delta;
    try {
        Reader r(bytes, packet::kMalformed);
        std::size_t count = 0;
        delta = readDelta(r, 0, count, limits.deltaRows);
        r.expectEnd();
    } catch (const platform::wire::DecodeError &e) {
        fault("EInvalidParameter", e.what());
    }

    std::vector<Refusal> refusals;
    std::vector<std::pair<int, std::int64_t>> tokens;
    bool committed = false;
    {
        const auto db = server.database().lock();
        db.exec("BEGIN IMMEDIATE");
        try {
            Applier applier(db.handle(), user, maxErrors, p.root);
            for (const Delta &d : delta)
                applier.row(p.root, d, nullptr, nullptr);
            committed = !applier.overLimit();
            refusals = std::move(applier.refusals);
            if (committed)
                tokens = std::move(applier.tokens);
        } catch (...) {
            db.exec("ROLLBACK");
            throw;
        }
        db.exec(committed ? "COMMIT" : "ROLLBACK");
    }

    Writer w;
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
        w.bytes(std::to_string(rowid));
    }
    return w.take();
}

DataModule::DataModule(Server &server, std::string name, Limits limits)
    : state_(std::make_shared<State>(State{server, std::move(name), limits, {}}))
{
    using platform::wire::Type;
    auto state = state_;
    const auto providerName = [](Call &call) {
        return call.param(packet::kProviderParam, Type::Unicode).unicodeText();
    };
    server.registry().add(Endpoint::Business, kLibrary, state->name, std::string(packet::kOpenOperation),
                          Access::Session, [state, providerName](Call &call) {
                              const Provider &p = state->provider(providerName(call));
                              const auto &params = call.param(packet::kParamsParam, Type::Binary).binaryBytes();
                              platform::wire::Params out;
                              out.push_back({std::string(packet::kResult),
                                             platform::wire::Value::binary(state->open(call.session->userId, p, params))});
                              return out;
                          });
    server.registry().add(Endpoint::Business, kLibrary, state->name, std::string(packet::kApplyOperation),
                          Access::Session, [state, providerName](Call &call) {
                              const Provider &p = state->provider(providerName(call));
                              const int maxErrors = call.param(packet::kMaxErrorsParam, Type::Integer).integerValue();
                              const auto &delta = call.param(packet::kDeltaParam, Type::Binary).binaryBytes();
                              platform::wire::Params out;
                              out.push_back(
                                  {std::string(packet::kResult),
                                   platform::wire::Value::binary(state->apply(call.session->userId, p, maxErrors, delta))});
                              return out;
                          });
}

DataModule::~DataModule() = default;

const std::string &DataModule::name() const
{
    return state_->name;
}

namespace {

void check(const TableSet &set, const std::string &where)
{
    const auto need = [&](const std::string &column, const char *what) {
        const Column *c = findColumn(set, column);
        if (!c || !c->expr.empty())
            throw std::invalid_argument(where + ": " + what + " " + column + " is not a column of " + set.table);
    };
    for (const std::string &k : set.key)
        need(k, "key");
    for (const NestedSet &n : set.nested) {
        for (const auto &[m, d] : n.link) {
            need(m, "link");
            const Column *c = findColumn(n.set, d);
            if (!c || !c->expr.empty())
                throw std::invalid_argument(where + ": link " + d + " is not a column of " + n.set.table);
        }
        check(n.set, where + "." + n.name);
    }
}

} // namespace

void DataModule::add(Provider provider)
{
    check(provider.root, provider.name);
    for (const NamedParam &p : provider.params) {
        if (!findColumn(provider.root, p.column))
            throw std::invalid_argument(provider.name + ": parameter " + p.name + " names no column");
    }
    std::string name = provider.name;
    state_->providers[name] = std::move(provider);
}

std::vector<std::uint8_t> DataModule::open(const std::string &userId, const std::string &provider,
                                           std::span<const std::uint8_t> params) const
{
    return state_->open(userId, state_->provider(provider), params);
}

std::vector<std::uint8_t> DataModule::apply(const std::string &userId, const std::string &provider, int maxErrors,
                                            std::span<const std::uint8_t> delta) const
{
    return state_->apply(userId, state_->provider(provider), maxErrors, delta);
}

} // namespace fireserver::providers
