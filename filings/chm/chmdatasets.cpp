/*
 * Describes each data set of the module: its provider name, key parameter and fields, bound in
 * order to the member pointers declared for them. Common column lists come from family builders
 * given kCode. The case set then appends its own columns and the nested staff and attachment sets.
 * The Ex classes and the archive class run their base first and only then add a calculated field
 * or swap the provider, since what they add reads fields the base creates.
 */
#include "filings/chm/chmdatasets.h"

#include "filings/chm/chmmodule.h"

using namespace filings;

namespace {

// The module code passed to every family field builder below.
const QString kCode = QStringLiteral("CHM");

} // namespace

void TCHMListCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCHMList"));
    // The member pointers are listed in the provider's column order, matching the list the builder
    // returns.
    AddFields(hazardousListFields(kCode, 4), CHMID, CHMSTATUS, CHMKIND, CHADATE, CHMNAME, CHMADDR, CHMMAN, CHRDATE,
              CHMMEMO, CDCUSERID, CHMRESULT);
}

void TCHMFilesCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCHMFiles"));
    // Selects the one attachment whose contents load: the parameter takes the CHMATTSGUID of an
    // attachment row.
    ParamCHMATTSGUID = CreateStringParam(QStringLiteral("CHMATTSGUID"));
    AddFields(contentFields(kCode), CHMATTSGUID, CHMFILE);
}

void TCHMCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCHM"));
    ParamCHMID = CreateStringParam(QStringLiteral("CHMID"));
    AddFields(hazardousCaseHeadFields(kCode, 4), CHMID, CHMSTATUS, CHMKIND, CHADATE, CHMNAME, CHMADDR, CHMMAN, S203,
              S203NAME, CHRDATE, CHMMEMO, CDCUSERID);
    // Every date column shares width 10 and kDateFormat; only the label differs.
    const auto date = [](const char *label) {
        return FieldAttributes{.label = QString::fromUtf8(label), .width = 10, .format = kDateFormat};
    };
    const auto labelled = [](const char *label) { return FieldAttributes{.label = QString::fromUtf8(label)}; };
    // ISHISTORY and PDATE stay hidden. The three nested fields carry the supervisor, attachment
    // and inspector rows that TCHMManCDS, TCHMAttsCDS and TCHMMa2CDS describe.
    AddFields(
        {stampField(QStringLiteral("FDATE"), date("製定日期")), bcdField(QStringLiteral("LYEAR"), 4, labelled("年度")),
         stampField(QStringLiteral("TDATE"), date("組訓日期")), textField(QStringLiteral("LSEQ"), 6, labelled("期別")),
         stampField(QStringLiteral("SDATE"), date("自主檢查")),
         textField(QStringLiteral("LMONTH"), 2, labelled("月份")),
         bcdField(QStringLiteral("ISHISTORY"), 1, {.label = QStringLiteral("已歸檔"), .hidden = true}),
         bcdField(QStringLiteral("XPYEAR"), 4, labelled("年度")),
         textField(QStringLiteral("XPSEQ"), 6, labelled("期別")),
         stampField(QStringLiteral("XPDATE"), date("最後更新日期")),
         stampField(QStringLiteral("PDATE"),
                    {.label = QStringLiteral("提報日期"), .width = 10, .format = kDateFormat, .hidden = true}),
         stampField(QStringLiteral("RDATE"), date("檢查日期")),
         textField(QStringLiteral("RDCOMP"), 40, labelled("專業機構名稱")),
         stampField(QStringLiteral("BDATE"), date("提報日期")),
         stampField(QStringLiteral("LDATE"), date("最後更新日期")), nestedField(QStringLiteral("qCHMMan")),
         nestedField(QStringLiteral("qCHMAtts")), nestedField(QStringLiteral("qCHMMa2"))},
        FDATE, LYEAR, TDATE, LSEQ, SDATE, LMONTH, ISHISTORY, XPYEAR, XPSEQ, XPDATE, PDATE, RDATE, RDCOMP, BDATE, LDATE,
        qCHMMan, qCHMAtts, qCHMMa2);
}

void TCHMManCDS::DefineDataSet()
{
    AddFields(
        staffFields(kCode, {"CHMID", "UDATE", "CHMMANID", "UNAME", "UJOBS", "TEL", "EMAIL", "PASSDATE", "PASSID"}),
        CHMID, UDATE, CHMMANID, UNAME, UJOBS, TEL, EMAIL, PASSDATE, PASSID);
}

void TCHMAttsCDS::DefineDataSet()
{
    AddFields(attachmentFields(kCode), CHMATTSGUID, CHMID, CHMATTSKIND, CHMATTSKINDNAME, CHMATTSNAME, XSIZE, YSIZE);
}

void TCHMMa2CDS::DefineDataSet()
{
    // The pointer list must follow the name list one for one, so it keeps this set's own column
    // order.
    AddFields(staffFields(kCode, {"CHMID", "UDATE", "CID", "UNAME", "UJOBS", "PASSDATE", "PASSID", "EMAIL", "TEL"}),
              CHMID, UDATE, CID, UNAME, UJOBS, PASSDATE, PASSID, EMAIL, TEL);
}

void TCHMAttsKindCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCHMAttsKind"));
    AddFields(kindFields(kCode, 4, 14), CHMATTSKIND, CHMATTSKINDNAME, CHMKIND, CHMMUST);
}

void TCHRCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCHR"));
    ParamCHMID = CreateStringParam(QStringLiteral("CHMID"));
    AddFields(recordFields(kCode), CHRNO, USERNAME, CHADATE, CHRDATE, S203NAME);
}

void TH_CHMFilesCDS::DefineDataSet()
{
    TCHMFilesCDS::DefineDataSet();
    // Runs after the base, so the fields and parameter stay and only the provider becomes the
    // archive's.
    ClientDataSet()->setProviderName(QStringLiteral("pH_CHMFiles"));
}

void TCHMListCDSEx::AfterConstruction()
{
    // CHMKIND must exist before addKindNames builds CHMKINDNAME from it with CHMKindNames, so the
    // base goes first.
    TCHMListCDS::AfterConstruction();
    CHMKINDNAME = addKindNames(*this, CHMKIND, QStringLiteral("CHMKINDNAME"), 16, CHMKindNames);
}

void TCHMCDSEx::DefineDataSet()
{
    TCHMCDS::DefineDataSet();
    CHMKINDNAME = addKindNames(*this, CHMKIND, QStringLiteral("CHMKINDNAME"), 16, CHMKindNames);
}

void TCHMAttsCDSEx::DefineDataSet()
{
    TCHMAttsCDS::DefineDataSet();
    CHMFILESIZE = addFileSize(*this, QStringLiteral("CHMFILESIZE"), XSIZE, YSIZE);
}
