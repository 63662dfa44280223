// The applier: a client's change log written row by row in one transaction, with the rows
// it cannot write refused and sent back.

#include <algorithm>
#include <cctype>
#include <set>

#include "internal.h"
#include "server/core/server.h"

namespace fireserver::providers {

using namespace detail;

namespace {

std::string constraintMessage(int code)
{
    switch (code) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return "Key violation.";
    case SQLITE_CONSTRAINT_NOTNULL:
        return "Field value required.";
    default:
        return "資料不符合資料庫的限制條件";
    }
}

using LinkValues = std::vector<std::pair<std::string, DbValue>>;
using Link = std::vector<std::pair<std::string, std::string>>;

constexpr const char *kRefusedByControl = "伺服器拒絕寫入此筆資料";

// The provider's row a change belongs to, as its guard sees it.
struct RootRow {
    std::optional<RowImage> before; // none when the apply inserts it
    RowImage after;
};

// What a change writes: the declared columns and their values as stored.
struct Writes {
    std::vector<std::string> names;
    std::vector<DbValue> values;
    std::vector<std::string> left; // named, but the server's to write (owner, links, computed)
    // Contents written in pieces once the row is written with room for them: the index of
    // their column in `names` (whose value stands in, empty) and the bytes.
    std::vector<std::pair<std::size_t, std::span<const std::uint8_t>>> pieces;
};

// Contents are read from the change log's packet and written to the store in pieces of this
// size, never copied whole.
constexpr std::size_t kPiece = 1 << 20;

// One apply: the change log written row by row inside the caller's transaction.
class Applier
{
public:
    Applier(const Database::Locked &db, const std::string &user, const std::string &userName, int maxErrors,
            const Provider &provider, Holding &holding)
        : db_(db), user_(user), userName_(userName), maxErrors_(maxErrors), provider_(provider), root_(&provider.root),
          holding_(holding)
    {}

    std::vector<Refusal> refusals;
    std::vector<std::pair<int, std::int64_t>> tokens;
    bool overLimit() const { return maxErrors_ >= 0 && int(refusals.size()) > maxErrors_; }

    // `masterLink`: for nested rows, the nested link columns with the master's values;
    // `setName`: "" for the provider's rows, else the nested set's name; `root`: for nested
    // rows, the provider's row they belong to.
    void row(const TableSet &set, const Delta &d, const LinkValues *masterLink, const Link *link,
             const std::string &setName = {}, const RootRow *root = nullptr)
    {
        if (!root && provider_.settle && (d.op == Op::Insert || d.op == Op::Update))
            settled(set, d);
        else
            write(set, d, masterLink, link, setName, root);
    }

    // Every row of the log refused with `message`, nothing written.
    void refuseAll(const std::vector<Delta> &delta, const std::string &message)
    {
        for (const Delta &d : delta) {
            if (overLimit())
                return;
            refuseRow(d.id, message);
            refuseNested(d, message);
        }
    }

private:
    // A refused row, with what it and its place in the answer take.
    void keep(Refusal r)
    {
        holding_.items<Refusal>(1);
        holding_.take(2 * r.message.size());
        refusals.push_back(std::move(r));
    }
    void refuseRow(int id, const std::string &message) { keep({id, message, std::nullopt}); }

    // A provider's row with its nested changes, then the provider's rule on the row as a
    // whole; a refusal there undoes them all and refuses them.
    void settled(const TableSet &set, const Delta &d)
    {
        const std::size_t refusedBefore = refusals.size(), insertedBefore = tokens.size();
        db_.exec("SAVEPOINT settle");
        RootRow written;
        const std::int64_t rowid = write(set, d, nullptr, nullptr, {}, nullptr, &written);
        std::optional<std::string> refusal;
        if (rowid != 0 && refusals.size() == refusedBefore) {
            const RowImage after = image(set, rowid);
            const RowCheck check{provider_.name, written.before ? &*written.before : nullptr, after, user_, db_};
            refusal = provider_.settle(check);
        }
        if (!refusal) {
            db_.exec("RELEASE settle");
            return;
        }
        db_.exec("ROLLBACK TO settle");
        db_.exec("RELEASE settle");
        refusals.resize(refusedBefore);
        tokens.resize(insertedBefore);
        refuseRow(d.id, *refusal);
        refuseNested(d, "主檔資料未能寫入");
    }

