// The module: its providers, the Open operation, and the registration of Open and Apply.

#include "server/providers/module.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <stdexcept>

#include "internal.h"
#include "platform/packet/packet.h"
#include "server/core/server.h"
#include "server/providers/condition.h"

namespace fireserver::providers {

namespace packet = platform::packet;
using namespace detail;

// Every fault of the framework leaves as a ServiceFault that names its class and the "DataModules"
// library, so the client can tell apart an unknown provider, a rejected condition and a bad
// parameter.
[[noreturn]] void detail::fault(const char *cls, const std::string &message)
{
    throw ServiceFault(cls, kLibrary, message);
}

// An unknown provider name is a fault of kUnknownProviderClass whose message names both the module
// and the provider; it never returns a reference to a missing entry.
const Provider &DataModule::State::provider(const std::string &providerName) const
{
    const auto it = providers.find(providerName);
    if (it == providers.end())
        fault(kUnknownProviderClass, "未知的資料提供者: " + name + "." + providerName);
    return it->second;
}

// Erasing under the knobs lock makes the fault armed by refuseNextChange fire once: the first
// apply to ask gets true, and every later one gets false until it is armed again.
bool DataModule::State::takeRefusal(const std::string &providerName) const
{
    std::lock_guard lock(knobs);
    return refuseNext.erase(providerName) > 0;
}

namespace {

using NestedStatements = std::map<const NestedSet *, std::unique_ptr<Statement>>;

// Contents up to this size go into the rows packet; larger ones are read from a snapshot of
// the store as the answer goes out, a piece at a time.
constexpr std::size_t kInlineContents = 1 << 20;

// Where an open's rows go: the packet, the nested sets' statements, and the call whose answer
// reads large contents as it goes out (none: everything goes into the packet, as for an open
// without the wire).
struct RowsOut {
    const Database::Locked &db;
    Database &database;
    Writer &w;
    Call *call;
    const DataModule::State::OpenTexts &texts;
    // One prepared statement per nested set, made on the first master row that needs it and reset
    // for each further one, so a set with many masters is prepared only once per open.
    NestedStatements cache = {};
};

// The query of a nested set's rows of one master row.
std::string nestedQuery(const NestedSet &n)
{
    // Contents columns are selected as their lengths, and each link pair adds one placeholder in
    // link order, which is the order writeNestedRows binds them. A link {CGMID -> CGMID} with no
    // orderBy gives "... WHERE N.CGMID = ? ORDER BY N.rowid".
    std::string sql =
        "SELECT " + selectList(n.set, "N", true) + " FROM " + n.set.table + " N " + n.set.joins + " WHERE ";
    for (std::size_t i = 0; i < n.link.size(); ++i)
        sql += (i ? " AND N." : "N.") + n.link[i].second + " = ?";
    if (!n.set.orderBy.empty())
        sql += " ORDER BY " + n.set.orderBy;
    else
        sql += " ORDER BY N.rowid";
    return sql;
}

// The queries are keyed by the address of each NestedSet, so they must be made from the provider
// as stored in the module's map (as add does). A copy's nested sets would have other addresses,
// and open's lookups would fail.
void addNestedQueries(DataModule::State::OpenTexts &texts, const TableSet &set)
{
    for (const NestedSet &n : set.nested) {
        texts.nested[&n] = nestedQuery(n);
        addNestedQueries(texts, n.set);
    }
}

// Built once per provider: the columns description, the root query up to its WHERE clause, and one
// query for each nested set at any depth.
DataModule::State::OpenTexts textsOf(const Provider &p)
{
    DataModule::State::OpenTexts texts;
    writeColumns(texts.columns, p.root);
    texts.select = "SELECT " + selectList(p.root, "M", true) + " FROM " + p.root.table + " M " + p.root.joins;
    addNestedQueries(texts, p.root);
    return texts;
}

// A contents column of the row (selected as its length, so that the query does not read it):
// read from the store straight into the packet, or left out for the answer to read.
void writeContents(RowsOut &out, const Statement &stmt, int i, const TableSet &set, const Column &column)
{
    // The statement's column 0 is the row's rowid (selectList puts it first), which is what the
    // blob is opened by. A flag of 0 opens it read-only.
    sqlite3_stmt *s = stmt.handle();
    if (sqlite3_column_type(s, i) == SQLITE_NULL) {
        out.w.null();
        return;
    }
    const std::int64_t rowid = sqlite3_column_int64(s, 0);
    sqlite3_blob *blob = nullptr;
    if (sqlite3_blob_open(out.db.handle(), "main", set.table.c_str(), column.name.c_str(), rowid, 0, &blob)
        != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(out.db.handle());
        throw DatabaseError("cannot read the contents of " + set.table + "." + column.name + ": "
                                + sqlite3_errmsg(out.db.handle()),
                            code);
    }
    const std::size_t n = std::size_t(sqlite3_blob_bytes(blob));
    // The head goes out before any bytes, so the position recorded for contents left out is where
    // their n bytes belong in the answer.
    out.w.bytesHead(n);
    if (out.call && n > kInlineContents) {
        // One snapshot serves the whole call. When Snapshot::begin gives none, the contents are
        // read inline whatever their size.
        if (!out.call->snapshot)
            out.call->snapshot = Snapshot::begin(out.db, out.database);
        if (out.call->snapshot) {
            sqlite3_blob_close(blob);
            out.call->stored.emplace_back(out.w.bytes().size(), StoredContents{set.table, column.name, rowid, n});
            return;
        }
    }
    // The packet grows by n bytes and the blob is read straight into them, with no copy of its
    // own.
    auto &bytes = out.w.bytes();
    const std::size_t at = bytes.size();
    bytes.resize(at + n);
    const int rc = sqlite3_blob_read(blob, bytes.data() + at, int(n), 0);
    sqlite3_blob_close(blob);
    if (rc != SQLITE_OK)
        throw DatabaseError("cannot read the contents of " + set.table + "." + column.name, rc);
}

void writeNestedRows(RowsOut &out, const NestedSet &n, const TableSet &masterSet, const Statement &master);

void writeRows(RowsOut &out, std::size_t &count, Statement &stmt, const TableSet &set)
{
    Writer &rows = out.w;
    // Each row is an array of its token, its columns and one entry per nested set. Three columns
    // and one nested set give arrays of 5, with the columns at statement indexes 1 to 3.
    const std::size_t width = set.columns.size() + set.nested.size() + 1;
    while (stmt.step()) {
        ++count;
        rows.array(width);
        sqlite3_stmt *s = stmt.handle();
        // The token is the rowid's text form, sent as bytes.
        const auto *token = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
        rows.bytes(std::string_view(token, std::size_t(sqlite3_column_bytes(s, 0))));
        for (std::size_t i = 0; i < set.columns.size(); ++i) {
            const Column &c = set.columns[i];
            if (isContents(c.type) && c.expr.empty())
                writeContents(out, stmt, int(i + 1), set, c);
            else
                writeColumn(rows, stmt, int(i + 1), c.type);
        }
        // Nested rows are written while this statement still stands on the master row, because
        // writeNestedRows binds the link values from the master's current row.
        for (const NestedSet &n : set.nested)
            writeNestedRows(out, n, set, stmt);
    }
}

void writeNestedRows(RowsOut &out, const NestedSet &n, const TableSet &masterSet, const Statement &master)
{
    auto &stmt = out.cache[&n];
    if (!stmt)
        stmt = std::make_unique<Statement>(out.db, out.texts.nested.at(&n), Statement::Recent);
    stmt->reset();
    for (std::size_t i = 0; i < n.link.size(); ++i) {
        // The master's link column is found by its place in the master set's columns, plus one for
        // the leading rowid.
        const int column = columnIndex(masterSet, n.link[i].first);
        stmt->bind(int(i + 1), sqlite3_column_value(master.handle(), column + 1));
    }
    // The rows go straight after a head of unknown count, which then takes its shortest
    // form (and contents left out of them move up with it). Nested statements of deeper
    // levels are cached by their own set, so reusing this one inside the loop cannot happen.
    const std::size_t head = out.w.arrayOfUnknownCount();
    const std::size_t storedBefore = out.call ? out.call->stored.size() : 0;
    std::size_t count = 0;
    writeRows(out, count, *stmt, n.set);
    // If setShortestCount shrinks the head by k bytes, every contents position recorded while
    // writing these rows (from storedBefore on) now lies k bytes too far and is moved back by k.
    const std::size_t before = out.w.bytes().size();
    out.w.setShortestCount(head, count);
    const std::size_t moved = before - out.w.bytes().size();
    for (std::size_t i = storedBefore; out.call && i < out.call->stored.size(); ++i)
        out.call->stored[i].first -= moved;
}

// Each alternative of SqlValue (none, text, integer, real) becomes the DbValue of the same kind.
DbValue toDbValue(const SqlValue &v)
{
    return std::visit([](const auto &x) -> DbValue { return x; }, v);
}

} // namespace

std::vector<std::uint8_t> DataModule::State::open(const std::string &user, const Provider &p,
                                                  std::span<const std::uint8_t> bytes, Call *call) const
{
    std::vector<OpenParam> params;
    // A parameter packet that cannot be decoded is the client's error: EInvalidParameter, not a
    // server fault.
    try {
        params = readParams(bytes);
    } catch (const platform::wire::DecodeError &e) {
        fault("EInvalidParameter", e.what());
    }

    const TableSet &set = p.root;
    std::vector<std::string> where;
    std::vector<DbValue> binds;
    // Placeholders are positional, so each entry of binds must be pushed in the same order as its
    // clause in where: owner, scope, then the parameters in the order the packet gives them.
    if (!set.ownerColumn.empty()) {
        where.push_back("M." + set.ownerColumn + " = ?");
        binds.push_back(user);
    }
    if (!set.ownerScope.empty()) {
        where.push_back("(" + set.ownerScope + ")");
        binds.push_back(user);
    }
    int fragments = 0;
    for (const OpenParam &param : params) {
        // An unnamed parameter is a condition fragment. It is counted before it is compiled, so
        // the 33rd fragment is refused at the default limit of 32 without being parsed.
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
                        // Fragments may name only columns marked condition, whether sent or
                        // filters. Any other name is unknown to the compiler.
                        const Column *c = findFilterColumn(set, name);
                        return c && c->condition ? c : nullptr;
                    },
                    limits);
                where.push_back("(" + c.sql + ")");
                for (const SqlValue &v : c.binds)
                    binds.push_back(toDbValue(v));
            } catch (const ConditionError &e) {
                fault(kConditionRejectedClass, e.what());
            }
            continue;
        }
        // A named parameter must be declared by the provider; an undeclared name is refused rather
        // than ignored.
        const auto declared =
            std::find_if(p.params.begin(), p.params.end(), [&](const NamedParam &np) { return np.name == param.name; });
        if (declared == p.params.end())
            fault("EInvalidParameter", "未知的參數 " + param.name + " (" + p.name + ")");
        const Column *column = findFilterColumn(set, declared->column);
        // For Equal, a declared column the set does not list is compared as "M.<column>". Its
        // value is bound unchecked, and a null value matches nothing under "=".
        if (declared->match == Match::Equal) {
            where.push_back((column ? columnExpression(*column, "M") : "M." + declared->column) + " = ?");
            binds.push_back(boundValue(param.value));
            continue;
        }
        // A bound is compared as the column stores its values; a null one sets no bound.
        DbValue bound;
        try {
            // add has made sure that a bound's column exists. The value is converted as that
            // column stores it, and a value that does not fit is an invalid parameter.
            bound = storedValue(*column, param.value);
        } catch (const RowRefused &) {
            fault("EInvalidParameter", "參數 " + param.name + " 的值不正確 (" + p.name + ")");
        }
        if (std::holds_alternative<std::monostate>(bound))
            continue;
        // Decimals are stored as TEXT. The cast gives the comparison NUMERIC affinity, so '9' <
        // '10.5' holds as numbers rather than as text.
        const std::string expr = column->type == ColumnType::Bcd
            ? "CAST(" + columnExpression(*column, "M") + " AS NUMERIC)"
            : columnExpression(*column, "M");
        where.push_back(expr + (declared->match == Match::AtLeast ? " >= ?" : " < ?"));
        binds.push_back(std::move(bound));
    }
    // A provider that takes conditions answers nothing until at least one fragment is sent.
    if (p.conditions && fragments == 0)
        where.push_back("1 = 0");

    const OpenTexts &texts = openTexts.at(p.name);
    std::string sql = texts.select;
    for (std::size_t i = 0; i < where.size(); ++i)
        sql += (i ? " AND " : " WHERE ") + where[i];
    // Without a declared order, rows come in rowid order, so repeated opens list them alike.
    sql += " ORDER BY " + (set.orderBy.empty() ? std::string("M.rowid") : set.orderBy);

    Writer w;
    // The rows array gets its count only after the last row. No contents position is adjusted
    // here, unlike the nested sets' shortest heads.
    w.map(2);
    w.text("columns");
    w.append(texts.columns);
    w.text("rows");
    w.reserve(1 << 16);
    const std::size_t head = w.arrayOfUnknownCount();
    std::size_t count = 0;
    {
        // The database stays locked from the query through the last nested row and contents read,
        // and is unlocked before the count is filled in.
        const auto db = server.database().lock();
        Statement stmt(db, sql, Statement::Recent);
        stmt.bindAll(binds);
        RowsOut out{db, server.database(), w, call, texts};
        writeRows(out, count, stmt, set);
    }
    w.setCount(head, count);
    return w.take();
}

