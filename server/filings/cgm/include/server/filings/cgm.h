#pragma once

#include "server/filings/family/filingmodule.h"

// Fire-prevention management on the reference server: "ICGMRM" with its nine providers
// (the case list and case with its manager, training and attachment rows, attachment
// contents current and archived, attachment kinds, the acceptance record, training
// institutions, districts and the bulletin board's notices).
namespace fireserver::filings {

class CgmModule : public FilingModule
{
public:
    // Creates the tables when missing, seeds the squads, districts, training institutions and
    // attachment kinds once, declares the providers and removes contents uploaded more than
    // a day ago for attachment rows that never came. Do this before the server starts.
    // Its demo cases come with the bulletin board's notices.
    explicit CgmModule(Server &server);

    static const CaseTables &tables();
};

} // namespace fireserver::filings