    // Writes one change with its nested changes; returns the row's rowid, or 0 when the row
    // was refused or deleted. `written` gets the provider's row as it was before the change.
    std::int64_t write(const TableSet &set, const Delta &d, const LinkValues *masterLink, const Link *link,
                       const std::string &setName, const RootRow *root, RootRow *written = nullptr)
    {
        if (overLimit())
            return 0;
        std::int64_t rowid = 0;
        RootRow self; // the row itself, when it is the provider's
        const auto refused = [&](const std::string &message, std::int64_t located) {
            refuse(set, d, message, rowid ? rowid : located, masterLink);
            refuseNested(d, "主檔資料未能寫入");
        };
        try {
            if (d.op == Op::Delete) {
                rowid = locate(set, d, masterLink);
                if (!set.remove)
                    throw RowRefused("不允許刪除此資料");
                if (provider_.guard) {
                    const RowImage before = image(set, rowid);
                    self = {before, before};
                    guard(setName, Change::Delete, &before, before, {}, root ? *root : self);
                }
                nested(set, d, rowid, true, root ? *root : self);
                remove(set, rowid);
                return 0;
            }
            if (d.op == Op::Insert)
                rowid = insert(set, d, masterLink, link, setName, root, self);
            else
                rowid = locate(set, d, masterLink);
            if (d.op == Op::Update)
                update(set, d, rowid, link, setName, root, self, written != nullptr);
            else if (d.op == Op::None && !root && provider_.guard)
                self.after = *(self.before = image(set, rowid));
        } catch (const RowRefused &e) {
            refused(e.what(), locatedRow(e));
            return 0;
        } catch (const StepError &e) {
            // A constraint of the table refuses the row, in the platform's words and without
            // the table's names; any other failure ends the apply.
            if (!e.isConstraint())
                throw;
            refused(constraintMessage(e.code()), 0);
            return 0;
        }
        if (written)
            *written = self;
        nested(set, d, rowid, false, root ? *root : self);
        return rowid;
    }

    // A refused row, with its current values when the row exists and the caller may read it
    // (as the provider's open would answer it).
    void refuse(const TableSet &set, const Delta &d, const std::string &message, std::int64_t rowid,
                const LinkValues *masterLink)
    {
        Refusal r;
        r.id = d.id;
        r.message = message;
        if (rowid == 0 && d.op == Op::Insert)
            rowid = findByKey(set, d.values);
        if (rowid != 0 && readable(set, rowid, masterLink)) {
            r.current = current(set, rowid);
            // Held until the answer goes, and copied into it.
            holding_.take(2 * r.current->bytes().capacity());
        }
        keep(std::move(r));
    }

    bool readable(const TableSet &set, std::int64_t rowid, const LinkValues *masterLink) const
    {
        std::string sql = "SELECT 1 FROM " + set.table + " M WHERE M.rowid = ?";
        std::vector<DbValue> binds{rowid};
        scope(set, masterLink, sql, binds);
        Statement s(db_, sql, Statement::Recent);
        s.bindAll(binds);
        return s.step();
    }

    void refuseNested(const Delta &d, const std::string &message)
    {
        for (const auto &[name, rows] : d.nested) {
            for (const Delta &n : rows) {
                if (overLimit())
                    return;
                refuseRow(n.id, message);
                refuseNested(n, message);
            }
        }
    }

    void guard(const std::string &setName, Change change, const RowImage *before, const RowImage &after,
               const std::vector<std::string> &written, const RootRow &root) const
    {
        if (!provider_.guard)
            return;
        const RowImage *rootBefore = root.before ? &*root.before : nullptr;
        const GuardCheck check{provider_.name, setName,    change, before,    after, written,
                               rootBefore,     root.after, user_,  userName_, db_};
        if (const std::optional<std::string> refusal = provider_.guard(check))
            throw RowRefused(*refusal);
    }