// Registers Open and Apply for logged-in sessions under this module's name. The handlers hold the
// state by shared pointer, so they keep it alive on their own. Open passes the call so that large
// contents go out piece by piece, and Apply passes call.hold to let the decoded change log take
// more memory.
DataModule::DataModule(Server &server, std::string name, Limits limits)
    : state_(std::make_shared<State>(server, std::move(name), limits))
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
                              out.push_back(
                                  {std::string(packet::kResult),
                                   platform::wire::Value::binary(state->open(call.session->userId, p, params, &call))});
                              return out;
                          });
    server.registry().add(Endpoint::Business, kLibrary, state->name, std::string(packet::kApplyOperation),
                          Access::Session, [state, providerName](Call &call) {
                              const Provider &p = state->provider(providerName(call));
                              const int maxErrors = call.param(packet::kMaxErrorsParam, Type::Integer).integerValue();
                              const auto &delta = call.param(packet::kDeltaParam, Type::Binary).binaryBytes();
                              platform::wire::Params out;
                              out.push_back({std::string(packet::kResult),
                                             platform::wire::Value::binary(state->apply(
                                                 call.session->userId, call.session->userName, p, maxErrors, delta,
                                                 [&call](std::size_t n) { return call.hold(n); }))});
                              return out;
                          });
}

