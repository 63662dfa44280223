#pragma once

#include "fireserver/server.h"

namespace fireserver::filings::chm {

void seedDemoCases(Server &server);

} // namespace fireserver::filings::chm