    // The stored row, every column of its table but its contents (which no rule reads, and
    // which could be large).
    RowImage image(const TableSet &set, std::int64_t rowid) const
    {
        std::string columns;
        {
            Statement names(db_, "SELECT * FROM " + set.table + " LIMIT 0");
            for (int i = 0; i < sqlite3_column_count(names.handle()); ++i) {
                const std::string name = sqlite3_column_name(names.handle(), i);
                const Column *c = findColumn(set, name);
                if (c && c->expr.empty() && isContents(c->type))
                    continue;
                columns += (columns.empty() ? "" : ", ") + name;
            }
        }
        Statement s(db_, "SELECT " + columns + " FROM " + set.table + " WHERE rowid = ?");
        s.bind(1, rowid);
        RowImage out;
        if (!s.step())
            throw RowRefused(kChangedByOtherUser);
        for (int i = 0; i < sqlite3_column_count(s.handle()); ++i)
            out.values.emplace(sqlite3_column_name(s.handle(), i), s.value(i));
        return out;
    }

    void nested(const TableSet &set, const Delta &d, std::int64_t rowid, bool deletesOnly, const RootRow &root)
    {
        for (const auto &[name, rows] : d.nested) {
            const auto it =
                std::find_if(set.nested.begin(), set.nested.end(), [&](const NestedSet &n) { return n.name == name; });
            if (it == set.nested.end()) {
                for (const Delta &n : rows)
                    refuseRow(n.id, "未知的明細 " + name);
                continue;
            }
            // The master's own values of the link columns, as stored now.
            LinkValues masterLink;
            {
                std::string sql = "SELECT ";
                for (std::size_t i = 0; i < it->link.size(); ++i)
                    sql += (i ? ", " : "") + it->link[i].first;
                Statement s(db_, sql + " FROM " + set.table + " WHERE rowid = ?", Statement::Recent);
                s.bind(1, rowid);
                if (!s.step())
                    throw RowRefused(kChangedByOtherUser);
                for (std::size_t i = 0; i < it->link.size(); ++i)
                    masterLink.emplace_back(it->link[i].second, s.value(int(i)));
            }
            for (const Delta &n : rows) {
                if (deletesOnly && n.op != Op::Delete) {
                    refuseRow(n.id, "主檔資料已刪除");
                    continue;
                }
                row(it->set, n, &masterLink, &it->link, it->name, &root);
            }
        }
    }

    // Deletes a row with what goes with it: the rows of its nested sets, then its cascades
    // (each of those rows with its own first), then the row.
    void remove(const TableSet &set, std::int64_t rowid)
    {
        const RowImage stored = image(set, rowid);
        for (const NestedSet &n : set.nested) {
            for (const std::int64_t child : linkedRows(n.set.table, n.link, stored))
                remove(n.set, child);
        }
        for (const Cascade &c : set.cascades)
            cascade(c, stored);
        Statement del(db_, "DELETE FROM " + set.table + " WHERE rowid = ?");
        del.bind(1, rowid);
        del.step();
    }

    void cascade(const Cascade &c, const RowImage &parent)
    {
        for (const std::int64_t rowid : linkedRows(c.table, c.link, parent, c.ownerColumn)) {
            if (!c.cascades.empty()) {
                Statement s(db_, "SELECT * FROM " + c.table + " WHERE rowid = ?");
                s.bind(1, rowid);
                if (!s.step())
                    continue;
                RowImage row;
                for (int i = 0; i < sqlite3_column_count(s.handle()); ++i)
                    row.values.emplace(sqlite3_column_name(s.handle(), i), s.value(i));
                for (const Cascade &sub : c.cascades)
                    cascade(sub, row);
            }
            Statement del(db_, "DELETE FROM " + c.table + " WHERE rowid = ?");
            del.bind(1, rowid);
            del.step();
        }
    }

    // The rows of `table` whose link columns equal the parent's (a null never matches); with
    // `owner`, only those the session's user stored.
    std::vector<std::int64_t> linkedRows(const std::string &table, const Link &link, const RowImage &parent,
                                         const std::string &owner = {}) const
    {
        std::string sql = "SELECT rowid FROM " + table + " WHERE 1 = 1";
        std::vector<DbValue> binds;
        for (const auto &[from, to] : link) {
            sql += " AND " + to + " = ?";
            const auto it = parent.values.find(from);
            binds.push_back(it == parent.values.end() ? DbValue{} : it->second);
        }
        if (!owner.empty()) {
            sql += " AND " + owner + " = ?";
            binds.push_back(user_);
        }
        Statement s(db_, sql, Statement::Recent);
        s.bindAll(binds);
        std::vector<std::int64_t> rows;
        while (s.step())
            rows.push_back(s.integer(0));
        return rows;
    }

