/*
 * Fills in the test filing module: its table of requested items, its module description, its
 * submission check, its check snapshot and receipt cells, and the provider, parameters and fields
 * of each client data set. kinds() and module() build their objects once, on first call, as
 * function-local statics, and the other functions read from them. Each DefineDataSet names a
 * server provider where the set has one, creates its string parameter where it takes one, and
 * passes a family field list to AddFields along with the members to fill. The nested person and
 * attachment sets name no provider.
 */
#include "cxm.h"

#include "filings/family/casesnapshot.h"
#include "filings/family/hazardtexts.h"

using namespace filings;

namespace {

const QString kCode = QStringLiteral("CXM");

} // namespace

namespace filings::cxm {

const KindTable &kinds()
{
    // There is a single requested item, kind 1, whose name and caption are the same text.
    static const KindTable table({{1, QStringLiteral("cbOne"), QStringLiteral("測試項目"), QStringLiteral("測試項目")}},
                                 {1});
    return table;
}

const ModuleDescription &module()
{
    // The description is built from the family's hazardous-module template with this module's code
    // and item table, and module() always returns this one instance.
    static const ModuleDescription description = hazardousModule(kCode, kinds());
    return description;
}

QString kindNames(qint64 kind)
{
    // Delegates to the item table; the kind-name fields added below show names through this
    // function.
    return kinds().names(kind);
}

QStringList submissionProblems(const CaseSnapshot &c)
{
    QStringList out;
    // Problems come out in a fixed order: the premises lines, then the missing-person line, then
    // the attachment lines, then the required kinds.
    hazard::checkPremises(out, c.squadName.value, c.name.value, c.address.value);
    if (c.persons == 0)
        out << text::NoPerson;
    // The module has no per-attachment rule of its own, so the row callback does nothing.
    hazard::checkAttachments(out, c.attachments, [](QStringList &, const AttachmentRow &) {});
    hazard::checkRequiredKinds(out, c.kinds, c.kind, c.attachments, KindCodeMatch::Value);
    return out;
}

CaseSnapshot caseSnapshot(const CaseSetsOf<CaseShape> &sets, const TCXMAttsKindCDS &kinds)
{
    CaseSnapshot c;
    // Assigning through the base reference fills only the report-date part of the snapshot and
    // leaves persons for the next line.
    static_cast<hazard::ReportDateCase &>(c) =
        hazard::reportDateCase(module(), *sets.caseSet, *sets.attachments, kinds);
    // The row count of the nested person set becomes persons, and zero makes submissionProblems
    // report NoPerson.
    c.persons = sets.get<TCXMManCDS>()->RecordCount();
    return c;
}

ReceiptCells receiptCells(const hazard::ReportDateReceipt &r)
{
    // The head is copied so that the module's title replaces the family's without changing r. The
    // empty callback adds no receipt lines of its own.
    hazard::ReceiptHead head = r.head;
    head.title = text::ReceiptTitle;
    return hazard::receiptCells(head, [](hazard::ReceiptLines &) {});
}

} // namespace filings::cxm

void TCXMListCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCXMList"));
    AddFields(hazardousListFields(kCode, 3), CXMID, CXMSTATUS, CXMKIND, CXADATE, CXMNAME, CXMADDR, CXMMAN, CXRDATE,
              CXMMEMO, CDCUSERID, CXMRESULT);
}

void TCXMListCDS::AfterConstruction()
{
    // The base class's construction runs first, and the kind-name field is added only after it.
    TCXMFilingCDS::AfterConstruction();
    CXMKINDNAME = addKindNames(*this, CXMKIND, QStringLiteral("CXMKINDNAME"), 16, &cxm::kindNames);
}

TCXMFilesCDS::TCXMFilesCDS(QObject *owner, bool archived) : TCXMFilingCDS(owner), m_archived(archived) {}

void TCXMFilesCDS::DefineDataSet()
{
    // The archived subclass passes true and reads from the archive provider; otherwise the current
    // provider is used.
    ClientDataSet()->setProviderName(m_archived ? QStringLiteral("pH_CXMFiles") : QStringLiteral("pCXMFiles"));
    CreateStringParam(QStringLiteral("CXMATTSGUID"));
    AddFields(contentFields(kCode), CXMATTSGUID, CXMFILE);
}

void TCXMCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCXM"));
    CreateStringParam(QStringLiteral("CXMID"));
    AddFields(hazardousCaseHeadFields(kCode, 3), CXMID, CXMSTATUS, CXMKIND, CXADATE, CXMNAME, CXMADDR, CXMMAN, S203,
              S203NAME, CXRDATE, CXMMEMO, CDCUSERID);
    AddFields(reportDateAndArchiveFields(), PDATE, ISHISTORY);
    // The two nested sets, persons and attachments, are fields of the case; CaseShape's
    // attachments and Nested entries point at them.
    AddFields({nestedField(QStringLiteral("qCXMMan")), nestedField(QStringLiteral("qCXMAtts"))}, qCXMMan, qCXMAtts);
    CXMKINDNAME = addKindNames(*this, CXMKIND, QStringLiteral("CXMKINDNAME"), 16, &cxm::kindNames);
}

void TCXMManCDS::DefineDataSet()
{
    AddFields(staffFields(kCode, {"CXMID", "PASSID", "UDATE", "CXMMANID", "UNAME", "UJOBS", "TEL"}), CXMID, PASSID,
              UDATE, CXMMANID, UNAME, UJOBS, TEL);
}

void TCXMAttsCDS::DefineDataSet()
{
    AddFields(attachmentFields(kCode), CXMATTSGUID, CXMID, CXMATTSKIND, CXMATTSKINDNAME, CXMATTSNAME, XSIZE, YSIZE);
    // Adds a file-size field computed from XSIZE and YSIZE.
    CXMFILESIZE = addFileSize(*this, QStringLiteral("CXMFILESIZE"), XSIZE, YSIZE);
}

void TCXMAttsKindCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCXMAttsKind"));
    AddFields(kindFields(kCode, 3, 14), CXMATTSKIND, CXMATTSKINDNAME, CXMKIND, CXMMUST);
}

void TCXRCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCXR"));
    CreateStringParam(QStringLiteral("CXMID"));
    AddFields(recordFields(kCode), CXRNO, USERNAME, CXADATE, CXRDATE, S203NAME);
}