DataModule::~DataModule() = default;

const std::string &DataModule::name() const
{
    return state_->name;
}

namespace {

// A nested set may not use ownerScope. Keys and both ends of every link must be plain columns of
// their tables, not expr columns. The path in messages grows with each level, as "pCGM.qCGMAtts".
void check(const TableSet &set, const std::string &where, bool root)
{
    if (!root && !set.ownerScope.empty())
        throw std::invalid_argument(where + ": a nested set is scoped through its master, not by ownerScope");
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
        check(n.set, where + "." + n.name, false);
    }
}

} // namespace

void DataModule::add(Provider provider)
{
    // Non-Equal parameters must name a column that findFilterColumn finds, because open converts
    // their values by that column without checking it again.
    check(provider.root, provider.name, true);
    for (const NamedParam &p : provider.params) {
        if (p.match != Match::Equal && !findFilterColumn(provider.root, p.column))
            throw std::invalid_argument(provider.name + ": bound " + p.name + " names no column of the provider");
    }
    std::string name = provider.name;
    // A provider with the same name replaces the earlier one, and its texts are remade from the
    // stored copy.
    const Provider &added = state_->providers[name] = std::move(provider);
    state_->openTexts[name] = textsOf(added);
}

void DataModule::addOrphanRule(OrphanRule rule)
{
    state_->orphanRules.push_back(std::move(rule));
}