    // Null-safe equality of a column (of the row under `alias`, "M." or none) and a bound
    // value. Decimals are kept as text, so "12.50" and "12.5" must compare as the numbers
    // they are.
    static std::string sameValue(const Column &c, const std::string &alias = {})
    {
        if (c.type == ColumnType::Bcd)
            return "CAST(" + alias + c.name + " AS NUMERIC) IS CAST(? AS NUMERIC)";
        return alias + c.name + " IS ?";
    }

    // A column of the set's own table that the client names in a key or where-list.
    static const Column *tableColumn(const TableSet &set, const std::string &name)
    {
        const Column *c = findColumn(set, name);
        if (!c)
            throw RowRefused("未知的欄位 " + name);
        return c->expr.empty() ? c : nullptr;
    }

    void scope(const TableSet &set, const LinkValues *masterLink, std::string &sql, std::vector<DbValue> &binds) const
    {
        if (!set.ownerColumn.empty()) {
            sql += " AND M." + set.ownerColumn + " = ?";
            binds.push_back(user_);
        }
        if (!set.ownerScope.empty() && !masterLink) {
            sql += " AND (" + set.ownerScope + ")";
            binds.push_back(user_);
        }
        if (masterLink) {
            for (const auto &[column, value] : *masterLink) {
                sql += " AND M." + column + " IS ?";
                binds.push_back(value);
            }
        }
    }

    // The one row a change names: by its token and key, inside the user's rows (and the
    // master's nested rows); then its where-originals must still hold.
    std::int64_t locate(const TableSet &set, const Delta &d, const LinkValues *masterLink)
    {
        std::string sql = "SELECT M.rowid FROM " + set.table + " M WHERE 1 = 1";
        std::vector<DbValue> binds;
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
            sql += " AND M.rowid = ?";
            binds.push_back(token);
        }
        bool keyed = !d.token.empty();
        for (const auto &[name, value] : d.key) {
            if (const Column *c = tableColumn(set, name)) {
                sql += " AND " + sameValue(*c, "M.");
                binds.push_back(storedValue(*c, value));
                keyed = true;
            }
        }
        if (!keyed)
            throw RowRefused("無法識別要修改的資料列");
        scope(set, masterLink, sql, binds);
        std::int64_t rowid = 0;
        {
            Statement s(db_, sql + " LIMIT 2", Statement::Recent);
            s.bindAll(binds);
            if (!s.step())
                throw RowRefused(kChangedByOtherUser);
            rowid = s.integer(0);
            if (s.step())
                throw RowRefused("要修改的資料列不只一筆");
        }
        if (!d.old.empty()) {
            std::string check = "SELECT 1 FROM " + set.table + " WHERE rowid = ?";
            std::vector<DbValue> olds;
            olds.emplace_back(rowid);
            for (const auto &[name, value] : d.old) {
                if (const Column *c = tableColumn(set, name)) {
                    check += " AND " + sameValue(*c);
                    olds.push_back(storedValue(*c, value));
                }
            }
            Statement s(db_, check, Statement::Recent);
            s.bindAll(olds);
            if (!s.step())
                throw Located(rowid);
        }
        return rowid;
    }

    // Thrown by locate when the row exists but another user changed it: refused with its
    // current values.
    struct Located : RowRefused {
        explicit Located(std::int64_t id) : RowRefused(kChangedByOtherUser), rowid(id) {}
        std::int64_t rowid;
    };

    static std::int64_t locatedRow(const RowRefused &e)
    {
        const auto *l = dynamic_cast<const Located *>(&e);
        return l ? l->rowid : 0;
    }

