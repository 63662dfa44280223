#pragma once

#include "filings/family/exclusions.h"
#include "filings/family/kinds.h"
#include "filings/family/module.h"

// Fire-prevention management as a member of the filing family.
namespace filings::cgm {

// The requested items: bits 1, 2, 4, 8, 16, 32, 64 ("成果驗證", hidden) and 128; names listed
// in the order 1, 8, 128, 2, 4, 16, 32, 64.
const KindTable &kinds();

// "ICGMRM" and its providers; changeable while "編輯中" or "已退件"; receipt when "已受理";
// an attachment kind of 0 is for every case.
const ModuleDescription &module();

// The new-case dialog's exclusions between cbMan, cbEdu, cbRet, cbPln, cbWrk, cbPre, cbRes
// and cbVer.
const ExclusionRules &exclusions();

// The months the list's receipt period reaches back by default.
inline constexpr int kListPeriodMonths = 24;

} // namespace filings::cgm
