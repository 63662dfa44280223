/*
 * Defines the public hazardous-materials filing: its schema and seeded attachment kinds, the case
 * providers built on the family's hazardous set, and the module that hands them to FilingModule.
 * definition() gathers everything, tables() names the case table CHM with its two staff tables
 * CHMMAN and CHMMA2, and the constructor passes definition() to the base.
 */
#include "server/filings/chm.h"

#include "internal.h"
#include "server/filings/family/squads.h"

namespace fireserver::filings {
namespace {

// The cases with the dates and numbers of every requested item, and one row each of the
// security supervisor and the security inspector.
constexpr const char *kSchema = R"(
CREATE TABLE IF NOT EXISTS CHM (
  CHMID TEXT PRIMARY KEY, CHMSTATUS TEXT NOT NULL, CHMKIND TEXT, CHADATE TEXT, CHMNAME TEXT, CHMADDR TEXT,
  CHMMAN TEXT, S203 TEXT, CHRDATE TEXT, CHMMEMO TEXT, CDCUSERID TEXT NOT NULL, FDATE TEXT, LYEAR TEXT, TDATE TEXT,
  LSEQ TEXT, SDATE TEXT, LMONTH TEXT, ISHISTORY TEXT NOT NULL DEFAULT '0', XPYEAR TEXT, XPSEQ TEXT, XPDATE TEXT,
  PDATE TEXT, RDATE TEXT, RDCOMP TEXT, BDATE TEXT, LDATE TEXT, CHMRESULT TEXT);
CREATE INDEX IF NOT EXISTS CHM_OWNER ON CHM (CDCUSERID, CHMSTATUS);

CREATE TABLE IF NOT EXISTS CHMMAN (
  CHMID TEXT PRIMARY KEY, UDATE TEXT, CHMMANID TEXT, UNAME TEXT, UJOBS TEXT, TEL TEXT, EMAIL TEXT, PASSDATE TEXT,
  PASSID TEXT);
CREATE TABLE IF NOT EXISTS CHMMA2 (
  CHMID TEXT PRIMARY KEY, UDATE TEXT, CID TEXT, UNAME TEXT, UJOBS TEXT, PASSDATE TEXT, PASSID TEXT, EMAIL TEXT,
  TEL TEXT);

-- Attachment kinds: CHMKIND holds the requested items a kind is for (null: every case; 0: none,
-- offered only by the kind menu), CHMMUST whether a case with one of them must attach it. The
-- four kinds named 平面圖, 檢查紀錄, 危害風險標示板 and 平面配置圖 must be PDF files.
INSERT OR IGNORE INTO CHMATTSKIND (CHMATTSKIND, CHMATTSKINDNAME, CHMKIND, CHMMUST, SEQ) VALUES
  ('1', '平面圖', '512', '1', 1), ('2', '檢查紀錄', '8', '1', 2), ('3', '危害風險標示板', '4096', '1', 3),
  ('4', '平面配置圖', '2', '0', 4), ('5', '保安監督人證書', '17', '1', 5), ('6', '保安檢查員證書', '384', '1', 6),
  ('7', '防災計畫書', '34', '1', 7), ('8', '訓練成果報告', '68', '0', 8), ('9', '既設合法證明', '1024', '1', 9),
  ('10', '儲槽檢查報告', '2048', '1', 10), ('11', '其他附件', NULL, '0', 11), ('12', '補充說明', '0', '0', 12);
)";

FilingDefinition definition()
{
    const CaseTables &t = ChmModule::tables();
    // Starts from the family's hazardous providers and appends CHM's own columns after theirs,
    // named after the CHM table's columns, with the archive flag kept server-only.
    CaseProviders p = hazardousProviders(t, 4);
    p.caseColumns.insert(p.caseColumns.end(),
                         {stamp("FDATE"), bcd("LYEAR", 4), stamp("TDATE"), text("LSEQ", 6), stamp("SDATE"),
                          text("LMONTH", 2), serverOnly(bcd(t.archived, 1)), bcd("XPYEAR", 4), text("XPSEQ", 6),
                          stamp("XPDATE"), stamp("PDATE"), stamp("RDATE"), text("RDCOMP", 40), stamp("BDATE"),
                          stamp("LDATE")});
    // Both staff tables key by CHMID, so each case has at most one supervisor row and one
    // inspector row, unlike CIM's lists.
    p.nested = {caseRows(t, "qCHMMan", "CHMMAN",
                         {text("CHMID", 38), stamp("UDATE"), text("CHMMANID", 10), text("UNAME", 8), text("UJOBS", 10),
                          text("TEL", 14), text("EMAIL", 60), stamp("PASSDATE"), text("PASSID", 25)}),
                attachmentRows(t),
                caseRows(t, "qCHMMa2", "CHMMA2",
                         {text("CHMID", 38), stamp("UDATE"), text("CID", 10), text("UNAME", 8), text("UJOBS", 10),
                          stamp("PASSDATE"), text("PASSID", 25), text("EMAIL", 60), text("TEL", 14)})};
    // Besides the case providers, the module offers the squads lookup and seeds its demo cases
    // through chm::seedDemoCases.
    return {t, kSchema, p, {squadsProvider()}, chm::seedDemoCases};
}

} // namespace

const CaseTables &ChmModule::tables()
{
    // A function-local static, built once on first call; every caller, definition() included,
    // shares the same tables.
    static const CaseTables t = caseTablesFor("ICHMRM", "CHM", {"CHMMAN", "CHMMA2"});
    return t;
}

// definition() runs before the base is built and fixes the key "ICHMRM" through tables().
ChmModule::ChmModule(Server &server) : FilingModule(server, definition()) {}

} // namespace fireserver::filings
