#include "filings/cim/cimsnapshot.h"

#include "filings/family/filingsets.h"

namespace filings::cim {

std::vector<AttachmentKindRow> kindRows(const TCIMAttsKindCDS &kinds)
{
    return filings::kindRows(kinds, kinds.CIMATTSKIND, kinds.CIMATTSKINDNAME, kinds.CIMKIND, kinds.CIMMUST);
}

CaseSnapshot caseSnapshot(const TCIMCDSEx &cim, const TCIMAttsCDSEx &atts, const TCIMAttsKindCDS &kinds)
{
    CaseSnapshot c;
    c.kind = cim.CIMKIND->asInteger();
    c.squadName = checkedValue(cim.S203NAME);
    c.name = checkedValue(cim.CIMNAME);
    c.address = checkedValue(cim.CIMADDR);
    c.reportDate = checkedValue(cim.PDATE);
    c.attachments = attachmentRows(atts, atts.CIMATTSNAME, atts.CIMATTSKIND, atts.CIMFILESIZE, atts.CIMATTSKINDNAME);
    c.kinds = kindRows(kinds);
    return c;
}

ReceiptSnapshot receiptSnapshot(const TCIRCDS &record, const TCIMCDS &cim)
{
    ReceiptSnapshot r;
    r.head.number = record.CIRNO->asInteger();
    r.head.receivedAt = record.CIRDATE->displayText();
    r.head.squad = record.S203NAME->displayText();
    r.head.officer = record.USERNAME->displayText();
    r.head.name = cim.CIMNAME->displayText();
    r.head.address = cim.CIMADDR->displayText();
    r.head.owner = cim.CIMMAN->displayText();
    r.kind = cim.CIMKIND->asInteger();
    r.reportDate = cim.PDATE->displayText();
    return r;
}

} // namespace filings::cim
