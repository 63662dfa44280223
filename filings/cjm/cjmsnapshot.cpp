#include "filings/cjm/cjmsnapshot.h"

#include "filings/family/filingsets.h"

namespace filings::cjm {

std::vector<AttachmentKindRow> kindRows(const TCJMAttsKindCDS &kinds)
{
    return filings::kindRows(kinds, kinds.CJMATTSKIND, kinds.CJMATTSKINDNAME, kinds.CJMKIND, kinds.CJMMUST);
}

CaseSnapshot caseSnapshot(const TCJMCDSEx &cjm, const TCJMAttsCDSEx &atts, const TCJMAttsKindCDS &kinds)
{
    CaseSnapshot c;
    c.kind = cjm.CJMKIND->asInteger();
    c.squadName = checkedValue(cjm.S203NAME);
    c.name = checkedValue(cjm.CJMNAME);
    c.address = checkedValue(cjm.CJMADDR);
    c.reportDate = checkedValue(cjm.PDATE);
    c.attachments = attachmentRows(atts, atts.CJMATTSNAME, atts.CJMATTSKIND, atts.CJMFILESIZE, atts.CJMATTSKINDNAME);
    c.kinds = kindRows(kinds);
    return c;
}

ReceiptSnapshot receiptSnapshot(const TCJRCDS &record, const TCJMCDS &cjm)
{
    ReceiptSnapshot r;
    r.head.number = record.CJRNO->asInteger();
    r.head.receivedAt = record.CJRDATE->displayText();
    r.head.squad = record.S203NAME->displayText();
    r.head.officer = record.USERNAME->displayText();
    r.head.name = cjm.CJMNAME->displayText();
    r.head.address = cjm.CJMADDR->displayText();
    r.head.owner = cjm.CJMMAN->displayText();
    r.kind = cjm.CJMKIND->asInteger();
    r.reportDate = cjm.PDATE->displayText();
    return r;
}

} // namespace filings::cjm
