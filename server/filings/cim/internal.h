/*
 * Declares CIM's demo seeder, passed to the module definition in cim.cpp.
 */
#pragma once

#include "server/core/server.h"

namespace fireserver::filings::cim {

void seedDemoCases(Server &server);

} // namespace fireserver::filings::cim
