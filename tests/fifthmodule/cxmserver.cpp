#include "cxmserver.h"

#include "server/filings/family/squads.h"

namespace fireserver::filings {
namespace {

constexpr const char *kSchema = R"(
CREATE TABLE IF NOT EXISTS CXM (
  CXMID TEXT PRIMARY KEY, CXMSTATUS TEXT NOT NULL, CXMKIND TEXT, CXADATE TEXT, CXMNAME TEXT, CXMADDR TEXT,
  CXMMAN TEXT, S203 TEXT, CXRDATE TEXT, CXMMEMO TEXT, CDCUSERID TEXT NOT NULL, PDATE TEXT,
  ISHISTORY TEXT NOT NULL DEFAULT '0', CXMRESULT TEXT);
INSERT OR IGNORE INTO CXMATTSKIND (CXMATTSKIND, CXMATTSKINDNAME, CXMKIND, CXMMUST, SEQ) VALUES
  ('1', '其他附件', NULL, '0', 1);
)";

FilingDefinition definition()
{
    const CaseTables &t = CxmModule::tables();
    CaseProviders p = hazardousProviders(t, 3);
    for (const providers::Column &c : reportDateAndArchive(t))
        p.caseColumns.push_back(c);
    p.nested = {attachmentRows(t)};
    return {t, kSchema, p, {squadsProvider()}, [](Server &) {}};
}

} // namespace

const CaseTables &CxmModule::tables()
{
    static const CaseTables t = caseTablesFor("ICXMRM", "CXM", {});
    return t;
}

CxmModule::CxmModule(Server &server) : FilingModule(server, definition()) {}

} // namespace fireserver::filings
