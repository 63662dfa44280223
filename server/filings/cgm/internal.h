/*
 * Declarations the CGM sources share: the module key "ICGMRM", the schema text, the case
 * providers, lookups and demo seeding.
 */
#pragma once

#include "server/filings/family/filingmodule.h"

namespace fireserver::filings::cgm {

inline constexpr const char *kModule = "ICGMRM";

extern const char *const kSchema;
CaseProviders caseProviders();
std::vector<providers::Provider> lookups();
void seedDemoCases(Server &server);

} // namespace fireserver::filings::cgm
