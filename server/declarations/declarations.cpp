/*
 * Declarations owns one shared State and builds it in a fixed order: the schema, the seeded lookup
 * rows, the data providers, then the documents registered against the department state. The
 * accessors hand out parts of that State, and seedDemo adds the demo cases.
 */
#include "internal.h"

namespace fireserver::declarations {

Declarations::State::State(Server &s)
    : server(s), department(std::make_shared<Department::State>(s)), departmentApi(department)
{}

Declarations::Declarations(Server &server) : state_(std::make_shared<State>(server))
{
    createSchema(server.database());
    seedLookups(server.database());
    declareProviders(*state_);
    registerDocuments(server, state_->department);
}

Declarations::~Declarations() = default;

providers::DataModule &Declarations::ccm()
{
    return *state_->ccm;
}

providers::DataModule &Declarations::post()
{
    return *state_->post;
}

Department &Declarations::department()
{
    return state_->departmentApi;
}

void Declarations::seedDemo()
{
    seedDemoCases(*state_);
}

} // namespace fireserver::declarations
