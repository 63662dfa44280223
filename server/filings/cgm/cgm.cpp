/*
 * Builds the CGM filing module from its case tables, which are made once in a static, plus its
 * schema, providers, lookups and demo seeding.
 */
#include "server/filings/cgm.h"

#include "internal.h"

namespace fireserver::filings {

const CaseTables &CgmModule::tables()
{
    static const CaseTables t = caseTablesFor(cgm::kModule, "CGM", {"CGMMAN", "CGMFIRE2"});
    return t;
}

CgmModule::CgmModule(Server &server)
    : FilingModule(server, {tables(), cgm::kSchema, cgm::caseProviders(), cgm::lookups(), cgm::seedDemoCases})
{}

} // namespace fireserver::filings
