#pragma once

#include "fireserver/server.h"

namespace fireserver::filings::cim {

void seedDemoCases(Server &server);

} // namespace fireserver::filings::cim
