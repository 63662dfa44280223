#include "fireserver/filings/department.h"

#include "fireserver/filings/guard.h"
#include "fireserver/filings/stamps.h"

namespace fireserver::filings {
namespace {

// One step in one transaction: rolled back when it throws.
template <class F>
void inTransaction(Server &server, F &&step)
{
    const auto db = server.database().lock();
    db.exec("BEGIN IMMEDIATE");
    try {
        step(db);
    } catch (...) {
        db.exec("ROLLBACK");
        throw;
    }
    db.exec("COMMIT");
}

} // namespace

Department::Department(Server &server, CaseTables tables) : server_(server), tables_(std::move(tables)) {}

namespace {

struct CaseRow
{
    std::string status, applyDate, archived;
};

CaseRow stored(const Database::Locked &db, const CaseTables &t, const std::string &caseId)
{
    Statement s(db, "SELECT " + t.status + ", " + t.applyDate + ", " + t.archived + " FROM " + t.cases + " WHERE "
                        + t.key + " = ?");
    s.bind(1, caseId);
    if (!s.step())
        throw DepartmentRefusal("查無此案件: " + caseId);
    return {s.text(0), s.text(1), s.text(2)};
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
    inTransaction(server_, [&](const Database::Locked &db) {
        const CaseRow c = stored(db, t, caseId);
        if (c.status != kApplying)
            throw DepartmentRefusal("案件單況為" + quoted(c.status) + "，只有" + quoted(kApplying) + "的案件可以收件");
        const std::string at = receipt.at.empty() ? stampNow() : receipt.at;
        std::int64_t number = 0;
        if (receipt.number) {
            number = *receipt.number;
        } else {
            Statement next(db, "SELECT ifnull(max(CAST(" + t.recordNo + " AS INTEGER)), 0) + 1 FROM " + t.records);
            next.step();
            number = next.integer(0);
        }
        setStatus(db, t, caseId, kReceived);
        Statement(db, "UPDATE " + t.cases + " SET " + t.receiptDate + " = ?, " + t.squad + " = ? WHERE " + t.key + " = ?")
            .bind(1, at)
            .bind(2, receipt.squad)
            .bind(3, caseId)
            .run();
        Statement(db, "INSERT OR REPLACE INTO " + t.records + " (" + t.key + ", " + t.recordNo + ", " + t.recordOfficer
                          + ", " + t.recordApplyDate + ", " + t.recordDate + ", " + t.recordSquad
                          + ") VALUES (?, ?, ?, ?, ?, ?)")
            .bind(1, caseId)
            .bind(2, std::to_string(number))
            .bind(3, receipt.officer)
            .bindValue(4, c.applyDate.empty() ? DbValue{} : DbValue{c.applyDate})
            .bind(5, at)
            .bind(6, receipt.squad)
            .run();
    });
}

void Department::accept(const std::string &caseId, const std::string &at)
{
    const CaseTables &t = tables_;
    inTransaction(server_, [&](const Database::Locked &db) {
        const CaseRow c = stored(db, t, caseId);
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
    if (reason.empty())
        throw DepartmentRefusal("退件須有理由");
    inTransaction(server_, [&](const Database::Locked &db) {
        const CaseRow c = stored(db, t, caseId);
        if (c.status != kApplying && c.status != kReceived)
            throw DepartmentRefusal("案件單況為" + quoted(c.status) + "，只有" + quoted(kApplying) + "或" + quoted(kReceived)
                                    + "的案件可以退件");
        setStatus(db, t, caseId, kReturned);
        Statement(db, "UPDATE " + t.cases + " SET " + t.result + " = ? WHERE " + t.key + " = ?")
            .bind(1, reason)
            .bind(2, caseId)
            .run();
    });
}

void Department::archive(const std::string &caseId)
{
    const CaseTables &t = tables_;
    inTransaction(server_, [&](const Database::Locked &db) {
        const CaseRow c = stored(db, t, caseId);
        if (c.archived == "1")
            throw DepartmentRefusal("案件已歸檔");
        Statement(db, "UPDATE " + t.cases + " SET " + t.archived + " = '1' WHERE " + t.key + " = ?").bind(1, caseId).run();
        const std::string ofCase =
            " IN (SELECT " + t.attachmentKey + " FROM " + t.attachments + " WHERE " + t.key + " = ?)";
        Statement(db, "INSERT OR REPLACE INTO " + t.archivedFiles + " (" + t.attachmentKey + ", " + t.fileColumn
                          + ") SELECT " + t.attachmentKey + ", " + t.fileColumn + " FROM " + t.files + " WHERE "
                          + t.attachmentKey + ofCase)
            .bind(1, caseId)
            .run();
        Statement(db, "DELETE FROM " + t.files + " WHERE " + t.attachmentKey + ofCase).bind(1, caseId).run();
    });
}

std::string Department::status(const std::string &caseId) const
{
    const auto db = server_.database().lock();
    Statement s(db, "SELECT " + tables_.status + " FROM " + tables_.cases + " WHERE " + tables_.key + " = ?");
    s.bind(1, caseId);
    return s.step() ? s.text(0) : std::string();
}

} // namespace fireserver::filings
