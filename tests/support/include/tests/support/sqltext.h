#pragma once

// What tests against the reference server read back from its SQLite store, as text.

#include <sqlite3.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace sqltext {

// The first column of the query's first row: "<null>" for a null, "<none>" without a row.
inline std::string value(sqlite3 *db, const std::string &query)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, query.c_str(), -1, &s, nullptr);
    std::string out = "<none>";
    if (s && sqlite3_step(s) == SQLITE_ROW) {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
        out = t ? t : "<null>";
    }
    sqlite3_finalize(s);
    return out;
}

// Every row of the query as "a|b|c" ("<null>" for a null); an error names the query instead.
inline std::vector<std::string> rows(sqlite3 *db, const std::string &query)
{
    std::vector<std::string> out;
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        out.push_back(std::string("<error: ") + sqlite3_errmsg(db) + " in " + query + ">");
        return out;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::string line;
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
            line += (i ? "|" : "") + std::string(t ? t : "<null>");
        }
        out.push_back(std::move(line));
    }
    sqlite3_finalize(s);
    return out;
}

// The first column of the query's first row byte for byte (a blob), empty without a row.
inline std::string blob(sqlite3 *db, const std::string &query)
{
    sqlite3_stmt *s = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(s, 0));
        out.assign(p ? p : "", std::size_t(sqlite3_column_bytes(s, 0)));
    }
    sqlite3_finalize(s);
    return out;
}

// Every row of the tables in rowid order, each value (blobs byte for byte) followed by '|':
// to show that nothing changed.
template <class Tables>
std::string dumpTables(sqlite3 *db, const Tables &tables)
{
    std::string out;
    for (const auto &table : tables) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, (std::string("SELECT * FROM ") + table + " ORDER BY rowid").c_str(), -1, &s, nullptr);
        out += std::string(table) + ":\n";
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                const auto *p = static_cast<const char *>(sqlite3_column_blob(s, i));
                out += p ? std::string(p, std::size_t(sqlite3_column_bytes(s, i))) : "<null>";
                out += '|';
            }
            out += '\n';
        }
        sqlite3_finalize(s);
    }
    return out;
}

inline std::string dump(sqlite3 *db, std::initializer_list<const char *> tables)
{
    return dumpTables(db, tables);
}

inline std::string dump(sqlite3 *db, const std::vector<std::string> &tables)
{
    return dumpTables(db, tables);
}

} // namespace sqltext
