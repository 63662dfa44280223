/*
 * Defines the fields and parameters of each inspection and maintenance data set through small
 * chained helpers. add creates the field on the client data set, and the typed helpers set size,
 * precision and display format. key, notSent, hidden, required and width each change one property
 * and return the same field, so they nest. Each DefineDataSet names its provider, creates its
 * parameters, then adds fields in column order and keeps each in its member. The extended page and
 * attachment sets run their base definition first, then add a lookup or a calculated field.
 */
#include "declarations/data/ccmrm.h"

#include <algorithm>

#include "platform/data/dataset.h"

using platform::data::Field;
using platform::data::FieldType;
using platform::data::KeyProviderFlags;

namespace {

// The persistent fields of a provider, added in its column order. Labels and formats are
// the program's own texts, blanks included.
Field &add(TServerGenCDS &set, const char *name, FieldType type, int size = 0, const char *label = nullptr)
{
    // Field names are plain Latin-1 text, while labels are read as UTF-8 since they carry Chinese
    // text.
    Field &f = *set.ClientDataSet()->addField(QString::fromLatin1(name), type, size);
    // A null label leaves the display label untouched.
    if (label)
        f.setDisplayLabel(QString::fromUtf8(label));
    return f;
}

Field &str(TServerGenCDS &set, const char *name, int size, const char *label = nullptr)
{
    return add(set, name, FieldType::String, size, label);
}

Field &bcd(TServerGenCDS &set, const char *name, int precision, int scale, const char *label = nullptr)
{
    // Precision and scale follow the field: bcd(set, name, 10, 3) holds up to ten digits, three of
    // them after the point.
    return add(set, name, FieldType::Bcd, 0, label).setPrecision(precision).setScale(scale);
}

Field &stamp(TServerGenCDS &set, const char *name, const char *label, int width, const char *format)
{
    return add(set, name, FieldType::TimeStamp, 0, label)
        .setDisplayWidth(width)
        .setDisplayFormat(QString::fromLatin1(format));
}

Field &date(TServerGenCDS &set, const char *name, const char *label)
{
    // Width 10 is the length of yyyy/mm/dd; dateTime's 16 adds the six characters of " hh:nn".
    return stamp(set, name, label, 10, "yyyy/mm/dd");
}

Field &dateTime(TServerGenCDS &set, const char *name, const char *label)
{
    return stamp(set, name, label, 16, "yyyy/mm/dd hh:nn");
}

Field &memo(TServerGenCDS &set, const char *name, const char *label, int width)
{
    Field &f = add(set, name, FieldType::Memo, 0, label);
    // A width of 0 or less keeps the field's own width.
    if (width > 0)
        f.setDisplayWidth(width);
    return f;
}

Field &blob(TServerGenCDS &set, const char *name)
{
    return add(set, name, FieldType::Blob).setDisplayWidth(10);
}

// Sent when changes are applied, used to find the row, and the row's key.
Field &key(Field &f)
{
    return f.setProviderFlags(KeyProviderFlags);
}

// Takes no part in applying changes: the server fills it.
Field &notSent(Field &f)
{
    return f.setProviderFlags(0);
}

Field &hidden(Field &f)
{
    return f.setVisible(false);
}

Field &required(Field &f)
{
    return f.setRequired(true);
}

Field &width(Field &f, int n)
{
    return f.setDisplayWidth(n);
}

Field &floorCount(TServerGenCDS &set, const char *name, const char *label)
{
    // The field holds three digits with no decimals and is shown three wide. "##0" prints 0 for
    // none and at most 999.
    return width(bcd(set, name, 3, 0, label), 3).setDisplayFormat(QStringLiteral("##0"));
}

} // namespace

