#include "filings/cgm/cgmsnapshot.h"

#include "filings/family/filingsets.h"

namespace filings::cgm {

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

} // namespace

std::vector<AttachmentKindRow> kindRows(const TCGMAttsKindCDS &kinds)
{
    return filings::kindRows(kinds, kinds.CGMATTSKIND, kinds.CGMATTSKINDNAME, kinds.CGMKIND, kinds.CGMMUST);
}

CaseSnapshot caseSnapshot(const TCGMCDS &cgm, const TCGMManCDS &man, const TCGMFire2CDS &fire2,
                          const TCGMAttsCDSEx &atts, const TCGMAttsKindCDS &kinds)
{
    CaseSnapshot c;
    c.kind = cgm.CGMKIND->asInteger();
    c.name = checked(cgm.CGMNAME);
    c.district = checked(cgm.A02);
    c.address = checked(cgm.CGMADDR);
    c.email = checked(cgm.NOTEEMAIL);
    c.owner = checked(cgm.CGMMAN);
    c.planDate = checked(cgm.FDATE);
    c.managerId = checked(man.CGMMANID);
    c.managerName = checked(man.UNAME);
    c.appointed = checked(man.UDATE);
    c.jobs = checked(man.UJOBS);
    c.phone = checked(man.TEL);
    c.certificate = checked(man.PASSID);
    c.certificateDate = checked(man.PASSDATE);
    c.lectureDate = checked(man.TDATE);
    c.office = checked(man.TOFFICE);
    c.fireman = checked(fire2.FIREMAN);
    c.year = checked(fire2.TYEAR);
    c.term = checked(fire2.TSEQ);
    c.trainingDate = checked(fire2.TDATE);
    const DataSet &rows = *atts.ClientDataSet();
    if (rows.active()) {
        for (int i = 0; i < rows.recordCount(); ++i) {
            DataSet::RowReader row(rows, i);
            c.attachments.push_back(
                {atts.CGMATTSNAME->asString(), atts.CGMATTSKIND->asString(), atts.CGMFILESIZE->asInteger()});
        }
    }
    c.kinds = kindRows(kinds);
    return c;
}

ReceiptSnapshot receiptSnapshot(const TCGRCDS &record, const TCGMCDS &cgm, const TCGMManCDS &man,
                                const TCGMFire2CDS &fire2)
{
    ReceiptSnapshot r;
    r.number = record.CGRNO->asInteger();
    r.receivedAt = record.CGRDATE->displayText();
    r.squad = record.S203NAME->displayText();
    r.officer = record.USERNAME->displayText();
    r.kind = cgm.CGMKIND->asInteger();
    r.name = cgm.CGMNAME->displayText();
    r.address = cgm.CGMADDR->displayText();
    r.owner = cgm.CGMMAN->displayText();
    r.applyDate = cgm.CGADATE->displayText();
    r.hasManager = man.Active() && !man.IsEmpty();
    r.appointed = labelled(man.UDATE);
    r.managerName = labelled(man.UNAME);
    r.jobs = labelled(man.UJOBS);
    r.certificateDate = labelled(man.PASSDATE);
    r.certificate = labelled(man.PASSID);
    if (!man.TOFFICE->isNull())
        r.office = labelled(man.TOFFICE);
    r.trainingDate = labelled(fire2.TDATE);
    r.year = labelled(fire2.TYEAR);
    r.term = labelled(fire2.TSEQ);
    return r;
}

} // namespace filings::cgm
