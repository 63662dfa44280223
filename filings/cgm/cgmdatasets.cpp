/*
 * Defines each data set of the module in a DefineDataSet override: the provider it opens, the
 * parameters that select its rows, and its typed fields with display options. The case list and
 * the case share their first eight columns through caseHead, so both start with the same columns.
 * The manager, training and attachment sets name no provider and are reached through the case's
 * dataset fields. The Ex classes first run their base definition. They then add calculated columns
 * and an onCalcFields handler that fills those columns for each row.
 */
#include "filings/cgm/cgmdatasets.h"

#include "filings/cgm/cgmmodule.h"
#include "filings/family/fielddefs.h"

using filings::describe;
using platform::data::FieldType;

namespace {

// Used by every date-and-time column, so the list, the case and the notices show stamps alike;
// kDateFormat serves the date-only columns.
const QString kDateTimeFormat = QStringLiteral("yyyy/mm/dd hh:nn");
const QString kDateFormat = QStringLiteral("yyyy/mm/dd");

// The fields the list and the case begin with, from the key to the owner of the premises.
std::vector<filings::FieldRow> caseHead()
{
    using namespace filings;
    // Keep this row order and the member order at both AddFields calls the same: CGMID pairs with
    // the first row and CGMMAN with the eighth. The 38-character key matches the width of every
    // other key column here.
    return {textField(QStringLiteral("CGMID"), 38, {.label = QStringLiteral("鍵號"), .key = true, .hidden = true}),
            textField(QStringLiteral("CGMSTATUS"), 6, {.label = QStringLiteral("單況")}),
            bcdField(QStringLiteral("CGMKIND"), 3, {.label = QStringLiteral("申請類別")}),
            stampField(QStringLiteral("CGADATE"),
                       {.label = QStringLiteral("申請日期"), .width = 16, .format = kDateTimeFormat}),
            textField(QStringLiteral("CGMNAME"), 60, {.label = QStringLiteral("場所名稱")}),
            textField(QStringLiteral("A02"), 6, {.label = QStringLiteral("行政區")}),
            textField(QStringLiteral("CGMADDR"), 60, {.label = QStringLiteral("地址")}),
            textField(QStringLiteral("CGMMAN"), 8, {.label = QStringLiteral("管理權人")})};
}

} // namespace

void TCGMListCDS::DefineDataSet()
{
    // The list opens its own provider and creates no parameter, unlike the case, which is selected
    // by CGMID.
    ClientDataSet()->setProviderName(QStringLiteral("pCGMList"));
    // The members after caseHead() take its rows in order, so swapping two names here would bind a
    // member to the wrong column.
    AddFields(caseHead(), CGMID, CGMSTATUS, CGMKIND, CGADATE, CGMNAME, A02, CGMADDR, CGMMAN);
    // describe hands back the field it is given with its options set, so each member is the field
    // itself.
    CGRDATE = describe(AddField(QStringLiteral("CGRDATE"), FieldType::TimeStamp),
                       {.label = QStringLiteral("收件日期"), .width = 16, .format = kDateTimeFormat});
    CGMMEMO = describe(AddField(QStringLiteral("CGMMEMO"), FieldType::Memo),
                       {.label = QStringLiteral("案件說明"), .width = 60});
    // Hidden yet part of each row, so code can read it while grids show no column.
    CDCUSERID = describe(AddField(QStringLiteral("CDCUSERID"), FieldType::String, 12), {.hidden = true});
    CGMRESULT = describe(AddField(QStringLiteral("CGMRESULT"), FieldType::Memo),
                         {.label = QStringLiteral("退件理由"), .width = 10});
}

void TCGMFilesCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCGMFiles"));
    // The single parameter is the key of the attachment whose contents are wanted; it matches
    // CGMATTSGUID of the attachment rows.
    ParamCGMATTSGUID = CreateStringParam(QStringLiteral("CGMATTSGUID"));
    CGMATTSGUID = describe(AddField(QStringLiteral("CGMATTSGUID"), FieldType::String, 38), {.key = true});
    // The blob holds the file's contents; width 10 only bounds its grid column.
    CGMFILE = describe(AddField(QStringLiteral("CGMFILE"), FieldType::Blob), {.width = 10});
}

void TCGMCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCGM"));
    // The case is opened by its key CGMID through this parameter; the head columns follow in the
    // list's order.
    ParamCGMID = CreateStringParam(QStringLiteral("CGMID"));
    AddFields(caseHead(), CGMID, CGMSTATUS, CGMKIND, CGADATE, CGMNAME, A02, CGMADDR, CGMMAN);
    S203 = describe(AddField(QStringLiteral("S203"), FieldType::String, 3), {.label = QStringLiteral("分隊")});
    S203NAME = describe(AddField(QStringLiteral("S203NAME"), FieldType::String, 10),
                        {.label = QStringLiteral("分隊名稱"), .notSent = true});
    // Added without describe, so S204 keeps whatever defaults AddField gives it.
    S204 = AddField(QStringLiteral("S204"), FieldType::String, 3);
    CGRDATE = describe(AddField(QStringLiteral("CGRDATE"), FieldType::TimeStamp),
                       {.label = QStringLiteral("收件日期"), .width = 16, .format = kDateTimeFormat});
    CGMMEMO = describe(AddField(QStringLiteral("CGMMEMO"), FieldType::Memo),
                       {.label = QStringLiteral("案件說明"), .width = 10});
    CDCUSERID = describe(AddField(QStringLiteral("CDCUSERID"), FieldType::String, 12), {.hidden = true});
    // Designated initializers must follow the option struct's member order, as .label, .width,
    // .format and then .hidden here; listing them out of order does not compile.
    FDATE = describe(AddField(QStringLiteral("FDATE"), FieldType::TimeStamp),
                     {.label = QStringLiteral("製定日期"), .width = 10, .format = kDateFormat, .hidden = true});
    ISHISTORY =
        describe(AddBCDField(QStringLiteral("ISHISTORY"), 1), {.label = QStringLiteral("已歸檔"), .hidden = true});
    NOTEEMAIL = describe(AddField(QStringLiteral("NOTEEMAIL"), FieldType::String, 60),
                         {.label = QStringLiteral("通知用電子郵件")});
    // Dataset fields carrying the nested manager, training and attachment rows; CaseShape pairs
    // them with TCGMManCDS, TCGMFire2CDS and the attachment sets.
    qCGMMan = AddDataSetField(QStringLiteral("qCGMMan"));
    qCGMFire2 = AddDataSetField(QStringLiteral("qCGMFire2"));
    qCGMAtts = AddDataSetField(QStringLiteral("qCGMAtts"));
}

void TCGMManCDS::DefineDataSet()
{
    // No provider: these rows come through the case's qCGMMan field, and the hidden CGMID ties
    // them to their case.
    CGMID = describe(AddField(QStringLiteral("CGMID"), FieldType::String, 38),
                     {.label = QStringLiteral("鍵號"), .key = true, .hidden = true});
    UDATE = describe(AddField(QStringLiteral("UDATE"), FieldType::TimeStamp),
                     {.label = QStringLiteral("任用日期"), .width = 10, .format = kDateFormat});
    CGMMANID =
        describe(AddField(QStringLiteral("CGMMANID"), FieldType::String, 10), {.label = QStringLiteral("身分證號")});
    UNAME = describe(AddField(QStringLiteral("UNAME"), FieldType::String, 8), {.label = QStringLiteral("姓名")});
    UJOBS = describe(AddField(QStringLiteral("UJOBS"), FieldType::String, 10), {.label = QStringLiteral("職稱")});
    TEL = describe(AddField(QStringLiteral("TEL"), FieldType::String, 14), {.label = QStringLiteral("聯絡電話")});
    PASSID = describe(AddField(QStringLiteral("PASSID"), FieldType::String, 25), {.label = QStringLiteral("證書字號")});
    PASSDATE = describe(AddField(QStringLiteral("PASSDATE"), FieldType::TimeStamp),
                        {.label = QStringLiteral("證書日期"), .width = 10, .format = kDateFormat});
    TDATE = describe(AddField(QStringLiteral("TDATE"), FieldType::TimeStamp),
                     {.label = QStringLiteral("講習日期"), .width = 10, .format = kDateFormat});
    TOFFICE =
        describe(AddField(QStringLiteral("TOFFICE"), FieldType::String, 50), {.label = QStringLiteral("講習機構")});
}

