// Flammable high-pressure gas without a window or a server: who may request the technicians and
// the storage certificate, the submission check's lines with the PDF rules of the kind rows and
// the required kinds' codes, and the receipt's cells.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

#include "filings/cim/cimcheck.h"
#include "filings/cim/cimmodule.h"
#include "filings/cim/cimreceipt.h"
#include "filings/family/hazardcheck.h"
#include "receipttables.h"
#include "support/utf8.h"

using namespace filings;
using namespace receipttest;

// ---------------------------------------------------------------- the new-case dialog's gate

TEST(CimGate, OnlyUserIdsOfEightCharactersMayRequestTechniciansAndStorage)
{
    // A user id and whether it may request the technicians and the storage certificate.
    struct Case {
        QString userId;
        bool allowed;
    };
    // Only a length of exactly eight characters passes, counted in code points: the last id has 8
    // characters but 9 UTF-16 units and is allowed.
    const Case cases[] = {
        {u("1234王小明"), false},  // 7: a citizen with a three-character name
        {u("12345678"), true},     // 8: a company's number
        {u("1234歐陽小明"), true}, // 8: a citizen with a four-character name passes too
        {u("1234567890"), false},  // 10
        {u("1234司馬"), false},    // 6
        {QString(), false},
        {u("1234王小明") + QString::fromUcs4(U"\U00020000", 1), true}, // 8 characters, 9 UTF-16 units
    };
    // The gate supplies the reason text, and closes(box, id) decides per check box of the dialog.
    const KindGate &gate = cim::companyCertificateGate();
    EXPECT_EQ(gate.reason, u("(本項目限定使用工商憑證申請)"));
    for (const Case &c : cases) {
        EXPECT_EQ(cim::isCompanyCertificateUser(c.userId), c.allowed) << c.userId.toStdString();
        for (const char *box : {"cbMan", "cbSto"})
            EXPECT_EQ(gate.closes(u(box), c.userId), !c.allowed) << box << " " << c.userId.toStdString();
        // The existing-legal plan and the installers are open to everyone.
        for (const char *box : {"cbPln", "cbIns"})
            EXPECT_FALSE(gate.closes(u(box), c.userId)) << box << " " << c.userId.toStdString();
    }
}

// ---------------------------------------------------------------- the submission check

namespace {

// Kinds as the server seeds them, with whole-number codes: 1 for the technicians (required), 2
// for the existing-legal plan (required, PDF), 3 for the storage (required, PDF), 4 for the
// installers (required), 5 for the storage (PDF, not required), 6 for every case, 7 for none,
// 8 for bits 2 and 4 together (6: no PDF rule, the rule wants 2 or 4 exactly).
const std::vector<AttachmentKindRow> kCimKinds = {
    {u("1"), u("技術人員證書"), QVariant(qint64(1)), true},    {u("2"), u("改善計畫書"), QVariant(qint64(2)), true},
    {u("3"), u("容儲證明申請書"), QVariant(qint64(4)), true},  {u("4"), u("技術士證照"), QVariant(qint64(8)), true},
    {u("5"), u("儲存場所平面圖"), QVariant(qint64(4)), false}, {u("6"), u("其他附件"), QVariant(), false},
    {u("7"), u("補充說明"), QVariant(qint64(0)), true}, // 0: for no case, never required
    {u("8"), u("綜合文件"), QVariant(qint64(6)), false},
};

// The kind name is left empty; a size of 0 or -1 makes the check report a failed upload.
AttachmentRow attachment(const char *name, const char *kind, qint64 size = 100)
{
    return {u(name), u(kind), size, QString()};
}

// A case with every item requested and everything entered: no problem at all.
cim::CaseSnapshot completeCim(qint64 kind = 15)
{
    // 15 is bits 1|2|4|8, every item. The four attachments meet required kinds 1 to 4; 證照.jpg has
    // kind 4, which has no PDF rule, and 容儲.PDF passes in upper case.
    cim::CaseSnapshot c;
    c.kind = kind;
    c.squadName = {u("加禾分隊"), u("分隊名稱")};
    c.name = {u("霽嶺瓦斯行"), u("場所名稱")};
    c.address = {u("霽嶺市雲岫區中華路一段200號"), u("場所地址")};
    // The report date is checked only when bit 2 is set, as the cases with kind 1|4|8 and 2|8
    // show.
    c.reportDate = {QDateTime(QDate(2024, 3, 1), QTime(0, 0)), u("提報日期")};
    c.attachments = {attachment("證書.pdf", "1"), attachment("改善計畫書.pdf", "2"), attachment("容儲.PDF", "3"),
                     attachment("證照.jpg", "4")};
    c.kinds = kCimKinds;
    return c;
}

} // namespace

