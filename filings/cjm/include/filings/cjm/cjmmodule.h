#pragma once

#include "filings/family/kinds.h"
#include "filings/family/module.h"

// Existing-legal hazardous materials as a member of the filing family.
namespace filings::cjm {

// The one requested item: bit 1, ticked as "改善計畫書", named "既設合法".
const KindTable &kinds();

// "ICJMRM" and its providers; changeable while "編輯中" or "已退件"; receipt when "已收件" or
// "已受理"; an attachment kind without requested items (null) is for every case.
const ModuleDescription &module();

} // namespace filings::cjm

// The name of the requested item when bit 1 of `kind` is set ("既設合法"); other bits give
// nothing.
QString CJMKINDNAME(qint64 kind);
