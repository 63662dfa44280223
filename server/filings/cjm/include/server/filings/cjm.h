#pragma once

#include "server/filings/family/filingmodule.h"

// Existing-legal hazardous materials on the reference server: "ICJMRM" with the case list, the
// case with its attachment rows, the attachments' contents current and archived, the
// attachment kinds, the squads and the acceptance record.
namespace fireserver::filings {

class CjmModule : public FilingModule
{
public:
    // Creates the tables when missing, seeds the squads and attachment kinds once and declares
    // the providers. Do this before the server starts.
    explicit CjmModule(Server &server);

    static const CaseTables &tables();
};

} // namespace fireserver::filings