TEST(CimCheck, LinesInOrder)
{
    // An edit to the complete snapshot and the exact lines expected, in order.
    struct Case {
        const char *name;
        std::function<void(cim::CaseSnapshot &)> change;
        QStringList lines;
    };
    const QString missingPlan = u("必要附件:改善計畫書未上傳");
    // The PDF line differs by kind: kind 2 gives "既設合法需為PDF檔" and kind 3 gives "需為PDF檔". Kind 8's
    // mask 6 gets no PDF rule, and a code with no kind row ("99") gives no line at all.
    const Case cases[] = {
        {"everything entered", [](cim::CaseSnapshot &) {}, {}},
        {"premises and report date missing, the squad's name not trimmed",
         [](cim::CaseSnapshot &c) {
             // A null squad name is reported, but blanks are not; the name " \t" is trimmed and is
             // reported.
             c.squadName.value = QVariant();
             c.name.value = u(" \t");
             c.address.value = QVariant();
             c.reportDate.value = QVariant();
         },
         {u("未輸入申請分隊"), u("未輸入場所名稱"), u("未輸入場所地址"), u("未輸入提報日期")}},
        {"a squad's name of blanks counts as entered", [](cim::CaseSnapshot &c) { c.squadName.value = u(" "); }, {}},
        {"no report date without the existing-legal plan",
         [](cim::CaseSnapshot &c) {
             // Without bit 2, an empty report date is not asked for.
             c.kind = 1 | 4 | 8;
             c.reportDate.value = QVariant();
         },
         {}},
        {"bits 2 and 8 with an empty report date",
         [](cim::CaseSnapshot &c) {
             c.kind = 2 | 8;
             c.reportDate.value = QVariant();
         },
         {u("未輸入提報日期")}},
        {"no attachment at all: then every required kind of the case",
         [](cim::CaseSnapshot &c) { c.attachments.clear(); },
         {u("未有任何上傳附件"), u("必要附件:技術人員證書未上傳"), missingPlan, u("必要附件:容儲證明申請書未上傳"),
          u("必要附件:技術士證照未上傳")}},
        {"plan.PDF passes the existing-legal kind",
         [](cim::CaseSnapshot &c) { c.attachments[1].name = u("plan.PDF"); },
         {}},
        {"plan.docx does not",
         [](cim::CaseSnapshot &c) { c.attachments[1].name = u("plan.docx"); },
         {u("附件:plan.docx既設合法需為PDF檔")}},
        {"pdfscan.jpg passes: pdf anywhere in the name",
         [](cim::CaseSnapshot &c) { c.attachments[1].name = u("pdfscan.jpg"); },
         {}},
        {"the storage kind wants a PDF too, with its own line",
         [](cim::CaseSnapshot &c) { c.attachments[2].name = u("容儲.tif"); },
         {u("附件:容儲.tif需為PDF檔")}},
        {"a kind row for bits 2 and 4 together has no PDF rule",
         [](cim::CaseSnapshot &c) { c.attachments.push_back(attachment("綜合.docx", "8")); },
         {}},
        {"an attachment without a kind: its line, no PDF line, and the kind it should be is missing",
         [](cim::CaseSnapshot &c) { c.attachments[1] = attachment("plan.docx", ""); },
         {u("附件:plan.docx未設定附件類別"), missingPlan}},
        {"a kind the kind list lacks: no kind row, so no PDF line",
         [](cim::CaseSnapshot &c) { c.attachments.push_back(attachment("x.docx", "99")); },
         {}},
        {"a failed upload, then the PDF line of the same attachment",
         [](cim::CaseSnapshot &c) { c.attachments[1] = attachment("plan.docx", "2", 0); },
         {u("附件:plan.docx上傳失敗,請刪除後重新上傳"), u("附件:plan.docx既設合法需為PDF檔")}},
        {"attachments in the set's order",
         [](cim::CaseSnapshot &c) {
             // The lines follow the attachments' order, b.doc before a.doc, not the order of names
             // or kinds.
             c.attachments.push_back(attachment("b.doc", "3"));
             c.attachments.push_back(attachment("a.doc", "2"));
         },
         {u("附件:b.doc需為PDF檔"), u("附件:a.doc既設合法需為PDF檔")}},
        {"required kinds only of the case's items",
         [](cim::CaseSnapshot &c) {
             // With only bit 8, only kind 4 is required, and it is met.
             c.kind = 8;
             c.attachments = {attachment("證照.jpg", "4")};
         },
         {}},
        {"a required kind met by an attachment that fails otherwise",
         [](cim::CaseSnapshot &c) { c.attachments[1].size = -1; },
         {u("附件:改善計畫書.pdf上傳失敗,請刪除後重新上傳")}},
        {"a kind for every case is never required", [](cim::CaseSnapshot &c) { c.kinds[5].required = true; }, {}},
        {"everything at once, in the check's order",
         [](cim::CaseSnapshot &c) {
             // An empty QString squad name counts as missing, unlike " ". For one attachment the
             // failed-upload line again precedes its PDF line.
             c.kind = 2;
             c.squadName.value = QString();
             c.reportDate.value = QVariant();
             c.attachments = {attachment("說明.txt", ""), attachment("plan.odt", "2", 0)};
         },
         {u("未輸入申請分隊"), u("未輸入提報日期"), u("附件:說明.txt未設定附件類別"),
          u("附件:plan.odt上傳失敗,請刪除後重新上傳"), u("附件:plan.odt既設合法需為PDF檔")}},
    };
    for (const Case &c : cases) {
        // Each case starts from the complete 15-bit snapshot.
        cim::CaseSnapshot snapshot = completeCim();
        c.change(snapshot);
        EXPECT_EQ(cim::submissionProblems(snapshot), c.lines) << c.name;
    }
}

