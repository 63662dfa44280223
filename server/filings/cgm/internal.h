#pragma once

#include "fireserver/providers/module.h"
#include "fireserver/server.h"

namespace fireserver::filings::cgm {

inline constexpr const char *kModule = "ICGMRM";

void createTables(Server &server);
void declareProviders(providers::DataModule &module);
void seedDemoCases(Server &server);

} // namespace fireserver::filings::cgm