// Provider "pCCM" takes the case id as its only parameter.
void TCCMCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCCM"));
    ParamCCMID = CreateStringParam(QStringLiteral("CCMID"));

    USERCCMID = &str(*this, "USERCCMID", 10, "自定編號");
    // The helpers apply inside out: the string field is made the key, then required, then hidden.
    CCMID = &hidden(required(key(str(*this, "CCMID", 38))));
    MID = &str(*this, "MID", 13, "證號");
    MNAME = &width(str(*this, "MNAME", 40, "姓名"), 8);
    MBIRTHDAY = &date(*this, "MBIRTHDAY", "出生日期");
    MBORN = &str(*this, "MBORN", 10, "出 生 地");
    MCADDR = &str(*this, "MCADDR", 60, "通 訊 處");
    MHADDR = &str(*this, "MHADDR", 60, "戶 籍 地");
    MTEL = &str(*this, "MTEL", 20, "電    話");
    MEMAIL = &str(*this, "MEMAIL", 30, " E-Mail ");
    MISMAIL = &str(*this, "MISMAIL", 1, "通知案件進度");
    MMOBIL = &str(*this, "MMOBIL", 12, "行動電話");
    SBMNAME = &str(*this, "SBMNAME", 64, "場所名稱");
    SBMADDR = &str(*this, "SBMADDR", 100, "地    址");
    BUFLOOR = &floorCount(*this, "BUFLOOR", "樓 層 別地上");
    BDFLOOR = &floorCount(*this, "BDFLOOR", "/地下");
    CCMFLOOR = &str(*this, "CCMFLOOR", 30, "申報場所樓層別");
    USELIC = &str(*this, "USELIC", 25, "使照字號");
    AREA = &bcd(*this, "AREA", 10, 3, "樓地板面積合計");
    USENAME = &str(*this, "USENAME", 60, "使照用途");
    USEREAL = &str(*this, "USEREAL", 60, "實際用途");
    IDNO = &str(*this, "IDNO", 30, "營登、商登或公司登記證");
    SKIND = &str(*this, "SKIND", 10, "構造");
    // Width 4 fits a four-digit year.
    IYEAR = &width(bcd(*this, "IYEAR", 4, 0, "申報年度"), 4);
    ISEQ = &str(*this, "ISEQ", 6, "期別");
    BDATE = &date(*this, "BDATE", "檢修日期");
    EDATE = &date(*this, "EDATE", "至");
    STATUS = &str(*this, "STATUS", 6, "檢修結果");
    FMETHOD = &memo(*this, "FMETHOD", "案件說明", 60);
    S103 = &str(*this, "S103", 3, "申報分隊");
    // The status and the assigned user id are hidden in the editor but are still sent with
    // changes.
    IBSTATUS = &hidden(str(*this, "IBSTATUS", 6));
    IBUSERID = &hidden(str(*this, "IBUSERID", 10));
    IBRESULT = &memo(*this, "IBRESULT", "受理結果", 10);
    USERID = &str(*this, "USERID", 10);
    USERNAME = &notSent(str(*this, "USERNAME", 8));
    CDATE = &dateTime(*this, "CDATE", "申報日期");
    ADATE = &dateTime(*this, "ADATE", "受理日期");
    USERMAN = &str(*this, "USERMAN", 8, "案件聯絡人");
    USERTEL = &str(*this, "USERTEL", 18, "電話");
    ISHISTORY = &hidden(bcd(*this, "ISHISTORY", 1, 0, "已歸檔"));
    MCIDKIND = &str(*this, "MCIDKIND", 8, "證別");
    MSEX = &str(*this, "MSEX", 2, "性別");
    USERMEMO = &memo(*this, "USERMEMO", "使用者說明", 60);
    ISSIM3 = &bcd(*this, "ISSIM3", 1, 0);
    // The nested page and attachment rows come as two data set fields placed after the persistent
    // columns.
    qCCMPage = AddDataSetField(QStringLiteral("qCCMPage"));
    qCCMATTS = AddDataSetField(QStringLiteral("qCCMATTS"));
}

// Sets no provider name, unlike the other sets here, and is defined by its fields alone.
void TCCMPageCDS::DefineDataSet()
{
    CCMID = &hidden(required(str(*this, "CCMID", 38)));
    CCMCODEID = &hidden(required(bcd(*this, "CCMCODEID", 2, 0)));
    CCMDATA = &hidden(memo(*this, "CCMDATA", nullptr, 10));
    CCMPAGEGUID = &hidden(required(key(str(*this, "CCMPAGEGUID", 38, "鍵值"))));
    CCMPAGENOTE = &str(*this, "CCMPAGENOTE", 30, "區域-類型");
    CCMDISP = &hidden(notSent(bcd(*this, "CCMDISP", 3, 0)));
    CCMSUBDISP = &hidden(notSent(bcd(*this, "CCMSUBDISP", 1, 0)));
}

void TCCMATTSCDS::DefineDataSet()
{
    CCMATTSID = &hidden(required(key(str(*this, "CCMATTSID", 38, "檔號編號"))));
    // An attachment's CCMID is hidden but is neither required nor a key, unlike in the page set.
    CCMID = &hidden(str(*this, "CCMID", 38, "檢修案號"));
    CCMSEQ = &hidden(bcd(*this, "CCMSEQ", 4, 0, "序號"));
    CCMATTSKIND = &hidden(str(*this, "CCMATTSKIND", 2, "附件類別"));
    FILENAME = &str(*this, "FILENAME", 40, "檔名");
    EXT = &width(str(*this, "EXT", 3, "副檔名"), 6);
    // Both sizes are hidden and not sent; TCCMAttsCDSEx shows the larger of the two as DSIZE.
    XSIZE = &hidden(notSent(bcd(*this, "XSIZE", 10, 0)));
    YSIZE = &hidden(notSent(bcd(*this, "YSIZE", 10, 0)));
}

