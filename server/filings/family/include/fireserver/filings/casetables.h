#pragma once

#include <string>

// Where a filing module keeps its cases: the tables and columns that the status guard and the
// department's steps work on. Each module fills one with its own names.
namespace fireserver::filings {

struct CaseTables
{
    std::string module; // "ICGMRM"

    // The cases.
    std::string cases;       // "CGM"
    std::string key;         // "CGMID"
    std::string status;      // "CGMSTATUS"
    std::string applyDate;   // "CGADATE"
    std::string receiptDate; // "CGRDATE"
    std::string result;      // "CGMRESULT"
    std::string squad;       // "S203"
    std::string archived;    // "ISHISTORY"

    // The department's record of a received case, keyed by the case's key.
    std::string records;         // "CGR"
    std::string recordNo;        // "CGRNO"
    std::string recordOfficer;   // "USERNAME"
    std::string recordApplyDate; // "CGADATE"
    std::string recordDate;      // "CGRDATE"
    std::string recordSquad;     // "S203"

    // Attachments and their contents, current and archived.
    std::string attachments;   // "CGMATTS"
    std::string attachmentKey; // "CGMATTSGUID"
    std::string files;         // "CGMFILES"
    std::string fileColumn;    // "CGMFILE"
    std::string archivedFiles; // "H_CGMFILES"
};

} // namespace fireserver::filings
