/*
 * Carries out the department's side of a declaration case. Each change reads the time first and
 * then, in one transaction, checks the case's status, updates ccm_case and adds a notice. A case
 * in the wrong status throws before anything is written. Times come from State::now, which setNow
 * can pin. The failNext and delayDocuments calls only set values in the shared State.
 */
#include "internal.h"

namespace fireserver::declarations {
namespace {

// The case's status, or DepartmentError when there is no such case.
std::string statusOf(const Database::Locked &db, const std::string &ccmid)
{
    Statement s(db, "SELECT IBSTATUS FROM ccm_case WHERE CCMID = ?");
    s.bind(1, ccmid);
    if (!s.step())
        throw DepartmentError("查無此申報案件: " + ccmid);
    return s.text(0);
}

// The case's status is one of `allowed`, or DepartmentError says that `step` needs one.
void expectStatus(const Database::Locked &db, const std::string &ccmid, std::initializer_list<const char *> allowed,
                  const char *step)
{
    const std::string status = statusOf(db, ccmid);
    std::string names;
    for (const char *a : allowed) {
        if (status == a)
            return;
        // The loop returns on the first match, so when it throws, names lists every allowed
        // status, joined as 「A」或「B」.
        names += (names.empty() ? "「" : "或「") + std::string(a) + "」";
    }
    throw DepartmentError("案件狀態為「" + status + "」，只有" + names + "的案件可以" + step);
}

// A notice for the case's owner: its key is the case and the time to the millisecond, so a
// second change within the same millisecond takes the next one.
void addNotice(const Database::Locked &db, const std::string &ccmid, const std::string &status, std::string stamp)
{
    // Probes one millisecond at a time until the case has no notice at that stamp, so two changes
    // stamped .123 are stored at .123 and .124. A stamp that nextMillisecond cannot parse throws
    // invalid_argument.
    for (;;) {
        Statement s(db, "SELECT 1 FROM ccm_notice WHERE CCMID = ? AND ADATE = ?");
        s.bind(1, ccmid).bind(2, stamp);
        if (!s.step())
            break;
        stamp = nextMillisecond(stamp);
    }
    Statement(db, "INSERT INTO ccm_notice (CCMID, ADATE, IBSTATUS) VALUES (?, ?, ?)")
        .bind(1, ccmid)
        .bind(2, stamp)
        .bind(3, status)
        .run();
}

} // namespace

std::string Department::State::now() const
{
    std::lock_guard lock(mutex);
    // An empty fixedNow means the real clock, so setNow with an empty string returns to it.
    return fixedNow.empty() ? clockNow() : fixedNow;
}

void Department::setNow(const std::string &stamp)
{
    std::lock_guard lock(state_->mutex);
    state_->fixedNow = stamp;
}

std::string Department::now() const
{
    return state_->now();
}

std::vector<Department::Listed> Department::list(const std::string &owner) const
{
    const auto db = state_->server.database().lock();
    // With no owner, every case is listed; an owner is bound, never spliced into the text. Within
    // each owner, cases without a CDATE come first because false sorts before true. Filed cases
    // follow, newest first, with CCMID breaking ties.
    Statement s(db,
                std::string("SELECT CCMID, IBSTATUS, SBMNAME, IBUSERID, CDATE, ADATE FROM ccm_case")
                    + (owner.empty() ? "" : " WHERE IBUSERID = ?")
                    + " ORDER BY IBUSERID, CDATE IS NOT NULL, CDATE DESC, CCMID",
                Statement::Once);
    if (!owner.empty())
        s.bind(1, owner);
    std::vector<Listed> out;
    while (s.step())
        out.push_back({s.text(0), s.text(1), s.text(2), s.text(3), s.text(4), s.text(5)});
    return out;
}

std::string Department::status(const std::string &ccmid) const
{
    const auto db = state_->server.database().lock();
    return statusOf(db, ccmid);
}

void Department::receive(const std::string &ccmid)
{
    const std::string now = state_->now();
    state_->server.database().lock().transaction([&](const Database::Locked &db) {
        expectStatus(db, ccmid, {kFiled}, "收件");
        Statement(db, "UPDATE ccm_case SET IBSTATUS = ? WHERE CCMID = ?").bind(1, kSigning).bind(2, ccmid).run();
        addNotice(db, ccmid, kSigning, now);
    });
}

void Department::accept(const std::string &ccmid, const std::string &result, const std::string &officer)
{
    // Read before the transaction so that ADATE and the notice share one stamp.
    const std::string now = state_->now();
    state_->server.database().lock().transaction([&](const Database::Locked &db) {
        expectStatus(db, ccmid, {kFiled, kSigning}, "受理");
        Statement(db, "UPDATE ccm_case SET IBSTATUS = ?, ADATE = ?, IBRESULT = ?, USERID = ? WHERE CCMID = ?")
            .bind(1, kAccepted)
            .bind(2, now)
            .bind(3, result)
            .bind(4, officer)
            .bind(5, ccmid)
            .run();
        addNotice(db, ccmid, kAccepted, now);
    });
}

void Department::returnCase(const std::string &ccmid, const std::string &reason, const std::string &officer)
{
    // Checked before any lock: an empty reason, or one of only spaces and tabs, is refused.
    if (reason.find_first_not_of(" \t") == std::string::npos)
        throw DepartmentError("退件須有理由");
    const std::string now = state_->now();
    state_->server.database().lock().transaction([&](const Database::Locked &db) {
        expectStatus(db, ccmid, {kFiled, kSigning}, "退件");
        std::string officerName = officer;
        {
            Statement s(db, "SELECT USERNAME FROM ccm_officer WHERE USERID = ?");
            s.bind(1, officer);
            if (s.step())
                officerName = s.text(0);
        }
        // The history keeps when the case was filed; a case filed without a time (stored
        // that way by hand) counts as filed now.
        Statement(db,
                  "INSERT INTO ccm_history (CCMID, BACKDATE, SENDDATE, BACKUSER, BACKMEMO) "
                  "SELECT CCMID, ?, COALESCE(CDATE, ?), ?, ? FROM ccm_case WHERE CCMID = ?")
            .bind(1, now)
            .bind(2, now)
            .bind(3, officerName)
            .bind(4, reason)
            .bind(5, ccmid)
            .run();
        // IBRESULT takes the reason and USERID the officer's ID, not the looked-up name.
        Statement(db, "UPDATE ccm_case SET IBSTATUS = ?, IBRESULT = ?, USERID = ? WHERE CCMID = ?")
            .bind(1, kReturned)
            .bind(2, reason)
            .bind(3, officer)
            .bind(4, ccmid)
            .run();
        addNotice(db, ccmid, kReturned, now);
    });
}

void Department::archive(const std::string &ccmid)
{
    state_->server.database().lock().transaction([&](const Database::Locked &db) {
        expectStatus(db, ccmid, {kAccepted}, "歸檔");
        // Files are found through the case's attachment keys, and the copy to ccm_files_archive
        // must precede the delete. The status stays accepted and only ISHISTORY changes, so a
        // second archive passes the check and finds nothing left to move.
        const char *files = "SELECT CCMATTSID FROM ccm_atts WHERE CCMID = ?";
        Statement(db,
                  std::string("INSERT OR REPLACE INTO ccm_files_archive SELECT * FROM ccm_files WHERE CCMGUID IN (")
                      + files + ")")
            .bind(1, ccmid)
            .run();
        Statement(db, std::string("DELETE FROM ccm_files WHERE CCMGUID IN (") + files + ")").bind(1, ccmid).run();
        Statement(db, "UPDATE ccm_case SET ISHISTORY = 1 WHERE CCMID = ?").bind(1, ccmid).run();
    });
}

void Department::failNextPrint()
{
    state_->emptyNextPrint = true;
}

void Department::failNextPreview()
{
    state_->emptyNextPreview = true;
}

void Department::failNextReceipt()
{
    state_->emptyNextReceipt = true;
}

void Department::delayDocuments(std::chrono::milliseconds delay)
{
    state_->documentDelayMs = delay.count();
}

void Department::refuseNextApply(const std::string &provider)
{
    // Requires the ccm data module. A ServiceFault from the provider is rethrown as
    // DepartmentError, so callers of Department see one error type.
    if (!state_->ccm)
        throw DepartmentError("no providers");
    try {
        state_->ccm->refuseNextChange(provider);
    } catch (const ServiceFault &e) {
        throw DepartmentError(e.what());
    }
}

} // namespace fireserver::declarations
