#pragma once

#include "server/filings/family/filingmodule.h"

// The fifth module on the reference server: "ICXMRM" with the family's providers over its own
// case table, its nested list of responsible persons, its attachment kinds and its demo cases.
namespace fireserver::filings {

class CxmModule : public FilingModule
{
public:
    explicit CxmModule(Server &server);

    static const CaseTables &tables();
};

} // namespace fireserver::filings