TEST(CimCheck, RequiredKindCodesComparedByValueOrAsTextNeverRaising)
{
    // The kind list's code against the attachment's: whole numbers by value, anything else as
    // trimmed text; an empty code names no kind. "01" against "01" is found: a case with such a
    // kind can be filed.
    struct Case {
        // Kind row code, attachment code, and whether the requirement is met.
        const char *kindCode, *attachmentCode;
        bool met;
    };
    // "01" and "1" match by value, "A1" only as text, " 2" is trimmed to "2", and an empty kind
    // code never matches, not even "".
    const Case cases[] = {
        {"1", "1", true},   {"01", "01", true}, {"01", "1", true},  {"1", "01", true},
        {"A1", "A1", true}, {"", "1", false},   {"A1", "1", false}, {"1", "A1", false},
        {"", "", false},    {" 2", "2", true},  {"2", "3", false},
    };
    for (const Case &c : cases) {
        // Only bit 1 is set, and one required kind row for bit 1 replaces the list, so the only
        // possible lines are the kind line and this kind's line.
        cim::CaseSnapshot s = completeCim(1);
        s.kinds = {{u(c.kindCode), u("技術人員證書"), QVariant(qint64(1)), true}};
        s.attachments = {attachment("證書.pdf", c.attachmentCode)};
        QStringList expected;
        // An empty attachment code first adds its own kind line, before the missing-kind line.
        if (!*c.attachmentCode)
            expected << u("附件:證書.pdf未設定附件類別");
        if (!c.met)
            expected << u("必要附件:技術人員證書未上傳");
        EXPECT_EQ(cim::submissionProblems(s), expected) << c.kindCode << " / " << c.attachmentCode;
    }
}

