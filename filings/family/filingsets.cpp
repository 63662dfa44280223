/*
 * Builds the field tables of the filing sets, plus helpers that read the sets back. The factories
 * return FieldRow lists of name, type, size, precision, scale and attributes, mostly named from
 * the module's code. addKindNames and addFileSize add computed fields driven by a calc handler.
 * checkedValue, labelledText, kindRows and attachmentRows copy field values into plain rows.
 */
#include "filings/family/filingsets.h"

#include <stdexcept>

namespace filings {

using platform::data::Field;
using platform::data::FieldType;

// A text field carries only a size; precision and scale stay 0.
FieldRow textField(const QString &name, int size, FieldAttributes attributes)
{
    return {name, FieldType::String, size, 0, 0, std::move(attributes)};
}

// A BCD field carries precision and scale but no size; scale comes last because several callers
// leave it out.
FieldRow bcdField(const QString &name, int precision, FieldAttributes attributes, int scale)
{
    return {name, FieldType::Bcd, 0, precision, scale, std::move(attributes)};
}

FieldRow stampField(const QString &name, FieldAttributes attributes)
{
    return {name, FieldType::TimeStamp, 0, 0, 0, std::move(attributes)};
}

FieldRow memoField(const QString &name, FieldAttributes attributes)
{
    return {name, FieldType::Memo, 0, 0, 0, std::move(attributes)};
}

FieldRow blobField(const QString &name, FieldAttributes attributes)
{
    return {name, FieldType::Blob, 0, 0, 0, std::move(attributes)};
}

FieldRow nestedField(const QString &name)
{
    // A nested set's field is only a name and a type; the rest of the row takes its defaults.
    return {name, FieldType::DataSet};
}

std::vector<FieldRow> attachmentFields(const QString &code)
{
    // The key and parent id are hidden, and the kind name and both size fields are notSent. XSIZE
    // and YSIZE have no code prefix, so they have the same names in every module's attachment set.
    return {
        textField(code + QStringLiteral("ATTSGUID"), 38,
                  {.label = QStringLiteral("鍵值"), .key = true, .hidden = true}),
        textField(code + QStringLiteral("ID"), 38, {.label = QStringLiteral("父鍵值"), .hidden = true}),
        textField(code + QStringLiteral("ATTSKIND"), 2, {.label = QStringLiteral("類別"), .hidden = true}),
        textField(code + QStringLiteral("ATTSKINDNAME"), 14, {.label = QStringLiteral("附件類別"), .notSent = true}),
        textField(code + QStringLiteral("ATTSNAME"), 60, {.label = QStringLiteral("附件名稱")}),
        bcdField(QStringLiteral("XSIZE"), 32, {.hidden = true, .notSent = true}, 8),
        bcdField(QStringLiteral("YSIZE"), 32, {.hidden = true, .notSent = true}, 8)};
}

std::vector<FieldRow> contentFields(const QString &code)
{
    return {textField(code + QStringLiteral("ATTSGUID"), 38, {.key = true}),
            blobField(code + QStringLiteral("FILE"), {.width = 10})};
}

// The kind bits and the must flag (precision 1) are hidden; kindRows treats a must value of
// exactly 1 as required.
std::vector<FieldRow> kindFields(const QString &code, int kindPrecision, int kindNameSize)
{
    return {textField(code + QStringLiteral("ATTSKIND"), 2, {.label = QStringLiteral("類別"), .required = true}),
            textField(code + QStringLiteral("ATTSKINDNAME"), kindNameSize, {.label = QStringLiteral("附件類別")}),
            bcdField(code + QStringLiteral("KIND"), kindPrecision, {.hidden = true}),
            bcdField(code + QStringLiteral("MUST"), 1, {.hidden = true})};
}

std::vector<FieldRow> recordFields(const QString &code)
{
    // Only the first two letters of the code are used. For a code "ABC" the number is "ABRNO" and
    // the dates are "ABADATE" and "ABRDATE", while USERNAME and S203NAME stay fixed.
    const QString two = code.left(2);
    return {bcdField(two + QStringLiteral("RNO"), 7, {.required = true}), textField(QStringLiteral("USERNAME"), 8),
            stampField(two + QStringLiteral("ADATE"), {.width = 34}),
            stampField(two + QStringLiteral("RDATE"), {.width = 34}), textField(QStringLiteral("S203NAME"), 10)};
}

std::vector<FieldRow> squadFields()
{
    return {textField(QStringLiteral("S203"), 3, {.label = QStringLiteral("分隊編號"), .required = true}),
            textField(QStringLiteral("S203NAME"), 10, {.label = QStringLiteral("分隊名稱")}),
            textField(QStringLiteral("S203TEL"), 8, {.label = QStringLiteral("聯絡電話")}),
            textField(QStringLiteral("S203ADDR"), 40, {.label = QStringLiteral("分隊地址")})};
}

namespace {

FieldRow caseKey(const QString &code)
{
    // The case key is 38 characters long, hidden, and flagged as key.
    return textField(code + QStringLiteral("ID"), 38, {.label = QStringLiteral("鍵號"), .key = true, .hidden = true});
}

FieldRow staffField(const QString &code, const QString &name)
{
    // The two lambdas build the shared shapes: dates at width 10 with the date format, and text
    // fields of a given size, each with a UTF-8 label.
    const auto date = [&name](const char *label) {
        return stampField(name, {.label = QString::fromUtf8(label), .width = 10, .format = kDateFormat});
    };
    const auto text = [&name](int size, const char *label) {
        return textField(name, size, {.label = QString::fromUtf8(label)});
    };
    // The code's own ID name yields the case key, so a staff table can hold its parent key; the ID
    // number matches either "CID" or the code plus "MANID".
    if (name == code + QStringLiteral("ID"))
        return caseKey(code);
    if (name == u"UDATE")
        return date("任用日期");
    if (name == u"PASSDATE")
        return date("證書日期");
    if (name == u"CID" || name == code + QStringLiteral("MANID"))
        return text(10, "身分證號");
    if (name == u"UNAME")
        return text(8, "姓名");
    if (name == u"UJOBS")
        return text(10, "職稱");
    if (name == u"TEL")
        return text(14, "聯絡電話");
    if (name == u"EMAIL")
        return text(60, "電子郵件");
    if (name == u"PASSID")
        return text(25, "證書文號");
    // Any other name throws invalid_argument, so a misspelt name passed to staffFields fails as
    // soon as the table is built.
    throw std::invalid_argument("no staff field " + name.toStdString());
}

} // namespace

std::vector<FieldRow> staffFields(const QString &code, std::initializer_list<const char *> names)
{
    std::vector<FieldRow> rows;
    // Names are read as Latin-1 and handled in turn, so the rows come back in the order given.
    for (const char *n : names)
        rows.push_back(staffField(code, QString::fromLatin1(n)));
    return rows;
}

namespace {

// The fields of list and case from the status to the manager.
std::vector<FieldRow> caseFront(const QString &code, int kindPrecision)
{
    // The application date uses the two-letter prefix as in recordFields, while status, kind,
    // name, address and manager use the full code.
    const QString two = code.left(2);
    return {textField(code + QStringLiteral("STATUS"), 6, {.label = QStringLiteral("單況")}),
            bcdField(code + QStringLiteral("KIND"), kindPrecision, {.label = QStringLiteral("申請類別")}),
            stampField(two + QStringLiteral("ADATE"),
                       {.label = QStringLiteral("申請日期"), .width = 16, .format = kDateTimeFormat}),
            textField(code + QStringLiteral("NAME"), 60, {.label = QStringLiteral("場所名稱")}),
            textField(code + QStringLiteral("ADDR"), 60, {.label = QStringLiteral("場所地址")}),
            textField(code + QStringLiteral("MAN"), 8, {.label = QStringLiteral("管理權人")})};
}

FieldRow receiptDate(const QString &code)
{
    // Same two-letter name as recordFields' RDATE, here with a label and the date-time format.
    return stampField(code.left(2) + QStringLiteral("RDATE"),
                      {.label = QStringLiteral("收件日期"), .width = 16, .format = kDateTimeFormat});
}

FieldRow owner()
{
    return textField(QStringLiteral("CDCUSERID"), 12, {.hidden = true});
}

} // namespace

// The list order is key, the six front fields, receipt date, memo at width 60, owner, and last the
// rejection reason.
std::vector<FieldRow> hazardousListFields(const QString &code, int kindPrecision)
{
    std::vector<FieldRow> rows{caseKey(code)};
    for (FieldRow &r : caseFront(code, kindPrecision))
        rows.push_back(std::move(r));
    rows.push_back(receiptDate(code));
    rows.push_back(memoField(code + QStringLiteral("MEMO"), {.label = QStringLiteral("案件說明"), .width = 60}));
    rows.push_back(owner());
    rows.push_back(memoField(code + QStringLiteral("RESULT"), {.label = QStringLiteral("退件理由"), .width = 10}));
    return rows;
}

std::vector<FieldRow> hazardousCaseHeadFields(const QString &code, int kindPrecision)
{
    // Same front fields as the list, then the hidden squad code and the squad name, receipt date,
    // memo at width 10 and owner; there is no rejection reason.
    std::vector<FieldRow> rows{caseKey(code)};
    for (FieldRow &r : caseFront(code, kindPrecision))
        rows.push_back(std::move(r));
    rows.push_back(textField(QStringLiteral("S203"), 3, {.label = QStringLiteral("分隊"), .hidden = true}));
    // The squad's name keeps the default flags here; the server ignores what it is sent.
    rows.push_back(textField(QStringLiteral("S203NAME"), 10, {.label = QStringLiteral("分隊名稱")}));
    rows.push_back(receiptDate(code));
    rows.push_back(memoField(code + QStringLiteral("MEMO"), {.label = QStringLiteral("案件說明"), .width = 10}));
    rows.push_back(owner());
    return rows;
}

std::vector<FieldRow> reportDateAndArchiveFields()
{
    // Neither field has a code prefix; ISHISTORY is hidden with precision 1.
    return {
        stampField(QStringLiteral("PDATE"), {.label = QStringLiteral("提報日期"), .width = 10, .format = kDateFormat}),
        bcdField(QStringLiteral("ISHISTORY"), 1, {.label = QStringLiteral("已歸檔"), .hidden = true})};
}

Field *addKindNames(TServerGenCDS &set, Field *kind, const QString &name, int width, QString (*names)(qint64))
{
    // The new text field takes kind's display label, and kind itself is hidden, so only the name
    // shows; for example, a kind of 3 shows whatever names(3) returns.
    Field *text = set.NewStringField(name, kind->displayLabel(), width, kind, 200);
    kind->setVisible(false);
    // The handler is assigned, not added, so it replaces any calc handler the set already had,
    // including one set by addFileSize.
    set.ClientDataSet()->onCalcFields = [kind, text, names](platform::data::DataSet &) {
        text->setValue(names(kind->asInteger()));
    };
    return text;
}

Field *addFileSize(TServerGenCDS &set, const QString &name, Field *xsize, Field *ysize)
{
    Field *size = set.NewCalcIField(name, QStringLiteral("檔案大小"), 10, QStringLiteral("##,###,##0"));
    set.ClientDataSet()->onCalcFields = [size, xsize, ysize](platform::data::DataSet &) {
        // XSIZE is used when it is positive, else YSIZE: XSIZE 0 with YSIZE 2048 gives 2048, and
        // both 0 gives 0.
        const qint64 current = xsize->asInteger();
        size->setValue(current > 0 ? current : ysize->asInteger());
    };
    return size;
}

CheckedValue checkedValue(const Field *field)
{
    // Pairs the field's value with its display label, the text MissingValues writes after "未輸入".
    return {field->value(), field->displayLabel()};
}

LabelledText labelledText(const Field *field)
{
    return {field->displayLabel(), field->displayText()};
}

std::vector<AttachmentKindRow> kindRows(const TServerGenCDS &kinds, const Field *code, const Field *name,
                                        const Field *requests, const Field *must)
{
    std::vector<AttachmentKindRow> out;
    const platform::data::DataSet &set = *kinds.ClientDataSet();
    // An inactive set gives an empty list without reading any field.
    if (!set.active())
        return out;
    for (int i = 0; i < set.recordCount(); ++i) {
        // The reader is held for the loop body while the field pointers are read for row i.
        platform::data::DataSet::RowReader row(set, i);
        out.push_back({code->asString(), name->asString(),
                       requests->isNull() ? QVariant() : QVariant(requests->asInteger()), must->asInteger() == 1});
    }
    return out;
}

std::vector<AttachmentRow> attachmentRows(const TServerGenCDS &atts, const Field *name, const Field *kind,
                                          const Field *size, const Field *kindName)
{
    std::vector<AttachmentRow> out;
    const platform::data::DataSet &set = *atts.ClientDataSet();
    if (!set.active())
        return out;
    for (int i = 0; i < set.recordCount(); ++i) {
        platform::data::DataSet::RowReader row(set, i);
        out.push_back(
            {name->asString(), kind->asString(), size->asInteger(), kindName ? kindName->asString() : QString()});
    }
    return out;
}

} // namespace filings