void TCGMFire2CDS::DefineDataSet()
{
    CGMID = describe(AddField(QStringLiteral("CGMID"), FieldType::String, 38),
                     {.label = QStringLiteral("鍵號"), .key = true, .hidden = true});
    FIREMAN =
        describe(AddField(QStringLiteral("FIREMAN"), FieldType::String, 8), {.label = QStringLiteral("防火管理人")});
    // Year, term and training date are the set's only required columns; the rest may stay empty.
    TYEAR = describe(AddBCDField(QStringLiteral("TYEAR"), 4), {.label = QStringLiteral("年度"), .required = true});
    TSEQ = describe(AddField(QStringLiteral("TSEQ"), FieldType::String, 6),
                    {.label = QStringLiteral("期別"), .required = true});
    TDATE = describe(AddField(QStringLiteral("TDATE"), FieldType::TimeStamp),
                     {.label = QStringLiteral("組訓日期"), .width = 10, .format = kDateFormat, .required = true});
    TKIND = describe(AddField(QStringLiteral("TKIND"), FieldType::String, 12), {.label = QStringLiteral("內容")});
    MKIND = describe(AddField(QStringLiteral("MKIND"), FieldType::String, 14), {.label = QStringLiteral("種類")});
    MANS = describe(AddBCDField(QStringLiteral("MANS"), 3), {.label = QStringLiteral("人數")});
    MANSUP = describe(AddBCDField(QStringLiteral("MANSUP"), 1), {.label = QStringLiteral("需派員指導")});
    CARSUP = describe(AddBCDField(QStringLiteral("CARSUP"), 1), {.label = QStringLiteral("需消防車支援")});
}

void TCGMAttsCDS::DefineDataSet()
{
    // Its own key first, then CGMID as the parent key tying the attachment to its case.
    CGMATTSGUID = describe(AddField(QStringLiteral("CGMATTSGUID"), FieldType::String, 38),
                           {.label = QStringLiteral("鍵值"), .key = true, .hidden = true});
    CGMID = describe(AddField(QStringLiteral("CGMID"), FieldType::String, 38),
                     {.label = QStringLiteral("父鍵值"), .hidden = true});
    CGMATTSKIND = describe(AddField(QStringLiteral("CGMATTSKIND"), FieldType::String, 2),
                           {.label = QStringLiteral("類別"), .hidden = true});
    // The kind's name beside the hidden kind code; TCGMAttsCDSEx hides this column too.
    CGMATTSKINDNAME = describe(AddField(QStringLiteral("CGMATTSKINDNAME"), FieldType::String, 14),
                               {.label = QStringLiteral("附件類別"), .notSent = true});
    CGMATTSNAME =
        describe(AddField(QStringLiteral("CGMATTSNAME"), FieldType::String, 60), {.label = QStringLiteral("附件名稱")});
    XSIZE = describe(AddBCDField(QStringLiteral("XSIZE"), 32, 8), {.hidden = true, .notSent = true});
    YSIZE = describe(AddBCDField(QStringLiteral("YSIZE"), 32, 8), {.hidden = true, .notSent = true});
}

void TFireTrainOfficeCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pFireTrainOffice"));
    // Same length, 50, as TOFFICE of the manager row that takes these names.
    FIRETRAINOFFICE = describe(AddField(QStringLiteral("FIRETRAINOFFICE"), FieldType::String, 50),
                               {.label = QStringLiteral("講習機構"), .required = true});
}

void TCGMAttsKindCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCGMAttsKind"));
    CGMATTSKIND = describe(AddField(QStringLiteral("CGMATTSKIND"), FieldType::String, 2),
                           {.label = QStringLiteral("類別"), .required = true});
    CGMATTSKINDNAME = describe(AddField(QStringLiteral("CGMATTSKINDNAME"), FieldType::String, 14),
                               {.label = QStringLiteral("附件類別")});
    // Both hidden; a CGMKIND of 0 marks a kind for every case, as module() declares with
    // EveryCaseKind::Zero.
    CGMKIND = describe(AddBCDField(QStringLiteral("CGMKIND"), 3), {.hidden = true});
    CGMMUST = describe(AddBCDField(QStringLiteral("CGMMUST"), 1), {.hidden = true});
}

void TCGRCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCGR"));
    ParamCGMID = CreateStringParam(QStringLiteral("CGMID"));
    // CGRNO is the number receiptSnapshot puts on the receipt; the two stamps below get width 34
    // and no format of their own.
    CGRNO = describe(AddBCDField(QStringLiteral("CGRNO"), 7), {.required = true});
    USERNAME = AddField(QStringLiteral("USERNAME"), FieldType::String, 8);
    CGADATE = describe(AddField(QStringLiteral("CGADATE"), FieldType::TimeStamp), {.width = 34});
    CGRDATE = describe(AddField(QStringLiteral("CGRDATE"), FieldType::TimeStamp), {.width = 34});
    S203NAME = AddField(QStringLiteral("S203NAME"), FieldType::String, 10);
}

