/*
 * Defines the provider, parameters and fields of each existing-legal data set. The field lists
 * come from family helpers keyed by the module code "CJM", and the field pointers are filled in
 * the order they are listed. The extended classes first run their base's definition, then add
 * calculated fields. The archive's files set reuses the current files' fields and only swaps the
 * provider.
 */
#include "filings/cjm/cjmdatasets.h"

#include "filings/cjm/cjmmodule.h"

using namespace filings;

namespace {

const QString kCode = QStringLiteral("CJM");

} // namespace

void TCJMListCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCJMList"));
    AddFields(hazardousListFields(kCode, 3), CJMID, CJMSTATUS, CJMKIND, CJADATE, CJMNAME, CJMADDR, CJMMAN, CJRDATE,
              CJMMEMO, CDCUSERID, CJMRESULT);
}

void TCJMFilesCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCJMFiles"));
    ParamCJMATTSGUID = CreateStringParam(QStringLiteral("CJMATTSGUID"));
    AddFields(contentFields(kCode), CJMATTSGUID, CJMFILE);
}

void TCJMCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCJM"));
    ParamCJMID = CreateStringParam(QStringLiteral("CJMID"));
    AddFields(hazardousCaseHeadFields(kCode, 3), CJMID, CJMSTATUS, CJMKIND, CJADATE, CJMNAME, CJMADDR, CJMMAN, S203,
              S203NAME, CJRDATE, CJMMEMO, CDCUSERID);
    AddFields(reportDateAndArchiveFields(), PDATE, ISHISTORY);
    // The nested attachments field comes last, after the report date and the archive flag.
    qCJMAtts = AddRow(nestedField(QStringLiteral("qCJMAtts")));
}

void TCJMAttsCDS::DefineDataSet()
{
    AddFields(attachmentFields(kCode), CJMATTSGUID, CJMID, CJMATTSKIND, CJMATTSKINDNAME, CJMATTSNAME, XSIZE, YSIZE);
}

void TCJMAttsKindCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCJMAttsKind"));
    AddFields(kindFields(kCode, 3, 10), CJMATTSKIND, CJMATTSKINDNAME, CJMKIND, CJMMUST);
}

void TCJRCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCJR"));
    ParamCJMID = CreateStringParam(QStringLiteral("CJMID"));
    AddFields(recordFields(kCode), CJRNO, USERNAME, CJADATE, CJRDATE, S203NAME);
}

void TH_CJMFilesCDS::DefineDataSet()
{
    // The base definition runs first and the provider name is then replaced, so the fields and the
    // CJMATTSGUID parameter are those of the current files.
    TCJMFilesCDS::DefineDataSet();
    ClientDataSet()->setProviderName(QStringLiteral("pH_CJMFiles"));
}

// ::CJMKINDNAME below is the kind-name function, not the member of the same name.
void TCJMListCDSEx::AfterConstruction()
{
    TCJMListCDS::AfterConstruction();
    // The list adds its name field after construction, while the case adds it in DefineDataSet;
    // both derive it from CJMKIND with a width of 16.
    CJMKINDNAME = addKindNames(*this, CJMKIND, QStringLiteral("CJMKINDNAME"), 16, ::CJMKINDNAME);
}

void TCJMCDSEx::DefineDataSet()
{
    TCJMCDS::DefineDataSet();
    CJMKINDNAME = addKindNames(*this, CJMKIND, QStringLiteral("CJMKINDNAME"), 16, ::CJMKINDNAME);
}

void TCJMAttsCDSEx::DefineDataSet()
{
    TCJMAttsCDS::DefineDataSet();
    CJMFILESIZE = addFileSize(*this, QStringLiteral("CJMFILESIZE"), XSIZE, YSIZE);
}
