#pragma once

#include "filings/family/exclusions.h"
#include "filings/family/kinds.h"
#include "filings/family/module.h"

// Flammable high-pressure gas as a member of the filing family.
namespace filings::cim {

// The requested items: bits 1, 2, 4 and 8, named in ascending order.
const KindTable &kinds();

// "ICIMRM" and its providers; changeable while "編輯中" or "已退件"; receipt when "已收件" or
// "已受理"; an attachment kind without requested items (null) is for every case.
const ModuleDescription &module();

// The new-case dialog's boxes do not exclude one another.
const ExclusionRules &exclusions();

// Whether the user `userId` logged in with a company certificate: such a user ID has exactly 8
// characters (the company's number), while a citizen's is the ID number's last four digits and
// the name.
bool isCompanyCertificateUser(const QString &userId);

// The new-case dialog's gate: the safety technicians ("cbMan") and the storage certificate
// ("cbSto") only for a company certificate, else "(本項目限定使用工商憑證申請)".
const KindGate &companyCertificateGate();

} // namespace filings::cim

// The names of the requested items set among the lowest eight bits of `kind`, in ascending
// order, a line feed between two.
QString CIMKindNames(qint64 kind);