void TH_CGMFilesCDS::DefineDataSet()
{
    // The base runs first and sets pCGMFiles; naming the archive provider afterwards replaces it
    // and keeps the parameter and both fields. Reversing the two lines would leave the current
    // provider.
    TCGMFilesCDS::DefineDataSet();
    ClientDataSet()->setProviderName(QStringLiteral("pH_CGMFiles"));
}

void TA02CDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pA02"));
    // Six characters, as A02 in the case head.
    REGIONNAME =
        describe(AddField(QStringLiteral("REGIONNAME"), FieldType::String, 6), {.label = QStringLiteral("行政區")});
}

namespace {

using Field = platform::data::Field;

// CGMKINDNAME right after the hidden CGMKIND, filled on every calculation of a row.
Field *addKindNames(TServerGenCDS &set, Field *kind)
{
    // Takes CGMKIND's label, so the grid header reads the same once the code column is hidden.
    Field *names = set.NewStringField(QStringLiteral("CGMKINDNAME"), kind->displayLabel(), 20, kind, 200);
    kind->setVisible(false);
    // Assigning replaces any earlier onCalcFields of the set, so this is its only calculation. For
    // CGMKIND 9, bits 1 and 8, the text comes from kinds().names(9).
    set.ClientDataSet()->onCalcFields = [kind, names](platform::data::DataSet &) {
        names->setValue(filings::cgm::kinds().names(kind->asInteger()));
    };
    return names;
}

} // namespace

void TCGMListCDSEx::AfterConstruction()
{
    // The base runs first because addKindNames reads CGMKIND's label and value, so that field must
    // exist by then.
    TCGMListCDS::AfterConstruction();
    CGMKINDNAME = addKindNames(*this, CGMKIND);
}

void TCGMCDSEx::DefineDataSet()
{
    TCGMCDS::DefineDataSet();
    // Added after the base definition, once CGMKIND exists, as in the list.
    CGMKINDNAME = addKindNames(*this, CGMKIND);
}

void TCGMAttsCDSEx::DefineDataSet()
{
    TCGMAttsCDS::DefineDataSet();
    // A calculated integer column; the mask groups thousands, so 1234567 shows as 1,234,567.
    CGMFILESIZE =
        NewCalcIField(QStringLiteral("CGMFILESIZE"), QStringLiteral("檔案大小"), 10, QStringLiteral("##,###,##0"));
    CGMATTSKIND->setVisible(false);
    // Copies the kind's visibility after hiding it, so the name column hides as well; swapping the
    // two lines would copy the earlier visibility.
    CGMATTSKINDNAME->setVisible(CGMATTSKIND->visible());
    ClientDataSet()->onCalcFields = [this](platform::data::DataSet &) {
        // XSIZE 0 with YSIZE 2048 gives 2048; XSIZE 512 gives 512 whatever YSIZE holds.
        const qint64 current = XSIZE->asInteger();
        CGMFILESIZE->setValue(current > 0 ? current : YSIZE->asInteger());
    };
}

void TPCBoradCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pPCBorad"));
    // The two date parameters bound the notices by PCBDATE.
    ParamBDATE = CreateDateParam(QStringLiteral("BDATE"));
    ParamEDATE = CreateDateParam(QStringLiteral("EDATE"));
    PCBGUID = describe(AddField(QStringLiteral("PCBGUID"), FieldType::String, 38), {.key = true, .hidden = true});
    PCBDATE = describe(AddField(QStringLiteral("PCBDATE"), FieldType::TimeStamp),
                       {.label = QStringLiteral("日期"), .width = 16, .format = kDateTimeFormat});
    PCBSUBJECT = describe(AddField(QStringLiteral("PCBSUBJECT"), FieldType::Memo),
                          {.label = QStringLiteral("主旨"), .width = 60});
    // PCBTOP, PCBNAME and the blob are hidden, like the key, so only date and subject show.
    PCBTOP = describe(AddBCDField(QStringLiteral("PCBTOP"), 1), {.label = QStringLiteral("置頂"), .hidden = true});
    PCBNAME = describe(AddField(QStringLiteral("PCBNAME"), FieldType::String, 80), {.hidden = true});
    PCBBLOB = describe(AddField(QStringLiteral("PCBBLOB"), FieldType::Blob), {.width = 10, .hidden = true});
}
