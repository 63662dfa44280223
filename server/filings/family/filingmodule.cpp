/*
 * Assembles one filing module. State owns the definition, the data module of client providers and
 * the Department, all bound to the same server. The constructor prepares squads, shared tables and
 * the module's own schema before declaring providers and lookups, then sweeps orphaned contents.
 */
#include "server/filings/family/filingmodule.h"

#include "server/filings/family/squads.h"

namespace fireserver::filings {

struct FilingModule::State {
    State(Server &s, FilingDefinition d)
        : server(s), definition(std::move(d)), data(s, definition.tables.module), department(s, definition.tables)
    {}

    Server &server;
    FilingDefinition definition;
    providers::DataModule data;
    Department department;
};

FilingModule::FilingModule(Server &server, FilingDefinition definition)
    : state_(std::make_unique<State>(server, std::move(definition)))
{
    // d refers to the copy held in State, because the definition parameter has already been moved
    // from.
    const FilingDefinition &d = state_->definition;
    ensureSquads(server);
    createSharedTables(server, d.tables);
    server.database().lock().exec(d.schema);
    declareCaseProviders(state_->data, d.tables, d.providers);
    for (const providers::Provider &p : d.lookups)
        state_->data.add(p);
    state_->data.sweepOrphans();
}

FilingModule::~FilingModule() = default;

providers::DataModule &FilingModule::data()
{
    return state_->data;
}

Department &FilingModule::department()
{
    return state_->department;
}

const CaseTables &FilingModule::caseTables() const
{
    return state_->definition.tables;
}

void FilingModule::seedDemo()
{
    if (state_->definition.seedDemo)
        state_->definition.seedDemo(state_->server);
}

} // namespace fireserver::filings
