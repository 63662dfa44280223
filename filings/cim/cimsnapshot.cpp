#include "filings/cim/cimsnapshot.h"

namespace filings::cim {

namespace {

using platform::data::DataSet;
using platform::data::Field;

CheckedValue checked(const Field *f)
{
    return {f->value(), f->displayLabel()};
}

} // namespace

std::vector<AttachmentKindRow> kindRows(const TCIMAttsKindCDS &kinds)
{
    return filings::kindRows(kinds, kinds.CIMATTSKIND, kinds.CIMATTSKINDNAME, kinds.CIMKIND, kinds.CIMMUST);
}

CaseSnapshot caseSnapshot(const TCIMCDSEx &cim, const TCIMAttsCDSEx &atts, const TCIMAttsKindCDS &kinds)
{
    CaseSnapshot c;
    c.kind = cim.CIMKIND->asInteger();
    c.squadName = checked(cim.S203NAME);
    c.name = checked(cim.CIMNAME);
    c.address = checked(cim.CIMADDR);
    c.reportDate = checked(cim.PDATE);
    const DataSet &rows = *atts.ClientDataSet();
    if (rows.active()) {
        for (int i = 0; i < rows.recordCount(); ++i) {
            DataSet::RowReader row(rows, i);
            c.attachments.push_back({atts.CIMATTSNAME->asString(), atts.CIMATTSKIND->asString(),
                                     atts.CIMFILESIZE->asInteger(), atts.CIMATTSKINDNAME->asString()});
        }
    }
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
