#pragma once

#include <string>
#include <utility>
#include <vector>

// How a remote data module's provider is declared: what it reads, what the client may
// write and name in conditions, and how its rows are scoped to the logged-in user. The
// framework (module.h) turns a declaration into the Open and Apply operations; no provider
// writes SQL for the client's input by hand.
namespace fireserver::providers {

// The column types on the wire (the client's field types). Storage in SQLite: text types,
// decimals and time stamps ("yyyy-MM-dd HH:mm:ss.zzz") as TEXT, integers and booleans as
// INTEGER, floats as REAL, blobs as BLOB.
enum class ColumnType { String, WideString, Memo, Blob, Graphic, Integer, Float, Boolean, DateTime, TimeStamp, Bcd };

struct Column
{
    std::string name;
    ColumnType type = ColumnType::String;
    int size = 0; // String: code-page-950 bytes; WideString: characters; 0: unlimited
    int precision = 0, scale = 0; // Bcd
    // A read-only column computed or joined by the server ("S.S203NAME"); empty: a column of
    // the set's own table.
    std::string expr;
    bool writable = true;  // the client may write it (ignored for expr columns)
    bool condition = false; // a condition fragment may name it
};

struct NestedSet;

// One table behind a provider or behind one of its nested sets. Its rows are read as
// alias "M" (the provider's table) or "N" (a nested table).
struct TableSet
{
    std::string table;
    std::vector<Column> columns; // in the provider's column order
    std::vector<std::string> key;
    // A column of the table (shown or not) holding the owner's user ID: reads and writes are
    // limited to the session's user, inserts take it from the session. Nested sets without
    // one are scoped through their master.
    std::string ownerColumn;
    std::string joins;   // "LEFT JOIN S203 S ON S.S203 = M.S203", for expr columns
    std::string orderBy; // "M.CCMSEQ"
    bool insert = true, update = true, remove = true;
    std::vector<NestedSet> nested;
};

struct NestedSet
{
    std::string name;                                      // the data-set field: "qCGMAtts"
    std::vector<std::pair<std::string, std::string>> link; // master column -> nested column
    TableSet set;
};

// A named input parameter: selects rows whose column equals its value.
struct NamedParam
{
    std::string name;   // "CGMID"
    std::string column; // a column of the provider's table
};

struct Provider
{
    std::string name; // "pCGMList"
    TableSet root;
    std::vector<NamedParam> params;
    // Takes condition fragments (unnamed string parameters); with none it answers no rows.
    bool conditions = false;
};

// Limits of what one request may ask for.
struct Limits
{
    std::size_t fragmentLength = 4000; // characters of one condition fragment
    int fragments = 32;                // condition fragments per open
    int depth = 16;                    // parentheses
    int inItems = 500;                 // items of one IN list
    std::size_t deltaRows = 100000;    // rows of one change log, nested rows included
};

} // namespace fireserver::providers
