/*
 * Defines the flammable high-pressure-gas filing: its schema and seeded attachment kinds, the case
 * providers and the module built from them. Unlike CHM, its three lists (technicians, storage
 * places, installers) sit in tables keyed by ROWNO with an index on CIMID, so a case may hold any
 * number of rows; definition() wires them as row sets beside the attachments.
 */
#include "server/filings/cim.h"

#include "internal.h"
#include "server/filings/family/squads.h"

namespace fireserver::filings {
namespace {

// The cases, and their three lists: any number of rows per case, told apart by nothing but
// their row number (the token each change finds its row by), so two identical rows stay two.
constexpr const char *kSchema = R"(
CREATE TABLE IF NOT EXISTS CIM (
  CIMID TEXT PRIMARY KEY, CIMSTATUS TEXT NOT NULL, CIMKIND TEXT, CIADATE TEXT, CIMNAME TEXT, CIMADDR TEXT,
  CIMMAN TEXT, S203 TEXT, CIRDATE TEXT, CIMMEMO TEXT, CDCUSERID TEXT NOT NULL, PDATE TEXT,
  ISHISTORY TEXT NOT NULL DEFAULT '0', CIMRESULT TEXT);
CREATE INDEX IF NOT EXISTS CIM_OWNER ON CIM (CDCUSERID, CIMSTATUS);

CREATE TABLE IF NOT EXISTS CIMMAN (
  ROWNO INTEGER PRIMARY KEY, CIMID TEXT NOT NULL, PASSID TEXT, UDATE TEXT, CIMMANID TEXT, UNAME TEXT, UJOBS TEXT,
  TEL TEXT, EMAIL TEXT, PASSDATE TEXT);
CREATE INDEX IF NOT EXISTS CIMMAN_CASE ON CIMMAN (CIMID);
CREATE TABLE IF NOT EXISTS CIMSTORE (
  ROWNO INTEGER PRIMARY KEY, CIMID TEXT NOT NULL, GSID TEXT NOT NULL, GSNAME TEXT, GSADDR TEXT, GSISOFFICE TEXT,
  GSDATE TEXT, GSIDNO TEXT);
CREATE INDEX IF NOT EXISTS CIMSTORE_CASE ON CIMSTORE (CIMID);
CREATE TABLE IF NOT EXISTS CIMINS (
  ROWNO INTEGER PRIMARY KEY, CIMID TEXT NOT NULL, GINO TEXT NOT NULL, GINAME TEXT, GIADATE TEXT, GIUDATE TEXT,
  GITDATE TEXT, GIMEMO TEXT);
CREATE INDEX IF NOT EXISTS CIMINS_CASE ON CIMINS (CIMID);

-- Attachment kinds: CIMKIND holds the requested items a kind is for (null: every case; 0: none,
-- offered only by the kind menu), CIMMUST whether a case with one of them must attach it. A
-- kind for the improvement plan (2) must be a PDF file, as must one for the storage
-- certificate (4).
INSERT OR IGNORE INTO CIMATTSKIND (CIMATTSKIND, CIMATTSKINDNAME, CIMKIND, CIMMUST, SEQ) VALUES
  ('1', '技術人員證書', '1', '1', 1), ('2', '改善計畫書', '2', '1', 2), ('3', '容儲證明申請書', '4', '1', 3),
  ('4', '技術士證照', '8', '1', 4), ('5', '儲存場所平面圖', '4', '0', 5), ('6', '其他附件', NULL, '0', 6),
  ('7', '補充說明', '0', '0', 7);
)";

FilingDefinition definition()
{
    const CaseTables &t = CimModule::tables();
    // The family's hazardous providers, with the report-date and archive columns the family
    // supplies appended to the case columns; CIM has PDATE and ISHISTORY for them.
    CaseProviders p = hazardousProviders(t, 3);
    for (const providers::Column &c : reportDateAndArchive(t))
        p.caseColumns.push_back(c);
    // ROWNO is left out of each column list, and GSID and GINO, NOT NULL in the schema, come right
    // after CIMID.
    p.nested = {caseRows(t, "qCIMMan", "CIMMAN",
                         {text("CIMID", 38), text("PASSID", 25), stamp("UDATE"), text("CIMMANID", 10), text("UNAME", 8),
                          text("UJOBS", 10), text("TEL", 14), text("EMAIL", 60), stamp("PASSDATE")}),
                attachmentRows(t),
                caseRows(t, "qCIMStore", "CIMSTORE",
                         {text("CIMID", 38), text("GSID", 30), text("GSNAME", 60), text("GSADDR", 60),
                          bcd("GSISOFFICE", 1), stamp("GSDATE"), text("GSIDNO", 30)}),
                caseRows(t, "qCIMIns", "CIMINS",
                         {text("CIMID", 38), text("GINO", 30), text("GINAME", 8), stamp("GIADATE"), stamp("GIUDATE"),
                          stamp("GITDATE"), memo("GIMEMO")})};
    // Same shape as CHM's: the squads lookup and cim::seedDemoCases.
    return {t, kSchema, p, {squadsProvider()}, cim::seedDemoCases};
}

} // namespace

const CaseTables &CimModule::tables()
{
    // Built once on first use; the three list tables are named here as the case's row tables.
    static const CaseTables t = caseTablesFor("ICIMRM", "CIM", {"CIMMAN", "CIMSTORE", "CIMINS"});
    return t;
}

// Hands definition() to FilingModule, which keys the module "ICIMRM".
CimModule::CimModule(Server &server) : FilingModule(server, definition()) {}

} // namespace fireserver::filings
