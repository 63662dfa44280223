/*
 * Derives all of a filing module's table and column names from its case code, so every module
 * follows one naming scheme. For example, code "CGM" gives key "CGMID", and through its first two
 * letters gives records table "CGR" and apply date "CGADATE". The owner, squad and archive columns
 * use fixed names shared by all modules.
 */
#include "server/filings/family/casetables.h"

namespace fireserver::filings {

CaseTables caseTablesFor(const std::string &module, const std::string &code, std::vector<std::string> rowTables)
{
    // A code shorter than two characters is taken whole by substr, without throwing.
    const std::string two = code.substr(0, 2);
    CaseTables t;
    t.module = module;
    t.cases = code;
    t.key = code + "ID";
    t.status = code + "STATUS";
    t.applyDate = two + "ADATE";
    t.receiptDate = two + "RDATE";
    t.result = code + "RESULT";
    t.squad = "S203";
    t.archived = "ISHISTORY";
    t.records = two + "R";
    t.recordNo = two + "RNO";
    t.recordOfficer = "USERNAME";
    t.recordApplyDate = t.applyDate;
    t.recordDate = t.receiptDate;
    t.recordSquad = "S203";
    t.attachments = code + "ATTS";
    t.attachmentKey = code + "ATTSGUID";
    t.files = code + "FILES";
    t.fileColumn = code + "FILE";
    t.archivedFiles = "H_" + code + "FILES";
    t.kind = code + "KIND";
    t.name = code + "NAME";
    t.address = code + "ADDR";
    t.manager = code + "MAN";
    t.memo = code + "MEMO";
    t.owner = "CDCUSERID";
    t.attachmentKind = code + "ATTSKIND";
    t.attachmentKindName = code + "ATTSKINDNAME";
    t.attachmentName = code + "ATTSNAME";
    t.kinds = code + "ATTSKIND";
    t.kindMust = code + "MUST";
    t.rowTables = std::move(rowTables);
    return t;
}

} // namespace fireserver::filings
