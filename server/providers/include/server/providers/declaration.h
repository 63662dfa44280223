#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/core/database.h"

// How a remote data module's provider is declared: what it reads, what the client may
// write and name in conditions, and how its rows are scoped to the logged-in user. The
// framework (module.h) turns a declaration into the Open and Apply operations; no provider
// writes SQL for the client's input by hand.
namespace fireserver::providers {

// The column types on the wire (the client's field types). Storage in SQLite: text types,
// decimals and time stamps ("yyyy-MM-dd HH:mm:ss.zzz") as TEXT, integers and booleans as
// INTEGER, floats as REAL, blobs as BLOB.
enum class ColumnType { String, WideString, Memo, Blob, Graphic, Integer, Float, Boolean, DateTime, TimeStamp, Bcd };

// The most a memo column stores, in code-page-950 bytes; a longer text refuses its row.
inline constexpr std::size_t kMemoBytes = 65536;

struct Column {
    std::string name;
    ColumnType type = ColumnType::String;
    int size = 0;                 // String: code-page-950 bytes; WideString: characters; 0: unlimited
    int precision = 0, scale = 0; // Bcd
    // A column the server computes: an SQL expression over the set's row (alias "M" or "N")
    // and its joins ("S.S203NAME", or a sub-select such as the length of stored contents);
    // empty: a column of the set's own table. Read-only: whatever a client sends for it is
    // ignored.
    std::string expr;
    // false: a column only the server writes (dates the department sets, an archive mark).
    // A change that gives it a value other than the stored one is refused.
    bool writable = true;
    bool condition = false; // a condition fragment may name it
    // A key the client makes: only a GUID in braces is stored ("{5A2E7C91-3D4B-...}",
    // hexadecimal digits of either case).
    bool guid = false;
};

// Rows of another table that go when a row is deleted: those whose `link` columns equal the
// deleted row's, each with its own cascades first.
struct Cascade {
    std::string table;
    std::vector<std::pair<std::string, std::string>> link; // deleted row's column -> this table's column
    std::vector<Cascade> cascades;
    // A column of `table` holding who stored the row (contents uploaded ahead of the row that
    // names them): a row may name only rows the session's user stored, and a delete takes
    // only those. Empty: the rows belong to the deleted row whoever stored them.
    std::string ownerColumn = {};
};

struct NestedSet;

// One table behind a provider or behind one of its nested sets. Its rows are read as
// alias "M" (the provider's table) or "N" (a nested table).
struct TableSet {
    std::string table;
    std::vector<Column> columns; // in the provider's column order
    // Further columns of the table that named parameters and condition fragments may name
    // (marked `condition` for fragments) but that the provider does not send: the county
    // that selects a county's districts.
    std::vector<Column> filters;
    std::vector<std::string> key;
    // A column of the table (shown or not) holding the owner's user ID: reads and writes are
    // limited to the session's user, inserts take it from the session in full, and whatever
    // a client sends for it is ignored. Nested sets without one are scoped through their
    // master.
    std::string ownerColumn;
    // For a provider's table that has no owner column of its own: the condition, on alias
    // "M" with one '?' for the user ID, that limits its rows to the user through another
    // table: "M.CGMID IN (SELECT C.CGMID FROM CGM C WHERE C.CDCUSERID = ?)".
    std::string ownerScope;
    std::string joins;                                // "LEFT JOIN S203 S ON S.S203 = M.S203", for expr columns
    std::string orderBy;                              // "M.CCMSEQ"
    bool insert = true, update = true, remove = true; // what clients may do to its rows
    std::vector<NestedSet> nested;                    // their rows go with a deleted row
    std::vector<Cascade> cascades;                    // further rows that go with a deleted row
};

struct NestedSet {
    std::string name;                                      // the data-set field: "qCGMAtts"
    std::vector<std::pair<std::string, std::string>> link; // master column -> nested column
    TableSet set;
};

// How a named input parameter selects rows.
enum class Match {
    Equal,   // the column equals the value (a null value selects nothing)
    AtLeast, // a lower bound: column >= value; a null value sets no bound
    Below    // an upper bound: column < value; a null value sets no bound
};

struct NamedParam {
    std::string name; // "CGMID"
    // A column of the provider's table: one of its columns, or for Match::Equal also one it
    // does not show (a record found by its case's key).
    std::string column;
    Match match = Match::Equal;
};

// ------------------------------------------------------------------ guards

enum class Change { Insert, Update, Delete };

// A row as stored, or as a change would leave it: the table's columns by name.
struct RowImage {
    std::map<std::string, DbValue> values;

