#include "fireserver/server.h"

namespace fireserver {

// Demo data for running the client by hand against this server. Kept idempotent so that
// a demo database can be seeded at every start.
void seedDemoData(Server &server)
{
    server.putPrintableCase("{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7F258}", "Demo declaration");
    server.putPrintableCase("{0B6F4C22-8E1D-4A7B-9C35-D2E4F6A8B013}", "Demo declaration");
}

} // namespace fireserver