void TS103CDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pS103"));
    S103 = &required(str(*this, "S103", 3, "分隊編號"));
    S103NAME = &width(str(*this, "S103NAME", 10, "分隊名稱"), 11);
    TEL = &width(str(*this, "TEL", 8, "聯絡電話"), 9);
    ADDR = &str(*this, "ADDR", 40, "分隊地址");
}

void TCCMListCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCCMList"));
    USERCCMID = &str(*this, "USERCCMID", 10, "自定編號");
    CCMID = &hidden(required(key(str(*this, "CCMID", 38, "案件編號"))));
    IBSTATUS = &str(*this, "IBSTATUS", 6, "案件狀態");
    IYEAR = &bcd(*this, "IYEAR", 4, 0, "申報年度");
    ISEQ = &str(*this, "ISEQ", 6, "期別");
    MNAME = &width(str(*this, "MNAME", 40, "管理權人"), 8);
    SBMNAME = &str(*this, "SBMNAME", 64, "場所名稱");
    SBMADDR = &str(*this, "SBMADDR", 100, "場所地址");
    // Names the server joins in are not sent, while the ids beside them are hidden.
    S103NAME = &notSent(str(*this, "S103NAME", 10, "申報分隊"));
    STATUS = &str(*this, "STATUS", 6, "檢修結果");
    FMETHOD = &memo(*this, "FMETHOD", "改善措施", 60);
    BUFLOOR = &floorCount(*this, "BUFLOOR", "地上樓層");
    BDFLOOR = &floorCount(*this, "BDFLOOR", "地下樓層");
    CCMFLOOR = &str(*this, "CCMFLOOR", 30, "申報場所樓層別");
    CDATE = &dateTime(*this, "CDATE", "申報日期");
    ADATE = &dateTime(*this, "ADATE", "受理日期");
    IBRESULT = &memo(*this, "IBRESULT", "受理結果", 40);
    IBSUBUSERID = &hidden(str(*this, "IBSUBUSERID", 10, "助理"));
    IBSUBUSERNAME = &notSent(str(*this, "IBSUBUSERNAME", 8, "助理"));
    IBUSERID = &hidden(str(*this, "IBUSERID", 10, "專技人員"));
    IBUSERNAME = &notSent(str(*this, "IBUSERNAME", 8, "專技人員"));
    IBCOMPID = &hidden(str(*this, "IBCOMPID", 8, "執業機構"));
    IBCOMPNAME = &notSent(str(*this, "IBCOMPNAME", 40, "執業機構"));
    USERNAME = &notSent(str(*this, "USERNAME", 8, "承辦人員"));
    USERID = &hidden(str(*this, "USERID", 10, "承辦人員"));
}

QString TCCMFilesCDS::ProviderName() const
{
    return QStringLiteral("pCCMFiles");
}

void TCCMFilesCDS::DefineDataSet()
{
    // The name comes from ProviderName, which T_CCMFilesCDS overrides with "p_CCMFiles", so both
    // sets read the same fields.
    ClientDataSet()->setProviderName(ProviderName());
    ParamCCMGUID = CreateStringParam(QStringLiteral("CCMGUID"));
    // The set is keyed by CCMGUID, which holds the attachment's CCMATTSID.
    CCMGUID = &required(key(str(*this, "CCMGUID", 38)));
    CCMFILE = &blob(*this, "CCMFILE");
    CCMM1SIG = &blob(*this, "CCMM1SIG");
    CCMM2SIG = &blob(*this, "CCMM2SIG");
    CCMM3SIG = &blob(*this, "CCMM3SIG");
}

QString T_CCMFilesCDS::ProviderName() const
{
    return QStringLiteral("p_CCMFiles");
}

void TCCMCodeExCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCCMCodeEx"));
    // Catalogue ids are two-digit numbers, matching CCMCODEID in the page set for the lookup.
    CCMCODEID = &required(bcd(*this, "CCMCODEID", 2, 0));
    CCMNAME = &str(*this, "CCMNAME", 40, "概要表");
}

void TCCMAttsKindCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCCMAttsKind"));
    CCMATTSKIND = &required(str(*this, "CCMATTSKIND", 2, "類別"));
    CCMATTSKINDNAME = &str(*this, "CCMATTSKINDNAME", 10, "附件類別");
}

void TCCMHistoryCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCCMHistory"));
    // Unlike the other CCMID parameters, this one is made through Params().add as fixed characters
    // rather than through CreateStringParam.
    ParamCCMID = Params().add(QStringLiteral("CCMID"), platform::data::ParamType::FixedChar);
    CCMID = &hidden(required(key(str(*this, "CCMID", 38))));
    // BACKDATE forms the key together with CCMID, so one case can hold one history row per return
    // date.
    BACKDATE = &required(key(dateTime(*this, "BACKDATE", "退件日期")));
    SENDDATE = &required(dateTime(*this, "SENDDATE", "申報日期"));
    BACKUSER = &str(*this, "BACKUSER", 8, "退件人員");
    BACKMEMO = &memo(*this, "BACKMEMO", "退件理由", 40);
}

void TCCMCodeCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCCMCode"));
    // The id and order fields are hidden, so only the name, version, date and note show.
    CCMCODEID = &hidden(required(bcd(*this, "CCMCODEID", 2, 0, "編號")));
    CCMNAME = &width(str(*this, "CCMNAME", 40, "表名"), 50);
    CCMDISP = &hidden(bcd(*this, "CCMDISP", 3, 0, "序號"));
    CCMSUBDISP = &hidden(bcd(*this, "CCMSUBDISP", 1, 0, "子序號"));
    // Precision 3 with scale 2 keeps versions at no more than 9.99; "0.00" shows and edits 1.5 as
    // 1.50.
    CCMVER = &bcd(*this, "CCMVER", 3, 2, "版本")
                  .setDisplayFormat(QStringLiteral("0.00"))
                  .setEditFormat(QStringLiteral("0.00"));
    CCMDATE = &date(*this, "CCMDATE", "更新日期");
    CCMMEMO = &memo(*this, "CCMMEMO", "備註", 30);
}

void TCCMCodePageCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCCMCodePage"));
    ParamPAGEGUID = CreateStringParam(QStringLiteral("PAGEGUID"));
    PAGEGUID = &required(key(str(*this, "PAGEGUID", 38)));
    PAGEDATA = &memo(*this, "PAGEDATA", nullptr, 10);
}

void TCCMRNCDS::DefineDataSet()
{
    ClientDataSet()->setProviderName(QStringLiteral("pCCMRN"));
    CCMID = &hidden(required(key(str(*this, "CCMID", 38))));
    // CCMID and ADATE together form the key: one notice per case and processing time.
    ADATE = &required(key(dateTime(*this, "ADATE", "處理日期")));
    IBSTATUS = &str(*this, "IBSTATUS", 6, "單況");
    RNDATE = &hidden(dateTime(*this, "RNDATE", "讀取日期"));
    SBMNAME = &notSent(str(*this, "SBMNAME", 64, "場所名稱"));
    // Shown 60 wide, though it holds up to 100 characters.
    SBMADDR = &width(notSent(str(*this, "SBMADDR", 100, "地址")), 60);
}

void TCCMPageCDSEx::DefineDataSet()
{
    // The base fields come first, since the lookup below needs CCMCODEID.
    TCCMPageCDS::DefineDataSet();
    cdCCMCode = TBaseGenCDS::CreateByCDS<TCCMCodeExCDS>(this);
    // Opening the page set opens the catalogue through the lookup, so every page has its
    // name as soon as its rows are there.
    CCMPAGENAME = NewLookupField(cdCCMCode, CCMCODEID, cdCCMCode->CCMCODEID, cdCCMCode->CCMNAME);
}

void TCCMAttsCDSEx::DefineDataSet()
{
    TCCMATTSCDS::DefineDataSet();
    // DSIZE is a calculated integer whose value comes only from the handler below. Its format puts
    // separators every three digits, so 1234567 reads 1,234,567.
    DSize = NewIntegerField(QStringLiteral("DSIZE"), QStringLiteral("檔案大小"), QStringLiteral("##,###,##0"), 10, EXT);
    // The stored size: the uploaded file's or the archived copy's, whichever is larger; a
    // size the server does not know counts as 0.
    ClientDataSet()->onCalcFields = [this](platform::data::DataSet &) {
        // XSIZE 1200 and YSIZE 3400 give 3400.
        DSize->setValue(std::max(XSIZE->asInteger(), YSIZE->asInteger()));
    };
}
