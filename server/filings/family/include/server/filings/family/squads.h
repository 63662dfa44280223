#pragma once

#include "server/core/server.h"
#include "server/providers/declaration.h"

// The department's squads (table S203: code, name, telephone, address), shared by every
// filing module: joined into the squad names of cases and records, and listed by "pS203".
namespace fireserver::filings {

// Creates the table when missing and holds the squads of 霽嶺市 in it (server/city); safe to
// call from every module.
void ensureSquads(Server &server);

// "pS203": every squad in code order, read-only.
providers::Provider squadsProvider();

} // namespace fireserver::filings