    // The values a change names that the client may write. Computed columns, the owner and
    // the link columns are left to the server; a column only the server writes refuses the
    // change when it would get another value than `rowid` holds (none for an insert).
    Writes writes(const TableSet &set, const Named &named, const Link *link, std::int64_t rowid) const
    {
        Writes w;
        for (const auto &[name, value] : named) {
            const Column *c = findColumn(set, name);
            if (!c)
                throw RowRefused("未知的欄位 " + name);
            if (!c->expr.empty() || c->name == set.ownerColumn || isLinkColumn(link, c->name)) {
                w.left.push_back(c->name);
                continue;
            }
            if (c->writable && isContents(c->type) && value.kind == InValue::Bytes && !value.bytes.empty()) {
                w.names.push_back(c->name);
                w.values.emplace_back(std::vector<std::uint8_t>());
                w.pieces.emplace_back(w.names.size() - 1, value.bytes);
                continue;
            }
            DbValue stored = storedValue(*c, value);
            if (!c->writable) {
                if (!unchanged(set, *c, stored, rowid))
                    throw RowRefused("欄位 " + c->name + " 不可修改");
                w.left.push_back(c->name);
                continue;
            }
            w.names.push_back(c->name);
            w.values.push_back(std::move(stored));
        }
        return w;
    }

    // A row may name only contents the session's user stored (or none yet): never another
    // user's upload, which deleting the row would then take along.
    void claims(const TableSet &set, const RowImage &row) const
    {
        for (const Cascade &c : set.cascades) {
            if (c.ownerColumn.empty())
                continue;
            std::string sql = "SELECT 1 FROM " + c.table + " WHERE " + c.ownerColumn + " IS NOT ?";
            std::vector<DbValue> binds{user_};
            for (const auto &[from, to] : c.link) {
                sql += " AND " + to + " = ?";
                const auto it = row.values.find(from);
                binds.push_back(it == row.values.end() ? DbValue{} : it->second);
            }
            Statement s(db_, sql + " LIMIT 1", Statement::Recent);
            s.bindAll(binds);
            if (s.step())
                throw RowRefused(kChangedByOtherUser);
        }
    }

    static bool ownsContents(const TableSet &set)
    {
        return std::any_of(set.cascades.begin(), set.cascades.end(),
                           [](const Cascade &c) { return !c.ownerColumn.empty(); });
    }

    bool unchanged(const TableSet &set, const Column &c, const DbValue &value, std::int64_t rowid) const
    {
        if (rowid == 0)
            return std::holds_alternative<std::monostate>(value);
        Statement s(db_, "SELECT 1 FROM " + set.table + " WHERE rowid = ? AND " + sameValue(c), Statement::Recent);
        s.bind(1, rowid);
        s.bindValue(2, value);
        return s.step();
    }

    std::int64_t insert(const TableSet &set, const Delta &d, const LinkValues *masterLink, const Link *link,
                        const std::string &setName, const RootRow *root, RootRow &self)
    {
        if (!set.insert)
            throw RowRefused("不允許新增此資料");
        Writes w = writes(set, d.values, link, 0);
        // A key the client makes must be there.
        for (const Column &c : set.columns) {
            if (!c.guid || isLinkColumn(link, c.name)
                || std::find(set.key.begin(), set.key.end(), c.name) == set.key.end())
                continue;
            const auto at = std::find(w.names.begin(), w.names.end(), c.name);
            if (at == w.names.end()
                || std::holds_alternative<std::monostate>(w.values[std::size_t(at - w.names.begin())]))
                throw RowRefused("Field value required.");
        }
        if (masterLink) {
            for (const auto &[column, value] : *masterLink) {
                w.names.push_back(column);
                w.values.push_back(value);
            }
        }
        if (!set.ownerColumn.empty()) {
            w.names.push_back(set.ownerColumn);
            w.values.push_back(user_);
        }
        if (provider_.guard || ownsContents(set)) {
            RowImage after;
            for (std::size_t i = 0; i < w.names.size(); ++i)
                after.values[w.names[i]] = w.values[i];
            claims(set, after);
            self = {std::nullopt, after};
            if (provider_.guard)
                guard(setName, Change::Insert, nullptr, after, w.names, root ? *root : self);
        }
        std::string sql = "INSERT INTO " + set.table + " (";
        std::string marks;
        for (std::size_t i = 0; i < w.names.size(); ++i) {
            sql += (i ? ", " : "") + w.names[i];
            marks += i ? ", ?" : "?";
        }
        if (w.names.empty())
            sql = "INSERT INTO " + set.table + " DEFAULT VALUES";
        else
            sql += ") VALUES (" + marks + ")";
        Statement s(db_, sql, Statement::Recent);
        s.bindAll(w.values);
        roomFor(s, w, 1);
        s.step();
        const std::int64_t rowid = sqlite3_last_insert_rowid(db_.handle());
        writePieces(set.table, w, rowid);
        tokens.emplace_back(d.id, rowid);
        return rowid;
    }

