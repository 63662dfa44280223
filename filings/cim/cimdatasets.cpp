/*
 * Describes every data set of the module's remote data module. Each DefineDataSet sets the
 * provider name where the set is fetched on its own and creates the key parameter. It then adds
 * fields from the family's builders, binding each to a member in the listed order. The technician,
 * attachment, storage and installer sets have no provider; they are the nested fields of TCIMCDS.
 * The extended classes run their base first and then add a calculated field.
 */
#include "filings/cim/cimdatasets.h"

#include "filings/cim/cimmodule.h"

using namespace filings;

namespace {

// The module code handed to every family builder.
const QString kCode = QStringLiteral("CIM");

// Date fields all share width 10 and kDateFormat; only the label differs.
FieldAttributes dateOf(const char *label)
{
    return {.label = QString::fromUtf8(label), .width = 10, .format = kDateFormat};
}

FieldAttributes labelled(const char *label)
{
    return {.label = QString::fromUtf8(label)};
}

} // namespace

void TCIMListCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCIMList"));
    AddFields(hazardousListFields(kCode, 3), CIMID, CIMSTATUS, CIMKIND, CIADATE, CIMNAME, CIMADDR, CIMMAN, CIRDATE,
              CIMMEMO, CDCUSERID, CIMRESULT);
}

void TCIMFilesCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCIMFiles"));
    // Selects the contents of one attachment by its key.
    ParamCIMATTSGUID = CreateStringParam(QStringLiteral("CIMATTSGUID"));
    AddFields(contentFields(kCode), CIMATTSGUID, CIMFILE);
}

void TCIMCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCIM"));
    ParamCIMID = CreateStringParam(QStringLiteral("CIMID"));
    AddFields(hazardousCaseHeadFields(kCode, 3), CIMID, CIMSTATUS, CIMKIND, CIADATE, CIMNAME, CIMADDR, CIMMAN, S203,
              S203NAME, CIRDATE, CIMMEMO, CDCUSERID);
    AddFields(reportDateAndArchiveFields(), PDATE, ISHISTORY);
    // The four nested sets of the case, named as the provider sends them; CaseShape reads their
    // rows through TCIMManCDS, TCIMAttsCDS, TCIMStoreCDS and TCIMInsCDS.
    AddFields({nestedField(QStringLiteral("qCIMMan")), nestedField(QStringLiteral("qCIMAtts")),
               nestedField(QStringLiteral("qCIMStore")), nestedField(QStringLiteral("qCIMIns"))},
              qCIMMan, qCIMAtts, qCIMStore, qCIMIns);
}

void TCIMManCDS::DefineDataSet()
{
    AddFields(
        staffFields(kCode, {"CIMID", "PASSID", "UDATE", "CIMMANID", "UNAME", "UJOBS", "TEL", "EMAIL", "PASSDATE"}),
        CIMID, PASSID, UDATE, CIMMANID, UNAME, UJOBS, TEL, EMAIL, PASSDATE);
}

void TCIMAttsCDS::DefineDataSet()
{
    AddFields(attachmentFields(kCode), CIMATTSGUID, CIMID, CIMATTSKIND, CIMATTSKINDNAME, CIMATTSNAME, XSIZE, YSIZE);
}

void TCIMStoreCDS::DefineDataSet()
{
    // Only the first field of the staff builder, CIMID, is taken, so the link to the case is
    // described as in the technician set; GSID is the one required field.
    AddFields({staffFields(kCode, {"CIMID"}).front(),
               textField(QStringLiteral("GSID"), 30, {.label = QStringLiteral("儲存編號"), .required = true}),
               textField(QStringLiteral("GSNAME"), 60, labelled("分裝場名稱")),
               textField(QStringLiteral("GSADDR"), 60, labelled("儲存場所地址")),
               bcdField(QStringLiteral("GSISOFFICE"), 1, labelled("是否限辦公室使用")),
               stampField(QStringLiteral("GSDATE"), dateOf("核准日期")),
               textField(QStringLiteral("GSIDNO"), 30, labelled("核准字號"))},
              CIMID, GSID, GSNAME, GSADDR, GSISOFFICE, GSDATE, GSIDNO);
}

void TCIMInsCDS::DefineDataSet()
{
    // Same pattern: the CIMID link from the staff builder, with GINO required.
    AddFields({staffFields(kCode, {"CIMID"}).front(),
               textField(QStringLiteral("GINO"), 30, {.label = QStringLiteral("證照號碼"), .required = true}),
               textField(QStringLiteral("GINAME"), 8, labelled("姓名")),
               stampField(QStringLiteral("GIADATE"), dateOf("生效日期")),
               stampField(QStringLiteral("GIUDATE"), dateOf("任職日期")),
               stampField(QStringLiteral("GITDATE"), dateOf("複訓日期")),
               // A long text (a character large object on the department's server).
               memoField(QStringLiteral("GIMEMO"), {.label = QStringLiteral("備註"), .width = 60})},
              CIMID, GINO, GINAME, GIADATE, GIUDATE, GITDATE, GIMEMO);
}

void TCIMAttsKindCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCIMAttsKind"));
    AddFields(kindFields(kCode, 3, 14), CIMATTSKIND, CIMATTSKINDNAME, CIMKIND, CIMMUST);
}

void TCIRCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCIR"));
    ParamCIMID = CreateStringParam(QStringLiteral("CIMID"));
    AddFields(recordFields(kCode), CIRNO, USERNAME, CIADATE, CIRDATE, S203NAME);
}

// Runs the base's definition first and then replaces the provider, so fields and the key parameter
// stay those of the current contents.
void TH_CIMFilesCDS::DefineDataSet()
{
    TCIMFilesCDS::DefineDataSet();
    ClientDataSet()->setProviderName(QStringLiteral("pH_CIMFiles"));
}

void TCIMListCDSEx::AfterConstruction()
{
    TCIMListCDS::AfterConstruction();
    // Added in AfterConstruction here but in DefineDataSet for TCIMCDSEx; both derive the names
    // from CIMKIND through CIMKindNames.
    CIMKINDNAME = addKindNames(*this, CIMKIND, QStringLiteral("CIMKINDNAME"), 16, CIMKindNames);
}

void TCIMCDSEx::DefineDataSet()
{
    TCIMCDS::DefineDataSet();
    CIMKINDNAME = addKindNames(*this, CIMKIND, QStringLiteral("CIMKINDNAME"), 16, CIMKindNames);
}

void TCIMAttsCDSEx::DefineDataSet()
{
    TCIMAttsCDS::DefineDataSet();
    CIMFILESIZE = addFileSize(*this, QStringLiteral("CIMFILESIZE"), XSIZE, YSIZE);
}
