#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/core/server.h"
#include "server/filings/family/casetables.h"

// The department's side of a filing module, as tests and a person trying the demo play it:
// receiving, accepting, returning and archiving cases. Never reachable through the module's
// providers; the command line reaches it only with --test-controls.
namespace fireserver::filings {

// A step the case's stored state does not allow; the message says why.
class DepartmentRefusal : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Department
{
public:
    Department(Server &server, CaseTables tables);

    struct Receipt {
        std::string at{};                     // "yyyy-MM-dd HH:mm:ss.zzz"; empty: now
        std::string squad{};                  // the receiving squad; empty: the case's, else "101"
        std::string officer = "陳志明";       // the receiving officer
        std::optional<std::int64_t> number{}; // the receipt number; none: the next free one
    };

    // "申請中" -> "已收件": the case's receipt date and squad, and the department's record.
    void receive(const std::string &caseId, const Receipt &receipt);
    void receive(const std::string &caseId) { receive(caseId, Receipt{}); }
    // "已收件" -> "已受理": the record's date becomes the acceptance's.
    void accept(const std::string &caseId, const std::string &at = {});
    // "申請中" or "已收件" -> "已退件", with the reason the client shows.
    void returnCase(const std::string &caseId, const std::string &reason);
    // Marks the case archived and moves its attachments' contents to the archive.
    void archive(const std::string &caseId);

    // The stored cases, of one owner or (empty) of everyone: by owner, cases being edited
    // first, then the latest applications.
    struct Listed {
        std::string key, status, name, owner, applied, received; // dates as stored, "" for none
    };
    std::vector<Listed> list(const std::string &owner = {}) const;

    // The case's stored status; empty when there is no such case.
    std::string status(const std::string &caseId) const;

    // A stored row: its columns by name, values as text ("" for null; contents by length).
    using Row = std::map<std::string, std::string>;
    struct CaseReading {
        Row caseRow;
        std::map<std::string, std::vector<Row>> rows; // the case's row tables, by table
        std::vector<Row> attachments;                 // with "XSIZE" and "YSIZE", the contents' lengths
        std::optional<Row> record;
    };
    // Everything stored of the case, for assertions and for a person checking the demo.
    CaseReading read(const std::string &caseId) const;
    // The reading as lines "TABLE: COLUMN=value; ...", one a row: the case, its rows, its
    // attachments, its record.
    std::string describe(const CaseReading &reading) const;

    const CaseTables &tables() const { return tables_; }

private:
    Server &server_;
    CaseTables tables_;
};

} // namespace fireserver::filings
