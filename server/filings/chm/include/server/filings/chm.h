#pragma once

#include "server/filings/family/filingmodule.h"

// Public hazardous materials on the reference server: "ICHMRM" with the case list, the case
// with its security supervisor, security inspector and attachment rows, the attachments'
// contents current and archived, the attachment kinds, the squads and the acceptance record.
namespace fireserver::filings {

class ChmModule : public FilingModule
{
public:
    // Creates the tables when missing, seeds the squads and attachment kinds once and declares
    // the providers. Do this before the server starts.
    explicit ChmModule(Server &server);

    static const CaseTables &tables();
};

} // namespace fireserver::filings
