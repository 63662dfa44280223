/*
 * Carries out the fire department's steps on a case. Each step runs in one transaction that first
 * reads the stored case and throws DepartmentRefusal when its status or archive flag forbids the
 * step. Receiving moves an applying case to received, sets its receipt date and squad, and writes
 * its department record. Accepting moves a received case to accepted and dates the record.
 * Returning moves an applying or received case to returned with a reason, and archiving moves
 * current attachment contents into the archived table. list, status, read and describe give
 * read-only views for listing and display.
 */
#include "server/filings/family/department.h"

#include "server/filings/family/guard.h"
#include "server/filings/family/stamps.h"

namespace fireserver::filings {

Department::Department(Server &server, CaseTables tables) : server_(server), tables_(std::move(tables)) {}

namespace {

// Only the columns the department's checks need, all read as text.
struct CaseRow {
    std::string status, applyDate, archived, squad;
};

CaseRow stored(const Database::Locked &db, const CaseTables &t, const std::string &caseId)
{
    Statement s(db,
                "SELECT " + t.status + ", " + t.applyDate + ", " + t.archived + ", " + t.squad + " FROM " + t.cases
                    + " WHERE " + t.key + " = ?");
    s.bind(1, caseId);
    // A missing case is refused instead of yielding an empty row, so every step after this works
    // on a stored case.
    if (!s.step())
        throw DepartmentRefusal("查無此案件: " + caseId);
    return {s.text(0), s.text(1), s.text(2), s.text(3)};
}

void setStatus(const Database::Locked &db, const CaseTables &t, const std::string &caseId, const std::string &status)
{
    Statement(db, "UPDATE " + t.cases + " SET " + t.status + " = ? WHERE " + t.key + " = ?")
        .bind(1, status)
        .bind(2, caseId)
        .run();
}

std::string quoted(const std::string &status)
{
    return "「" + status + "」";
}

} // namespace

void Department::receive(const std::string &caseId, const Receipt &receipt)
{
    const CaseTables &t = tables_;
    server_.database().lock().transaction([&](const Database::Locked &db) {
        const CaseRow c = stored(db, t, caseId);
        if (c.status != kApplying)
            throw DepartmentRefusal("案件單況為" + quoted(c.status) + "，只有" + quoted(kApplying) + "的案件可以收件");
        // An empty receipt time means the current time.
        const std::string at = receipt.at.empty() ? stampNow() : receipt.at;
        // The squad the applicant chose receives the case unless another is named; either
        // must be one of the squads.
        const std::string squad = !receipt.squad.empty() ? receipt.squad : !c.squad.empty() ? c.squad : "101";
        // When neither the receipt nor the case names a squad, code 101 is used. Whichever squad
        // is picked must exist in S203, and the refusal message differs depending on whether the
        // receipt named it.
        Statement known(db, "SELECT 1 FROM S203 WHERE S203 = ?");
        known.bind(1, squad);
        if (!known.step())
            throw DepartmentRefusal(receipt.squad.empty()
                                        ? "案件所選的分隊代碼「" + squad + "」不在分隊資料中，請指定收件分隊"
                                        : "分隊代碼「" + squad + "」不在分隊資料中");
        std::int64_t number = 0;
        if (receipt.number) {
            number = *receipt.number;
        } else {
            // Without a given number, the next record number is one past the largest stored number
            // read as an integer (non-numeric text casts to 0), or 1 when there are no records;
            // records 7 and 12 give 13.
            Statement next(db, "SELECT ifnull(max(CAST(" + t.recordNo + " AS INTEGER)), 0) + 1 FROM " + t.records);
            next.step();
            number = next.integer(0);
        }
        // All checks above come before the first write, so a refusal leaves the case unchanged.
        setStatus(db, t, caseId, kReceived);
        Statement(db,
                  "UPDATE " + t.cases + " SET " + t.receiptDate + " = ?, " + t.squad + " = ? WHERE " + t.key + " = ?")
            .bind(1, at)
            .bind(2, squad)
            .bind(3, caseId)
            .run();
        // Replaces any record already stored under the case key, so a case keeps at most one
        // record; an empty stored apply date is written as NULL rather than as an empty string.
        Statement(db,
                  "INSERT OR REPLACE INTO " + t.records + " (" + t.key + ", " + t.recordNo + ", " + t.recordOfficer
                      + ", " + t.recordApplyDate + ", " + t.recordDate + ", " + t.recordSquad
                      + ") VALUES (?, ?, ?, ?, ?, ?)")
            .bind(1, caseId)
            .bind(2, std::to_string(number))
            .bind(3, receipt.officer)
            .bindValue(4, c.applyDate.empty() ? DbValue{} : DbValue{c.applyDate})
            .bind(5, at)
            .bind(6, squad)
            .run();
    });
}

void Department::accept(const std::string &caseId, const std::string &at)
{
    const CaseTables &t = tables_;
    server_.database().lock().transaction([&](const Database::Locked &db) {
        const CaseRow c = stored(db, t, caseId);
        // Only a received case can be accepted. The acceptance time (or now, when at is empty)
        // overwrites the record's date, and if no record exists the update changes no rows.
        if (c.status != kReceived)
            throw DepartmentRefusal("案件單況為" + quoted(c.status) + "，只有" + quoted(kReceived) + "的案件可以受理");
        setStatus(db, t, caseId, kAccepted);
        Statement(db, "UPDATE " + t.records + " SET " + t.recordDate + " = ? WHERE " + t.key + " = ?")
            .bind(1, at.empty() ? stampNow() : at)
            .bind(2, caseId)
            .run();
    });
}

void Department::returnCase(const std::string &caseId, const std::string &reason)
{
    const CaseTables &t = tables_;
    // A reason that is empty or holds only spaces and tabs is refused before the database is
    // locked.
    if (reason.find_first_not_of(" \t") == std::string::npos)
        throw DepartmentRefusal("退件須有理由");
    server_.database().lock().transaction([&](const Database::Locked &db) {
        const CaseRow c = stored(db, t, caseId);
        if (c.status != kApplying && c.status != kReceived)
            throw DepartmentRefusal("案件單況為" + quoted(c.status) + "，只有" + quoted(kApplying) + "或"
                                    + quoted(kReceived) + "的案件可以退件");
        setStatus(db, t, caseId, kReturned);
        // The reason goes into the result column, which the client guard lets applicants only
        // clear.
        Statement(db, "UPDATE " + t.cases + " SET " + t.result + " = ? WHERE " + t.key + " = ?")
            .bind(1, reason)
            .bind(2, caseId)
            .run();
    });
}

void Department::archive(const std::string &caseId)
{
    const CaseTables &t = tables_;
    server_.database().lock().transaction([&](const Database::Locked &db) {
        const CaseRow c = stored(db, t, caseId);
        // Archiving ignores the status; it only refuses a case that is already archived.
        if (c.archived == "1")
            throw DepartmentRefusal("案件已歸檔");
        Statement(db, "UPDATE " + t.cases + " SET " + t.archived + " = '1' WHERE " + t.key + " = ?")
            .bind(1, caseId)
            .run();
        // Selects the case's attachment keys; both the copy and the delete bind the same case id
        // into it.
        const std::string ofCase =
            " IN (SELECT " + t.attachmentKey + " FROM " + t.attachments + " WHERE " + t.key + " = ?)";
        // Copies first and then deletes, so each of the case's contents ends up only in the
        // archived table; OR REPLACE overwrites an archived copy already stored under the same
        // key.
        Statement(db,
                  "INSERT OR REPLACE INTO " + t.archivedFiles + " (" + t.attachmentKey + ", " + t.fileColumn
                      + ") SELECT " + t.attachmentKey + ", " + t.fileColumn + " FROM " + t.files + " WHERE "
                      + t.attachmentKey + ofCase)
            .bind(1, caseId)
            .run();
        Statement(db, "DELETE FROM " + t.files + " WHERE " + t.attachmentKey + ofCase).bind(1, caseId).run();
    });
}

std::vector<Department::Listed> Department::list(const std::string &owner) const
{
    const CaseTables &t = tables_;
    const auto db = server_.database().lock();
    // An empty owner lists every case. Within each owner, cases without an apply date sort first
    // (IS NOT NULL gives 0), then the newest applied, with the key breaking ties.
    Statement s(db,
                "SELECT " + t.key + ", " + t.status + ", " + t.name + ", " + t.owner + ", " + t.applyDate + ", "
                    + t.receiptDate + " FROM " + t.cases + (owner.empty() ? "" : " WHERE " + t.owner + " = ?")
                    + " ORDER BY " + t.owner + ", " + t.applyDate + " IS NOT NULL, " + t.applyDate + " DESC, " + t.key,
                Statement::Once);
    if (!owner.empty())
        s.bind(1, owner);
    std::vector<Listed> out;
    while (s.step())
        out.push_back({s.text(0), s.text(1), s.text(2), s.text(3), s.text(4), s.text(5)});
    return out;
}

std::string Department::status(const std::string &caseId) const
{
    const auto db = server_.database().lock();
    Statement s(db, "SELECT " + tables_.status + " FROM " + tables_.cases + " WHERE " + tables_.key + " = ?");
    s.bind(1, caseId);
    // An unknown case gives an empty string rather than a refusal.
    return s.step() ? s.text(0) : std::string();
}

namespace {

std::string asText(const DbValue &v)
{
    // Renders a stored value as text: integers and doubles through to_string, blobs as their size
    // such as "2048 bytes", and NULL as an empty string.
    if (const auto *t = std::get_if<std::string>(&v))
        return *t;
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return std::to_string(*i);
    if (const auto *d = std::get_if<double>(&v))
        return std::to_string(*d);
    if (const auto *b = std::get_if<std::vector<std::uint8_t>>(&v))
        return std::to_string(b->size()) + " bytes";
    return {};
}

// Every row the query answers, its columns by name.
std::vector<Department::Row> rows(const Database::Locked &db, const std::string &sql, const std::string &caseId)
{
    Statement s(db, sql, Statement::Once);
    s.bind(1, caseId);
    std::vector<Department::Row> out;
    while (s.step()) {
        Department::Row row;
        // Column names come from the statement itself, so SELECT * yields each table's columns
        // without a fixed list.
        for (int i = 0; i < sqlite3_column_count(s.handle()); ++i)
            row.emplace(sqlite3_column_name(s.handle(), i), asText(s.value(i)));
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace

Department::CaseReading Department::read(const std::string &caseId) const
{
    const CaseTables &t = tables_;
    const auto db = server_.database().lock();
    CaseReading r;
    auto found = rows(db, "SELECT * FROM " + t.cases + " WHERE " + t.key + " = ?", caseId);
    if (found.empty())
        throw DepartmentRefusal("查無此案件: " + caseId);
    r.caseRow = std::move(found.front());
    for (const std::string &table : t.rowTables)
        r.rows[table] = rows(db, "SELECT * FROM " + table + " WHERE " + t.key + " = ? ORDER BY rowid", caseId);
    // Each attachment comes with XSIZE and YSIZE, the byte lengths of its current and archived
    // contents, or 0 when there are none; here the current size does not depend on who stored the
    // contents.
    r.attachments = rows(db,
                         "SELECT A.*, ifnull((SELECT length(F." + t.fileColumn + ") FROM " + t.files + " F WHERE F."
                             + t.attachmentKey + " = A." + t.attachmentKey + "), 0) AS XSIZE, ifnull((SELECT length(H."
                             + t.fileColumn + ") FROM " + t.archivedFiles + " H WHERE H." + t.attachmentKey + " = A."
                             + t.attachmentKey + "), 0) AS YSIZE FROM " + t.attachments + " A WHERE A." + t.key
                             + " = ? ORDER BY A.rowid",
                         caseId);
    auto record = rows(db, "SELECT * FROM " + t.records + " WHERE " + t.key + " = ?", caseId);
    // A case that has not been received has no record, so record stays empty.
    if (!record.empty())
        r.record = std::move(record.front());
    return r;
}

std::string Department::describe(const CaseReading &reading) const
{
    const CaseTables &t = tables_;
    std::string out;
    // Each row becomes one line, "table: column=value; column=value", with its columns in the
    // row's iteration order.
    const auto line = [&out](const std::string &table, const Row &row) {
        out += table + ":";
        const char *separator = " ";
        for (const auto &[column, value] : row) {
            out += separator + column + "=" + value;
            separator = "; ";
        }
        out += "\n";
    };
    line(t.cases, reading.caseRow);
    for (const auto &[table, rows] : reading.rows) {
        for (const Row &row : rows)
            line(table, row);
    }
    for (const Row &row : reading.attachments)
        line(t.attachments, row);
    if (reading.record)
        line(t.records, *reading.record);
    return out;
}

} // namespace fireserver::filings
