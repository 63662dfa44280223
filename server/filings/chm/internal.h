/*
 * Declares CHM's demo seeder, passed to the module definition in chm.cpp.
 */
#pragma once

#include "server/core/server.h"

namespace fireserver::filings::chm {

void seedDemoCases(Server &server);

} // namespace fireserver::filings::chm
