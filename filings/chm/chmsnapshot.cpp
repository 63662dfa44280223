/*
 * Copies what the check and the receipt need out of loaded data sets, so both work on plain
 * values. caseSnapshot fills the family case head first, then the staff rows and the item fields
 * as checked values. receiptSnapshot takes the fields' display texts, and the kind as an integer
 * for the receipt's bit tests.
 */
#include "filings/chm/chmsnapshot.h"

#include "filings/chm/chmmodule.h"
#include "filings/family/casesnapshot.h"

namespace filings::chm {

namespace {

using platform::data::Field;

// The first row of a staff set is its current row once opened; a set without rows reads null.
template <class Staff>
StaffValues staffValues(const Staff &s, const Field *id)
{
    // The id field is passed in separately because the supervisor's is CHMMANID and the
    // inspector's is CID. The values follow StaffValues' member order: appointed, id, name,
    // certificate, certificateDate.
    return {checkedValue(s.UDATE), checkedValue(id), checkedValue(s.UNAME), checkedValue(s.PASSID),
            checkedValue(s.PASSDATE)};
}

template <class Staff>
StaffTexts staffTexts(const Staff &s)
{
    // PASSDATE comes before PASSID here, the order StaffTexts gives its members.
    return {labelledText(s.UDATE), labelledText(s.UNAME), labelledText(s.UJOBS), labelledText(s.PASSDATE),
            labelledText(s.PASSID)};
}

} // namespace

CaseSnapshot caseSnapshot(const CaseSets &sets, const TCHMAttsKindCDS &kinds)
{
    const TCHMCDSEx &chm = *sets.caseSet;
    const TCHMManCDS &man = *sets.get<TCHMManCDS>();
    const TCHMMa2CDS &ma2 = *sets.get<TCHMMa2CDS>();
    CaseSnapshot c;
    // Assigning to the base part sets the head and leaves the members below untouched; they are
    // filled after it.
    static_cast<hazard::CaseHead &>(c) = hazard::caseHead(module(), chm, *sets.attachments, kinds);
    c.supervisor = staffValues(man, man.CHMMANID);
    c.inspector = staffValues(ma2, ma2.CID);
    c.planDate = checkedValue(chm.FDATE);
    c.year = checkedValue(chm.LYEAR);
    c.term = checkedValue(chm.LSEQ);
    c.trainingDate = checkedValue(chm.TDATE);
    c.month = checkedValue(chm.LMONTH);
    c.selfCheckDate = checkedValue(chm.SDATE);
    c.floorYear = checkedValue(chm.XPYEAR);
    c.floorTerm = checkedValue(chm.XPSEQ);
    c.floorUpdated = checkedValue(chm.XPDATE);
    c.boardReported = checkedValue(chm.BDATE);
    c.boardUpdated = checkedValue(chm.LDATE);
    return c;
}

ReceiptSnapshot receiptSnapshot(const TCHRCDS &record, const ReceiptSets &sets)
{
    const TCHMCDS &chm = *sets.caseSet;
    const TCHMManCDS &man = *sets.get<TCHMManCDS>();
    const TCHMMa2CDS &ma2 = *sets.get<TCHMMa2CDS>();
    ReceiptSnapshot r;
    r.head = hazard::receiptHead(module(), record, chm);
    // Read as an integer so receiptCells can test its bits.
    r.kind = chm.CHMKIND->asInteger();
    r.supervisor = staffTexts(man);
    r.inspector = staffTexts(ma2);
    r.planDate = chm.FDATE->displayText();
    r.trainingDate = chm.TDATE->displayText();
    r.year = chm.LYEAR->displayText();
    r.term = chm.LSEQ->displayText();
    r.selfCheckDate = chm.SDATE->displayText();
    r.month = chm.LMONTH->displayText();
    return r;
}

} // namespace filings::chm
