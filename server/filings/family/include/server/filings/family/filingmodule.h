#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/core/server.h"
#include "server/filings/family/caseproviders.h"
#include "server/filings/family/casetables.h"
#include "server/filings/family/department.h"
#include "server/providers/module.h"

// A filing module on the reference server: its remote data module with the family's providers
// and its own, its tables, the department's steps on its cases and its demo cases.
namespace fireserver::filings {

struct FilingDefinition {
    CaseTables tables;
    // SQL run at every start: the module's own tables (cases, rows, lookups) when missing and
    // the seeded rows of its lookups and attachment kinds (INSERT OR IGNORE).
    std::string schema;
    CaseProviders providers;
    std::vector<providers::Provider> lookups; // further read-only providers ("pS203", ...)
    // The demo cases; run only on a database not seeded before.
    std::function<void(Server &)> seedDemo;
};

class FilingModule
{
public:
    // Creates the tables when missing, seeds the squads and the module's lookups once,
    // declares the providers and removes contents uploaded more than a day ago for
    // attachment rows that never came. Do this before the server starts.
    FilingModule(Server &server, FilingDefinition definition);
    virtual ~FilingModule();
    FilingModule(const FilingModule &) = delete;
    FilingModule &operator=(const FilingModule &) = delete;

    providers::DataModule &data();
    Department &department();
    const CaseTables &caseTables() const;

    // The demo cases of "1234王小明" in every status and another user's cases beside them,
    // dated from the first seeding; seeding again changes nothing.
    void seedDemo();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace fireserver::filings