    bool has(const std::string &column) const { return values.count(column) > 0; }
    bool isNull(const std::string &column) const;
    // The value as text: "" when null, missing, or not text.
    std::string text(const std::string &column) const;
};

// One change as a guard sees it, inside the apply's transaction, before it is written.
struct GuardCheck {
    const std::string &provider; // "pCGM"
    const std::string &set;      // "" for the provider's own rows, else the nested set ("qCGMAtts")
    Change change;
    const RowImage *before;                  // the stored row; nullptr for an insert
    const RowImage &after;                   // as the change leaves it (a delete: as stored)
    const std::vector<std::string> &written; // the columns the change writes, as declared
    // The provider's row this change belongs to (for the provider's own rows, the row
    // itself): as stored when the apply reached it (nullptr when the apply inserts it), and
    // as the apply has left it so far.
    const RowImage *rootBefore;
    const RowImage &rootAfter;
    // The session's user (ID and name as logged in), and the database inside the apply's
    // transaction, for rules that depend on other rows (a file's attachment and its case).
    // Read only.
    const std::string &user;
    const std::string &userName;
    const Database::Locked &db;
};

// A provider's rule on what may change: a refusal's message, or nothing to let the change
// be written. Called for every inserted, updated or deleted row of the provider and of its
// nested sets (an update that writes nothing is no change); a refusal refuses the row like
// any other, and with it its nested changes.
using Guard = std::function<std::optional<std::string>(const GuardCheck &)>;

// A provider's rule on a row as a whole: called for each of the provider's own rows that the
// apply inserted or updated, once the row's nested changes are written too, with the row as
// stored before the apply (nullptr for an insert) and as stored now. A refusal undoes the row
// with its nested changes and refuses them. For rules that nested rows can meet in the same
// apply: a case filed together with the attachment it must have.
struct RowCheck {
    const std::string &provider;
    const RowImage *before;
    const RowImage &after;
    const std::string &user;
    const Database::Locked &db;
};
using Settle = std::function<std::optional<std::string>(const RowCheck &)>;

struct Provider {
    std::string name; // "pCGMList"
    TableSet root;
    std::vector<NamedParam> params;
    // Takes condition fragments (unnamed string parameters); with none it answers no rows.
    bool conditions = false;
    Guard guard = {}; // none: every change the declaration allows is written
    Settle settle = {};
};

// Contents stored ahead of the row that names them (an attachment's file before its row):
// rows of `table` whose `column` no row of `parentTable` names in `parentColumn` are removed
// by DataModule::sweepOrphans once they are older than its age. `storedAt` is a column of
// the table holding when the row was stored, UTC "yyyy-MM-dd HH:mm:ss", as SQLite's
// CURRENT_TIMESTAMP default writes it.
struct OrphanRule {
    std::string table, column, parentTable, parentColumn, storedAt;
};

// Limits of what one request may ask for.
struct Limits {
    std::size_t fragmentLength = 4000; // characters of one condition fragment
    int fragments = 32;                // condition fragments per open
    int depth = 16;                    // parentheses
    int inItems = 500;                 // items of one IN list
    std::size_t deltaRows = 100000;    // rows of one change log, nested rows included
};

} // namespace fireserver::providers
