#include "fireserver/filings/cgm.h"

#include "fireserver/filings/squads.h"
#include "internal.h"

namespace fireserver::filings {

struct CgmModule::State
{
    explicit State(Server &s) : server(s), data(s, cgm::kModule), department(s, tables()) {}

    Server &server;
    providers::DataModule data;
    Department department;
};

const CaseTables &CgmModule::tables()
{
    static const CaseTables t{.module = cgm::kModule,
                              .cases = "CGM",
                              .key = "CGMID",
                              .status = "CGMSTATUS",
                              .applyDate = "CGADATE",
                              .receiptDate = "CGRDATE",
                              .result = "CGMRESULT",
                              .squad = "S203",
                              .archived = "ISHISTORY",
                              .records = "CGR",
                              .recordNo = "CGRNO",
                              .recordOfficer = "USERNAME",
                              .recordApplyDate = "CGADATE",
                              .recordDate = "CGRDATE",
                              .recordSquad = "S203",
                              .attachments = "CGMATTS",
                              .attachmentKey = "CGMATTSGUID",
                              .files = "CGMFILES",
                              .fileColumn = "CGMFILE",
                              .archivedFiles = "H_CGMFILES"};
    return t;
}

CgmModule::CgmModule(Server &server) : state_(std::make_unique<State>(server))
{
    ensureSquads(server);
    cgm::createTables(server);
    cgm::declareProviders(state_->data);
    state_->data.sweepOrphans();
}

CgmModule::~CgmModule() = default;

providers::DataModule &CgmModule::data()
{
    return state_->data;
}

Department &CgmModule::department()
{
    return state_->department;
}

void CgmModule::seedDemo()
{
    cgm::seedDemoCases(state_->server);
}

} // namespace fireserver::filings