    // Binds each of the contents as zeros of its size: room that writePieces fills.
    static void roomFor(Statement &s, const Writes &w, int firstIndex)
    {
        for (const auto &[i, bytes] : w.pieces) {
            if (sqlite3_bind_zeroblob64(s.handle(), firstIndex + int(i), bytes.size()) != SQLITE_OK)
                throw DatabaseError("cannot bind room for contents");
        }
    }

    void writePieces(const std::string &table, const Writes &w, std::int64_t rowid) const
    {
        for (const auto &[i, bytes] : w.pieces) {
            sqlite3_blob *blob = nullptr;
            const auto failed = [&](const char *what) {
                const int code = sqlite3_extended_errcode(db_.handle());
                const std::string message = sqlite3_errmsg(db_.handle());
                if (blob)
                    sqlite3_blob_close(blob);
                throw DatabaseError(std::string(what) + " " + table + "." + w.names[i] + ": " + message, code);
            };
            if (sqlite3_blob_open(db_.handle(), "main", table.c_str(), w.names[i].c_str(), rowid, 1, &blob)
                != SQLITE_OK)
                failed("cannot open the contents of");
            for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
                const std::size_t n = std::min(kPiece, bytes.size() - at);
                if (sqlite3_blob_write(blob, bytes.data() + at, int(n), int(at)) != SQLITE_OK)
                    failed("cannot write the contents of");
            }
            if (sqlite3_blob_close(blob) != SQLITE_OK) {
                blob = nullptr;
                failed("cannot write the contents of");
            }
        }
    }

    void update(const TableSet &set, const Delta &d, std::int64_t rowid, const Link *link, const std::string &setName,
                const RootRow *root, RootRow &self, bool keepBefore)
    {
        if (!set.update)
            throw RowRefused("不允許修改此資料");
        const Writes w = writes(set, d.values, link, rowid);
        // An update that names values but would write none of them stores nothing the client
        // asked for: never a success.
        if (w.names.empty() && !w.left.empty())
            throw RowRefused("欄位 " + w.left.front() + " 由伺服器填寫，不能修改");
        // A row keeps its key: the rows that name it (a case's attachments, an attachment's
        // contents) would otherwise stay behind under the old one, or be taken from a case the
        // key's rules protect.
        for (std::size_t i = 0; i < w.names.size(); ++i) {
            if (std::find(set.key.begin(), set.key.end(), w.names[i]) != set.key.end()
                && !unchanged(set, *findColumn(set, w.names[i]), w.values[i], rowid))
                throw RowRefused("欄位 " + w.names[i] + " 不可修改");
        }
        if (provider_.guard || ownsContents(set)) {
            const RowImage before = image(set, rowid);
            RowImage after = before;
            for (std::size_t i = 0; i < w.names.size(); ++i)
                after.values[w.names[i]] = w.values[i];
            if (!w.names.empty())
                claims(set, after);
            self = {before, after};
            if (provider_.guard && !w.names.empty())
                guard(setName, Change::Update, &before, after, w.names, root ? *root : self);
        } else if (keepBefore) {
            self.before = image(set, rowid);
        }
        if (w.names.empty())
            return;
        std::string sql;
        for (const std::string &name : w.names)
            sql += (sql.empty() ? "" : ", ") + name + " = ?";
        std::vector<DbValue> values = w.values;
        values.emplace_back(rowid);
        Statement s(db_, "UPDATE " + set.table + " SET " + sql + " WHERE rowid = ?", Statement::Recent);
        s.bindAll(values);
        roomFor(s, w, 1);
        s.step();
        writePieces(set.table, w, rowid);
    }

    std::int64_t findByKey(const TableSet &set, const Named &values)
    {
        if (set.key.empty())
            return 0;
        std::string sql = "SELECT rowid FROM " + set.table + " WHERE 1 = 1";
        std::vector<DbValue> binds;
        try {
            for (const std::string &k : set.key) {
                const auto it =
                    std::find_if(values.begin(), values.end(), [&](const auto &nv) { return nv.first == k; });
                if (it == values.end())
                    return 0;
                sql += " AND " + k + " = ?";
                binds.push_back(storedValue(*findColumn(set, k), it->second));
            }
            if (!set.ownerColumn.empty()) {
                sql += " AND " + set.ownerColumn + " = ?";
                binds.push_back(user_);
            }
            Statement s(db_, sql, Statement::Recent);
            s.bindAll(binds);
            return s.step() ? s.integer(0) : 0;
        } catch (const std::exception &) {
            return 0;
        }
    }

    Writer current(const TableSet &set, std::int64_t rowid)
    {
        Writer w;
        const char *alias = &set == root_ ? "M" : "N";
        Statement s(db_,
                    "SELECT " + selectList(set, alias) + " FROM " + set.table + " " + alias + " " + set.joins
                        + " WHERE " + alias + ".rowid = ?",
                    Statement::Recent);
        s.bind(1, rowid);
        if (!s.step())
            return w;
        w.array(set.columns.size());
        for (std::size_t i = 0; i < set.columns.size(); ++i) {
            w.array(3);
            w.text(set.columns[i].name);
            w.text(typeName(set.columns[i].type));
            writeColumn(w, s, int(i + 1), set.columns[i].type);
        }
        return w;
    }

    const Database::Locked &db_;
    const std::string &user_;
    const std::string &userName_;
    int maxErrors_;
    const Provider &provider_;
    const TableSet *root_;
    Holding &holding_;
};