std::size_t DataModule::sweepOrphans(std::chrono::system_clock::time_point now, std::chrono::hours age) const
{
    // The limit is written in UTC as "yyyy-MM-dd HH:mm:ss", the form SQLite's CURRENT_TIMESTAMP
    // stores. Text order then matches time order: with the default age, a row stored 25 hours
    // before now goes and one stored 23 hours before stays.
    const std::time_t limit = std::chrono::system_clock::to_time_t(now - age);
    std::tm utc{};
    gmtime_r(&limit, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
    std::size_t removed = 0;
    // One lock covers every rule, and each rule's delete is its own statement.
    const auto db = state_->server.database().lock();
    for (const OrphanRule &r : state_->orphanRules) {
        Statement s(db,
                    "DELETE FROM " + r.table + " WHERE " + r.storedAt + " < ? AND NOT EXISTS (SELECT 1 FROM "
                        + r.parentTable + " P WHERE P." + r.parentColumn + " = " + r.table + "." + r.column + ")",
                    Statement::Once);
        s.bind(1, std::string_view(stamp));
        try {
            s.step();
        } catch (const DatabaseError &e) {
            // A server on a full disk still starts: the orphans wait for the next sweep.
            if (!e.isDiskFull())
                throw;
            state_->server.log("orphaned contents of " + r.table + " not removed, the disk is full: " + e.what());
            continue;
        }
        // sqlite3_changes counts the rows the last statement deleted, so each rule adds only its
        // own.
        removed += std::size_t(sqlite3_changes(db.handle()));
    }
    return removed;
}

void DataModule::refuseNextChange(const std::string &provider)
{
    // An unknown provider faults before anything is armed.
    state_->provider(provider);
    std::lock_guard lock(state_->knobs);
    state_->refuseNext.insert(provider);
}

std::vector<std::uint8_t> DataModule::open(const std::string &userId, const std::string &provider,
                                           std::span<const std::uint8_t> params) const
{
    // No call is passed, so every contents column goes into the packet whatever its size.
    return state_->open(userId, state_->provider(provider), params);
}

std::vector<std::uint8_t> DataModule::apply(const std::string &userId, const std::string &provider, int maxErrors,
                                            std::span<const std::uint8_t> delta, const std::string &userName) const
{
    // No request holds memory here: what the apply makes is not bounded by the server's.
    return state_->apply(userId, userName, state_->provider(provider), maxErrors, delta,
                         [](std::size_t) { return true; });
}

} // namespace fireserver::providers