// ---------------------------------------------------------------- the receipt

namespace {

// Number 3101 is printed as "編號：003101" in the expected head.
cim::ReceiptSnapshot cimReceipt(qint64 kind)
{
    cim::ReceiptSnapshot r;
    r.head = {.title = {}, // the module names it
              .number = 3101,
              .receivedAt = u("2026/03/02 09:30"),
              .squad = u("包山分隊"),
              .officer = u("陳承辦"),
              .name = u("北嶺燃氣公司"),
              .address = u("霽嶺市包山區包山路30號"),
              .owner = u("王小明")};
    r.kind = kind;
    return r;
}

ReceiptCells expectedHead()
{
    return hazardHead("霽嶺市政府消防局辦理可燃性高壓氣體申請受理單", "編號：003101", "北嶺燃氣公司",
                      "霽嶺市包山區包山路30號", "王小明");
}

// The empty cell from the end of the blocks down to the bottom, followed by the bottom row.
ReceiptCells expectedBottom(double y)
{
    return join({{downToBottom(y)}, bottomRow("2026/03/02 09:30", "包山分隊", "陳承辦")});
}

} // namespace

TEST(CimReceipt, OneLinePerItemAndTheReportDateUnderTheExistingLegalPlan)
{
    struct Case {
        const char *name;
        qint64 kind;
        const char *reportDate;
        ReceiptCells blocks;
        double end;
    };
    // Each item is one full-width 7-high row, in the order technicians (1), plan (2), storage (4),
    // installers (8). Bit 2 adds a report-date row of a 25-wide label and a 25-wide value, even
    // when the value is empty. For 2|8 the rows are at 28, 35 and 42, ending at 49, and bit 16
    // adds nothing.
    const Case cases[] = {
        {"technicians only", 1, "", {framed(28, 0, 190, 7, "安全技術人員")}, 35},
        {"bits 2 and 8 with an empty report date",
         2 | 8,
         "",
         {framed(28, 0, 190, 7, "既設合法"), framed(35, 0, 25, 7, "提報日期"), framed(35, 25, 25, 7, "", H::Left),
          framed(42, 0, 190, 7, "燃氣熱水器承裝業技術士")},
         49},
        {"every item",
         15,
         "2024/03/01",
         {framed(28, 0, 190, 7, "安全技術人員"), framed(35, 0, 190, 7, "既設合法"), framed(42, 0, 25, 7, "提報日期"),
          framed(42, 25, 25, 7, "2024/03/01", H::Left), framed(49, 0, 190, 7, "液化石油氣容儲證明書"),
          framed(56, 0, 190, 7, "燃氣熱水器承裝業技術士")},
         63},
        {"no item of the module", 16, "", {}, 28},
    };
    // The expectation is head, then blocks, then bottom, compared whole, so any extra cell fails
    // the case.
    for (const Case &c : cases) {
        cim::ReceiptSnapshot r = cimReceipt(c.kind);
        r.reportDate = u(c.reportDate);
        ReceiptCells expected = expectedHead();
        expected.insert(expected.end(), c.blocks.begin(), c.blocks.end());
        const ReceiptCells bottom = expectedBottom(c.end);
        expected.insert(expected.end(), bottom.begin(), bottom.end());
        EXPECT_EQ(cim::receiptCells(r), expected) << c.name;
    }
}
