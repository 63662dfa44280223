#pragma once

#include <string>
#include <vector>

// Where a filing module keeps its cases: the tables and columns that the shared providers, the
// status guard and the department's steps work on. Every module names them after its code the
// same way (casetables.cpp), so a module is described by its code and its own row tables.
namespace fireserver::filings {

struct CaseTables {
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

    // The case's further columns that every module has.
    std::string kind;    // "CGMKIND": the requested items
    std::string name;    // "CGMNAME"
    std::string address; // "CGMADDR"
    std::string manager; // "CGMMAN"
    std::string memo;    // "CGMMEMO"
    std::string owner;   // "CDCUSERID"

    // The attachment rows' kind and name, and the module's attachment kinds.
    std::string attachmentKind;     // "CGMATTSKIND"
    std::string attachmentKindName; // "CGMATTSKINDNAME"
    std::string attachmentName;     // "CGMATTSNAME"
    std::string kinds;              // "CGMATTSKIND": the kinds' table
    std::string kindMust;           // "CGMMUST"

    // The tables of the case's own rows besides attachments (staff, training, lists), each
    // keyed by the case's key: they go with the case and the department's reading lists them.
    std::vector<std::string> rowTables;
};

// The tables and columns of the module `module` ("ICHMRM") whose code is `code` ("CHM"): the
// names the four filing modules share, built from the code; the record's names from its
// first two letters ("CHR", "CHRNO", "CHADATE", "CHRDATE").
CaseTables caseTablesFor(const std::string &module, const std::string &code, std::vector<std::string> rowTables);

} // namespace fireserver::filings
