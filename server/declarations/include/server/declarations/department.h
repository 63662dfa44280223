#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The department's side of a declaration, as tests and `fire-server --test-controls
// department ICCMRM ...` play it: receiving, accepting, returning and archiving filed cases, with the notice each
// status change leaves for the case's owner, and switches that make the next document or apply fail.
namespace fireserver::declarations {

class DepartmentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Department
{
public:
    struct State;
    explicit Department(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // "申報中" -> "待簽章".
    void receive(const std::string &ccmid);
    // "申報中" or "待簽章" -> "已受理", with the acceptance time, remark and officer.
    void accept(const std::string &ccmid, const std::string &result = "符合規定", const std::string &officer = "F001");
    // "申報中" or "待簽章" -> "已退件": the reason in IBRESULT and a history row.
    void returnCase(const std::string &ccmid, const std::string &reason, const std::string &officer = "F001");
    // The accepted case's files move to the archive (ISHISTORY 1).
    void archive(const std::string &ccmid);

    // The next PrintCCM answers an empty document.
    void failNextPrint();
    // The next PreViewCCM, or PrintAcceptCCM, answers an empty document.
    void failNextPreview();
    void failNextReceipt();
    // Every document takes this much longer to make (zero: as long as its making takes), its
    // turn held meanwhile: as a declaration of many pages would.
    void delayDocuments(std::chrono::milliseconds delay);
    // The next apply to the provider is refused, nothing written.
    void refuseNextApply(const std::string &provider);

    // The stored declarations, of one owner or (empty) of everyone: by owner, those not filed
    // first, then the latest filed. Dates as stored, "" for none.
    struct Listed {
        std::string ccmid, status, premises, owner, filed, accepted;
    };
    std::vector<Listed> list(const std::string &owner = {}) const;

    // The case's status; DepartmentError when there is no such case.
    std::string status(const std::string &ccmid) const;

    // The time the steps stamp ("yyyy-MM-dd HH:mm:ss.zzz"); empty: the clock.
    void setNow(const std::string &stamp);
    std::string now() const;

private:
    std::shared_ptr<State> state_;
};

} // namespace fireserver::declarations
