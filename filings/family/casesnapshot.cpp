/*
 * Copies a hazardous-materials case into plain values for checks and receipts. Field names come
 * from the module description, except for the squad name, officer and report date, which use fixed
 * names. caseHead gathers the premises, attachment rows and kind rows, and receiptHead gathers the
 * receipt's header. The report-date variants pair either one with PDATE.
 */
#include "filings/family/casesnapshot.h"

namespace filings {

namespace {

// These three names are the same in every module, so they are not looked up in the module
// description.
const QString kSquadName = QStringLiteral("S203NAME");
const QString kOfficer = QStringLiteral("USERNAME");
const QString kReportDate = QStringLiteral("PDATE");

} // namespace

// Looks up the kind rows' code, name, kind bits and required flag by the names the module gives
// them.
std::vector<AttachmentKindRow> kindRows(const ModuleDescription &module, const TServerGenCDS &kinds)
{
    const auto &a = module.attachments;
    return kindRows(kinds, &kinds.FieldByName(a.kind), &kinds.FieldByName(a.kindName),
                    &kinds.FieldByName(module.fields.kind), &kinds.FieldByName(a.kindRequired));
}

namespace hazard {

// Squad, name and address are kept as CheckedValue with their labels, so a missing one can be
// reported as "未輸入" plus that label; the kind is read as an integer.
CaseHead caseHead(const ModuleDescription &module, const TServerGenCDS &caseSet, const TServerGenCDS &atts,
                  const TServerGenCDS &kinds)
{
    const auto &f = module.fields;
    const auto &a = module.attachments;
    CaseHead c;
    c.kind = caseSet.FieldByName(f.kind).asInteger();
    c.squadName = checkedValue(&caseSet.FieldByName(kSquadName));
    c.name = checkedValue(&caseSet.FieldByName(f.name));
    c.address = checkedValue(&caseSet.FieldByName(f.address));
    c.attachments = attachmentRows(atts, &atts.FieldByName(a.name), &atts.FieldByName(a.kind),
                                   &atts.FieldByName(a.fileSize), &atts.FieldByName(a.kindName));
    c.kinds = kindRows(module, kinds);
    return c;
}

// Every value here is display text as shown on screen, because it is printed rather than checked;
// only the receipt number is read as an integer.
ReceiptHead receiptHead(const ModuleDescription &module, const TServerGenCDS &record, const TServerGenCDS &caseSet)
{
    const auto &f = module.fields;
    ReceiptHead h;
    h.number = record.FieldByName(f.receiptNumber).asInteger();
    h.receivedAt = record.FieldByName(f.receiptDate).displayText();
    h.squad = record.FieldByName(kSquadName).displayText();
    h.officer = record.FieldByName(kOfficer).displayText();
    h.name = caseSet.FieldByName(f.name).displayText();
    h.address = caseSet.FieldByName(f.address).displayText();
    h.owner = caseSet.FieldByName(f.holder).displayText();
    return h;
}

// The report date stays a CheckedValue, so a missing date can be reported by its label, while
// reportDateReceipt takes it as display text along with the case kind.
ReportDateCase reportDateCase(const ModuleDescription &module, const TServerGenCDS &caseSet, const TServerGenCDS &atts,
                              const TServerGenCDS &kinds)
{
    return {caseHead(module, caseSet, atts, kinds), checkedValue(&caseSet.FieldByName(kReportDate))};
}

ReportDateReceipt reportDateReceipt(const ModuleDescription &module, const TServerGenCDS &record,
                                    const TServerGenCDS &caseSet)
{
    return {receiptHead(module, record, caseSet), caseSet.FieldByName(module.fields.kind).asInteger(),
            caseSet.FieldByName(kReportDate).displayText()};
}

} // namespace hazard

} // namespace filings
