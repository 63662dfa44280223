#pragma once

#include "filings/family/exclusions.h"
#include "filings/family/kinds.h"
#include "filings/family/module.h"

// Public hazardous materials as a member of the filing family.
namespace filings::chm {

// The requested items: bits 1 to 4096 (32, "施工中防護計畫", hidden), named in ascending order.
const KindTable &kinds();

// "ICHMRM" and its providers; changeable while "編輯中" or "已退件"; receipt when "已收件" or
// "已受理"; an attachment kind without requested items (null) is for every case.
const ModuleDescription &module();

// The new-case dialog's exclusions, on ticking only: cbMan and cbEdu, cbMa2 and cbEd2, cbPln
// and cbWrk, cbPre and cbRes clear each other.
const ExclusionRules &exclusions();

} // namespace filings::chm

// The names of the requested items set in `kind`, in ascending bit order, a line feed between
// two; bits above 4096 are ignored.
QString CHMKindNames(qint64 kind);
