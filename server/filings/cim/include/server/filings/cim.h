#pragma once

#include "server/filings/family/filingmodule.h"

// Flammable high-pressure gas on the reference server: "ICIMRM" with the case list, the case
// with its lists of safety technicians, storage places and water-heater installers (any number
// of rows each, keyed only by the case) and its attachment rows, the attachments' contents
// current and archived, the attachment kinds, the squads and the acceptance record.
namespace fireserver::filings {

class CimModule : public FilingModule
{
public:
    // Creates the tables when missing, seeds the squads and attachment kinds once and declares
    // the providers. Do this before the server starts.
    explicit CimModule(Server &server);

    static const CaseTables &tables();
};

} // namespace fireserver::filings
