#pragma once

#include "filings/family/kinds.h"
#include "filings/family/module.h"

// Flammable high-pressure gas as a member of the filing family.
namespace filings::cim {

// The requested items: bits 1, 2, 4 and 8, named in ascending order.
const KindTable &kinds();

// "ICIMRM" and its providers; changeable while "編輯中" or "已退件"; receipt when "已收件" or
// "已受理"; an attachment kind without requested items (null) is for every case.
const ModuleDescription &module();

} // namespace filings::cim

// The names of the requested items set among the lowest eight bits of `kind`, in ascending
// order, a line feed between two.
QString CIMKindNames(qint64 kind);