// The first column a change names twice in its key, its originals or its values (names
// compared without regard to case, as columns are found), with the change's id: a reader
// taking the first and a guard judging the last would disagree on what is written.
std::optional<std::pair<int, std::string>> namedTwice(const std::vector<Delta> &delta)
{
    for (const Delta &d : delta) {
        for (const Named *list : {&d.key, &d.old, &d.values}) {
            std::set<std::string> seen;
            for (const auto &[name, value] : *list) {
                std::string folded = name;
                for (char &c : folded)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
                if (!seen.insert(std::move(folded)).second)
                    return std::make_pair(d.id, name);
            }
        }
        for (const auto &[name, rows] : d.nested) {
            if (auto twice = namedTwice(rows))
                return twice;
        }
    }
    return std::nullopt;
}

// The most values a row of the provider may name in one list: as many as its widest set has
// columns (a row naming one twice is refused anyway).
std::size_t widest(const TableSet &set)
{
    std::size_t most = set.columns.size();
    for (const NestedSet &n : set.nested)
        most = std::max(most, widest(n.set));
    return most;
}

// What an apply may take beside its packet (its change log decoded, the current values of the
// rows it refuses) before it holds more of the server's memory: as much as its packet, for
// which its request was counted a second time, or this much when the packet is smaller.
constexpr std::size_t kOwnAtLeast = 1 << 20;

} // namespace

std::vector<std::uint8_t> DataModule::State::apply(const std::string &user, const std::string &userName,
                                                   const Provider &p, int maxErrors,
                                                   std::span<const std::uint8_t> bytes,
                                                   const std::function<bool(std::size_t)> &hold) const
{
    Holding holding(std::max(bytes.size(), kOwnAtLeast), hold);
    std::vector<Delta> delta;
    try {
        delta = readDelta(bytes, {limits.deltaRows, widest(p.root)}, holding);
    } catch (const platform::wire::DecodeError &e) {
        fault("EInvalidParameter", e.what());
    }
    // Such a change is refused with the whole apply, whatever the errors allowed.
    if (const auto twice = namedTwice(delta)) {
        std::vector<Refusal> refused;
        refused.push_back({twice->first, "欄位 " + twice->second + " 重複", std::nullopt});
        return applyAnswer(false, refused, {});
    }

    std::vector<Refusal> refusals;
    std::vector<std::pair<int, std::int64_t>> tokens;
    bool committed = false;
    server.database().lock().transaction([&](const Database::Locked &db) {
        Applier applier(db, user, userName, maxErrors, p, holding);
        if (!delta.empty() && takeRefusal(p.name)) {
            applier.refuseAll(delta, kRefusedByControl);
        } else {
            for (const Delta &d : delta)
                applier.row(p.root, d, nullptr, nullptr);
        }
        committed = !applier.overLimit();
        refusals = std::move(applier.refusals);
        if (committed)
            tokens = std::move(applier.tokens);
        return committed;
    });
    return applyAnswer(committed, refusals, tokens);
}

} // namespace fireserver::providers
