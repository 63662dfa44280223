#pragma once

#include <memory>

#include "fireserver/filings/casetables.h"
#include "fireserver/filings/department.h"
#include "fireserver/providers/module.h"
#include "fireserver/server.h"

// Fire-prevention management on the reference server: "ICGMRM" with its nine providers
// (the case list and case with its manager, training and attachment rows, attachment
// contents current and archived, attachment kinds, the acceptance record, training
// institutions, districts and the bulletin board's notices).
namespace fireserver::filings {

class CgmModule
{
public:
    // Creates the tables when missing, seeds the squads, districts, training institutions and
    // attachment kinds once, declares the providers and removes contents uploaded more than
    // a day ago for attachment rows that never came. Do this before the server starts.
    explicit CgmModule(Server &server);
    ~CgmModule();
    CgmModule(const CgmModule &) = delete;
    CgmModule &operator=(const CgmModule &) = delete;

    providers::DataModule &data();
    Department &department();
    static const CaseTables &tables();

    // The demo cases of "1234王小明" in every status, another user's cases and the
    // bulletin board's notices, dated from the first seeding; seeding again changes nothing.
    void seedDemo();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace fireserver::filings
