#include "filings/chm/chmsnapshot.h"

namespace filings::chm {

namespace {

using platform::data::DataSet;
using platform::data::Field;

CheckedValue checked(const Field *f)
{
    return {f->value(), f->displayLabel()};
}

LabelledText labelled(const Field *f)
{
    return {f->displayLabel(), f->displayText()};
}

// The first row of a staff set is its current row once opened; a set without rows reads null.
template <class Staff>
StaffValues staffValues(const Staff &s, const Field *id)
{
    return {checked(s.UDATE), checked(id), checked(s.UNAME), checked(s.PASSID), checked(s.PASSDATE)};
}

template <class Staff>
StaffTexts staffTexts(const Staff &s)
{
    return {labelled(s.UDATE), labelled(s.UNAME), labelled(s.UJOBS), labelled(s.PASSDATE), labelled(s.PASSID)};
}

} // namespace

std::vector<AttachmentKindRow> kindRows(const TCHMAttsKindCDS &kinds)
{
    return filings::kindRows(kinds, kinds.CHMATTSKIND, kinds.CHMATTSKINDNAME, kinds.CHMKIND, kinds.CHMMUST);
}

CaseSnapshot caseSnapshot(const TCHMCDSEx &chm, const TCHMManCDS &man, const TCHMMa2CDS &ma2,
                          const TCHMAttsCDSEx &atts, const TCHMAttsKindCDS &kinds)
{
    CaseSnapshot c;
    c.kind = chm.CHMKIND->asInteger();
    c.squadName = checked(chm.S203NAME);
    c.name = checked(chm.CHMNAME);
    c.address = checked(chm.CHMADDR);
    c.supervisor = staffValues(man, man.CHMMANID);
    c.inspector = staffValues(ma2, ma2.CID);
    c.planDate = checked(chm.FDATE);
    c.year = checked(chm.LYEAR);
    c.term = checked(chm.LSEQ);
    c.trainingDate = checked(chm.TDATE);
    c.month = checked(chm.LMONTH);
    c.selfCheckDate = checked(chm.SDATE);
    c.floorYear = checked(chm.XPYEAR);
    c.floorTerm = checked(chm.XPSEQ);
    c.floorUpdated = checked(chm.XPDATE);
    c.boardReported = checked(chm.BDATE);
    c.boardUpdated = checked(chm.LDATE);
    const DataSet &rows = *atts.ClientDataSet();
    if (rows.active()) {
        for (int i = 0; i < rows.recordCount(); ++i) {
            DataSet::RowReader row(rows, i);
            c.attachments.push_back({atts.CHMATTSNAME->asString(), atts.CHMATTSKIND->asString(),
                                     atts.CHMFILESIZE->asInteger(), atts.CHMATTSKINDNAME->asString()});
        }
    }
    c.kinds = kindRows(kinds);
    return c;
}

ReceiptSnapshot receiptSnapshot(const TCHRCDS &record, const TCHMCDS &chm, const TCHMManCDS &man,
                                const TCHMMa2CDS &ma2)
{
    ReceiptSnapshot r;
    r.head.number = record.CHRNO->asInteger();
    r.head.receivedAt = record.CHRDATE->displayText();
    r.head.squad = record.S203NAME->displayText();
    r.head.officer = record.USERNAME->displayText();
    r.head.name = chm.CHMNAME->displayText();
    r.head.address = chm.CHMADDR->displayText();
    r.head.owner = chm.CHMMAN->displayText();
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
