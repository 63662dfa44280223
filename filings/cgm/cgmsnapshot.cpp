/*
 * Copies the current rows of the case's data sets into plain snapshots, one for the submission
 * check and one for the receipt, so those two can work without the data sets.
 */
#include "filings/cgm/cgmsnapshot.h"

#include "filings/cgm/cgmmodule.h"
#include "filings/family/casesnapshot.h"

namespace filings::cgm {

std::vector<AttachmentKindRow> kindRows(const TCGMAttsKindCDS &kinds)
{
    // Passes this module's description, so the family code sees its kinds and the rule that kind 0
    // applies to every case.
    return filings::kindRows(module(), kinds);
}

CaseSnapshot caseSnapshot(const TCGMCDS &cgm, const TCGMManCDS &man, const TCGMFire2CDS &fire2,
                          const TCGMAttsCDSEx &atts, const TCGMAttsKindCDS &kinds)
{
    CaseSnapshot c;
    c.kind = cgm.CGMKIND->asInteger();
    c.name = checkedValue(cgm.CGMNAME);
    c.district = checkedValue(cgm.A02);
    c.address = checkedValue(cgm.CGMADDR);
    c.email = checkedValue(cgm.NOTEEMAIL);
    c.owner = checkedValue(cgm.CGMMAN);
    c.planDate = checkedValue(cgm.FDATE);
    c.managerId = checkedValue(man.CGMMANID);
    c.managerName = checkedValue(man.UNAME);
    c.appointed = checkedValue(man.UDATE);
    c.jobs = checkedValue(man.UJOBS);
    c.phone = checkedValue(man.TEL);
    c.certificate = checkedValue(man.PASSID);
    c.certificateDate = checkedValue(man.PASSDATE);
    c.lectureDate = checkedValue(man.TDATE);
    c.office = checkedValue(man.TOFFICE);
    c.fireman = checkedValue(fire2.FIREMAN);
    c.year = checkedValue(fire2.TYEAR);
    c.term = checkedValue(fire2.TSEQ);
    c.trainingDate = checkedValue(fire2.TDATE);
    // Sizes come from CGMFILESIZE, which only the Ex attachment set defines, hence TCGMAttsCDSEx
    // here.
    c.attachments = attachmentRows(atts, atts.CGMATTSNAME, atts.CGMATTSKIND, atts.CGMFILESIZE);
    c.kinds = kindRows(kinds);
    return c;
}

ReceiptSnapshot receiptSnapshot(const TCGRCDS &record, const TCGMCDS &cgm, const TCGMManCDS &man,
                                const TCGMFire2CDS &fire2)
{
    ReceiptSnapshot r;
    r.number = record.CGRNO->asInteger();
    // Display text carries each field's display settings, so stamps read as the grids show them.
    r.receivedAt = record.CGRDATE->displayText();
    r.squad = record.S203NAME->displayText();
    r.officer = record.USERNAME->displayText();
    r.kind = cgm.CGMKIND->asInteger();
    r.name = cgm.CGMNAME->displayText();
    r.address = cgm.CGMADDR->displayText();
    r.owner = cgm.CGMMAN->displayText();
    r.applyDate = cgm.CGADATE->displayText();
    // A closed or empty manager set gives false, and receiptCells then leaves out the whole
    // manager block.
    r.hasManager = man.Active() && !man.IsEmpty();
    r.appointed = labelledText(man.UDATE);
    r.managerName = labelledText(man.UNAME);
    r.jobs = labelledText(man.UJOBS);
    r.certificateDate = labelledText(man.PASSDATE);
    r.certificate = labelledText(man.PASSID);
    // Left unset when TOFFICE is null, so the receipt drops the office line and the block ends one
    // line sooner.
    if (!man.TOFFICE->isNull())
        r.office = labelledText(man.TOFFICE);
    r.trainingDate = labelledText(fire2.TDATE);
    r.year = labelledText(fire2.TYEAR);
    r.term = labelledText(fire2.TSEQ);
    return r;
}

} // namespace filings::cgm
