// Public hazardous materials without a window or a server: the list's condition texts, the
// certificate hint, the submission check's lines, the kinds offered by the upload dialog and the
// right-click menu, and the receipt's cells.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

#include <functional>

#include "filings/chm/chmcheck.h"
#include "filings/chm/chmmodule.h"
#include "filings/chm/chmreceipt.h"
#include "filings/family/hazardcheck.h"
#include "filings/family/listfilter.h"
#include "receipttables.h"
#include "support/utf8.h"

using namespace filings;
using namespace receipttest;

namespace {

// Wraps a midnight QDateTime in a QVariant, the form the snapshot's date fields take, so that a
// case can later swap it for a null QVariant to mean "not entered".
QVariant day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

} // namespace

// ---------------------------------------------------------------- the list's condition

TEST(ChmListCondition, ExactTextForEachFilter)
{
    // One filter and the exact condition text it must produce; the leading blank some texts begin
    // with is part of the expectation, since the comparison is exact.
    struct Case {
        const char *name;
        ReceivedFilter filter;
        const char *condition;
    };
    // The first five cases show the date rules: dates count only with the box ticked, and the last
    // day is made an exclusive bound of the next day (2024/06/30 gives < '2024/07/01', 2024/12/31
    // gives < '2025/01/01'). In LIKE texts an underscore becomes [_], [ becomes [[], ] becomes
    // []], and a quote is doubled.
    const Case cases[] = {
        {"nothing entered", {}, "M.CHMSTATUS <> '已收件'"},
        {"the box without dates", {true}, " M.CHMSTATUS IN ('已收件','已受理')"},
        {"the box with dates: the last day included",
         {true, QDate(2024, 6, 1), QDate(2024, 6, 30)},
         " M.CHMSTATUS IN ('已收件','已受理') AND M.CHRDATE >= '2024/06/01' AND M.CHRDATE < '2024/07/01'"},
        {"the box with the first day only",
         {true, QDate(2024, 6, 1)},
         " M.CHMSTATUS IN ('已收件','已受理') AND M.CHRDATE >= '2024/06/01'"},
        {"dates without the box are not sent",
         {false, QDate(2024, 6, 1), QDate(2024, 6, 30)},
         "M.CHMSTATUS <> '已收件'"},
        {"a name of blanks is still sent", {false, {}, {}, u("  ")}, " M.CHMNAME LIKE '%  %'"},
        {"name and address",
         {false, {}, {}, u("港灣"), u("加禾路")},
         " M.CHMNAME LIKE '%港灣%' AND  M.CHMADDR LIKE '%加禾路%'"},
        {"underscore and bracket escaped, quote doubled",
         {false, {}, {}, u("A_[B]'C")},
         " M.CHMNAME LIKE '%A[_][[]B[]]''C%'"},
        {"the box and a name",
         {true, {}, QDate(2024, 12, 31), u("廠")},
         " M.CHMSTATUS IN ('已收件','已受理') AND M.CHRDATE < '2025/01/01' AND  M.CHMNAME LIKE '%廠%'"},
    };
    // Each failure is labelled with its case's name, so one broken rule names itself among the
    // others.
    for (const Case &c : cases)
        EXPECT_EQ(receivedCondition(chm::module(), c.filter), u(c.condition)) << c.name;
}

// ---------------------------------------------------------------- the certificate hint

TEST(ChmCertificateHint, RulesInOrder)
{
    const QString expired = u("證書逾期(超過3年)");
    const QString notAllowed = u("不得送件(提報日期超過證書日期3年)");
    const QString late = u("逾期送件(提報日期超過任用日期15日)");
    // A fixed today keeps every age deterministic: a certificate expires past 36 months, and an
    // appointment is late past 15 days before this day.
    const QDate today(2026, 6, 10);
    struct Case {
        const char *name;
        QDate today, appointed, certified;
        QString hint;
    };
    // The hints are expected in this precedence: expired first, then an appointment later than the
    // certificate's end (certificate 2024/01/10 plus 36 months is 2027/01/10, so an appointment on
    // 2027/02/01 is not allowed), then late. 26 May is exactly 15 days before 10 June and passes,
    // while 25 May does not. A future appointment or empty dates give no hint.
    const Case cases[] = {
        {"certificate one day past three years", today, {}, QDate(2023, 6, 9), expired},
        {"certificate exactly three years old", today, {}, QDate(2023, 6, 10), {}},
        {"valid today, not on the appointment date", today, QDate(2027, 2, 1), QDate(2024, 1, 10), notAllowed},
        {"expired wins over the appointment", today, QDate(2026, 5, 1), QDate(2023, 1, 1), expired},
        {"appointed 15 days ago", today, QDate(2026, 5, 26), {}, {}},
        {"appointed 16 days ago", today, QDate(2026, 5, 25), {}, late},
        {"appointed today with a valid certificate", today, today, QDate(2025, 1, 1), {}},
        {"appointed in the future", today, QDate(2026, 7, 1), {}, {}},
        {"nothing entered", today, {}, {}, {}},
        // 29 February + 36 months is 28 February: the day after is past it, the day itself not.
        {"29 February certificate, 28 February three years on", QDate(2027, 2, 28), {}, QDate(2024, 2, 29), {}},
        {"29 February certificate, 1 March three years on", QDate(2027, 3, 1), {}, QDate(2024, 2, 29), expired},
        {"appointed on 29 February, a day after the certificate's end", QDate(2027, 3, 1), QDate(2028, 2, 29),
         QDate(2025, 2, 28), notAllowed},
        {"31 May + 36 months keeps the day", QDate(2029, 5, 31), {}, QDate(2026, 5, 31), {}},
    };
    // Empty dates are passed as default QDate values, which are null.
    for (const Case &c : cases)
        EXPECT_EQ(chm::certificateHint(c.today, c.appointed, c.certified), c.hint) << c.name;
}

// ---------------------------------------------------------------- the submission check

namespace {

// The five staff fields in the order appointed, id, name, certificate, certificate date, each as
// value then label. The id's label is a parameter because the missing-id line is built from it.
chm::StaffValues staff(const char *idLabel)
{
    return {{day(2024, 2, 1), u("任用日期")},
            {u("A123456789"), u(idLabel)},
            {u("陳保安"), u("姓名")},
            {u("霽消危字第001號"), u("證書文號")},
            {day(2023, 5, 1), u("證書日期")}};
}

// Each kind row is code, name, the case bits it belongs to, and whether it is required. The
// ChmKindFilters test expects a null mask to belong to every case, and a mask to count when it
// shares a bit with the case. Kind 6 with mask 34 therefore belongs to a case of kind 2 or 32.
const std::vector<AttachmentKindRow> kKinds = {
    {u("1"), u("平面圖"), QVariant(qint64(512)), true},           {u("2"), u("檢查紀錄"), QVariant(qint64(2048)), true},
    {u("3"), u("危害風險標示板"), QVariant(qint64(4096)), false}, {u("4"), u("其他"), QVariant(), false},
    {u("5"), u("補充資料"), QVariant(qint64(0)), true}, // 0: never required
    {u("6"), u("防災計畫書"), QVariant(qint64(2 | 32)), true},
};

// A case with every item requested and everything entered: no problem at all.
chm::CaseSnapshot complete(qint64 kind)
{
    // Each field is a value paired with its label; the cases below clear only the values.
    chm::CaseSnapshot c;
    c.kind = kind;
    c.squadName = {u("加禾分隊"), u("分隊名稱")};
    c.name = {u("港灣化學倉儲"), u("場所名稱")};
    c.address = {u("霽嶺市加禾區加禾路2號"), u("場所地址")};
    c.supervisor = staff("身分證號");
    c.inspector = staff("身分證號");
    c.planDate = {day(2024, 3, 1), u("製定日期")};
    c.year = {2024, u("年度")};
    c.term = {u("上半年"), u("期別")};
    c.trainingDate = {day(2024, 3, 15), u("組訓日期")};
    c.month = {u("03"), u("月份")};
    c.selfCheckDate = {day(2024, 3, 20), u("自主檢查")};
    // The year is a number here, and 0 is reported as not entered, as the floor-plan case shows.
    c.floorYear = {2024, u("年度")};
    c.floorTerm = {u("第一季"), u("期別")};
    c.floorUpdated = {day(2024, 2, 1), u("最後更新日期")};
    c.boardReported = {day(2024, 1, 5), u("提報日期")};
    c.boardUpdated = {day(2024, 1, 6), u("最後更新日期")};
    // Required kinds 1, 2 and 6 are each met by one attachment below; kind 5 is required but has
    // mask 0, so it is never asked for. map.PDF shows that the upper-case extension passes kind
    // 1's PDF rule.
    c.kinds = kKinds;
    c.attachments = {{u("map.PDF"), u("1"), 2048, u("平面圖")},
                     {u("check.pdf"), u("2"), 100, u("檢查紀錄")},
                     {u("plan.doc"), u("6"), 100, u("防災計畫書")}};
    return c;
}

// Bits 1 to 4096 (8191 is thirteen ones) without 32, that is 8159; the plan date is still asked
// for through bit 2.
constexpr qint64 kAll = 8191 & ~32;

} // namespace

TEST(ChmSubmissionCheck, ExactLinesInTheChecksOrder)
{
    // The case bits, an edit to the complete snapshot of those bits, and the exact lines expected
    // in the order the check emits them.
    struct Case {
        const char *name;
        qint64 kind;
        std::function<void(chm::CaseSnapshot &)> change;
        QStringList lines;
    };
    // A null QVariant is the "not entered" value for any field.
    const QVariant none;
    // Clears all five values but keeps the labels; each resulting line is "未輸入" followed by that
    // field's label.
    const auto noStaff = [&](chm::StaffValues &s) {
        for (CheckedValue *v : {&s.appointed, &s.id, &s.name, &s.certificate, &s.certificateDate})
            v->value = none;
    };
    // As the cases below show, the name and address are trimmed before they count as entered,
    // while the squad name and the term are not trimmed. The supervisor is asked for with bit 1 or
    // 16, and the inspector with bit 256, without the certificate fields. Bit 128 alone asks for
    // no supervisor.
    const Case cases[] = {
        {"complete", kAll, [](chm::CaseSnapshot &) {}, {}},
        {"no squad, blank name and address",
         kAll,
         [&](chm::CaseSnapshot &c) {
             c.squadName.value = none;
             c.name.value = u(" \t");
             c.address.value = none;
         },
         {u("未輸入申請分隊"), u("未輸入場所名稱"), u("未輸入場所地址")}},
        {"a squad name of blanks counts (not trimmed)",
         kAll,
         [](chm::CaseSnapshot &c) { c.squadName.value = u(" "); },
         {}},
        {"supervisor without a row: five lines",
         1,
         [&](chm::CaseSnapshot &c) { noStaff(c.supervisor); },
         {u("未輸入任用日期"), u("未輸入身分證號"), u("未輸入姓名"), u("未輸入證書文號"), u("未輸入證書日期")}},
        {"retraining asks for the supervisor too",
         16,
         [&](chm::CaseSnapshot &c) { c.supervisor.name.value = u("  "); },
         {u("未輸入姓名")}},
        {"inspector: three lines, certificate not examined",
         256,
         [&](chm::CaseSnapshot &c) { noStaff(c.inspector); },
         {u("未輸入任用日期"), u("未輸入身分證號"), u("未輸入姓名")}},
        {"the supervisor is not asked for when only the inspector is requested",
         128,
         [&](chm::CaseSnapshot &c) { noStaff(c.supervisor); },
         {}},
        {"plan date for bit 32 too", 32, [&](chm::CaseSnapshot &c) { c.planDate.value = none; }, {u("未輸入製定日期")}},
        {"bits 4 and 8 without a year: one year line",
         4 | 8,
         [&](chm::CaseSnapshot &c) {
             // Both bits 4 and 8 carry a year, yet the missing year is reported once. The term is
             // set to an empty QString rather than a null one and is still reported.
             c.year.value = none;
             c.term.value = QString();
             c.trainingDate.value = none;
             c.month.value = none;
             c.selfCheckDate.value = none;
         },
         {u("未輸入申請年度"), u("未輸入期別"), u("未輸入組訓日期"), u("未輸入月份"), u("未輸入自主檢查")}},
        {"a term of blanks is entered (not trimmed)", 64, [](chm::CaseSnapshot &c) { c.term.value = u(" "); }, {}},
        {"floor plan: year 0, no term, no date",
         512,
         [&](chm::CaseSnapshot &c) {
             // A year of 0 counts as not entered, like a null value.
             c.floorYear.value = 0;
             c.floorTerm.value = none;
             c.floorUpdated.value = none;
         },
         {u("未輸入年度"), u("未輸入期別"), u("未輸入最後更新日期")}},
        {"board dates",
         4096,
         [&](chm::CaseSnapshot &c) {
             c.boardReported.value = none;
             c.boardUpdated.value = none;
         },
         {u("未輸入提報日期"), u("未輸入最後更新日期")}},
        {"no attachment at all: and so the required kinds",
         512 | 2048,
         [](chm::CaseSnapshot &c) { c.attachments.clear(); },
         {u("未有任何上傳附件"), u("必要附件:平面圖未上傳"), u("必要附件:檢查紀錄未上傳")}},
        {"PDF kinds by name: .pdf anywhere passes",
         512,
         [](chm::CaseSnapshot &c) {
             // The PDF test looks for ".pdf" anywhere in the name, so map.pdf.jpg passes and only
             // map.jpg is reported.
             c.attachments = {{u("map.pdf.jpg"), u("1"), 10, u("平面圖")}, {u("map.jpg"), u("1"), 10, u("平面圖")}};
         },
         {u("附件:map.jpg需是PDF檔")}},
        {"no kind, no contents, not a PDF kind: two lines",
         512,
         [](chm::CaseSnapshot &c) {
             // No kind and no contents: the kind line comes first, then the failed-upload line,
             // and no PDF line because no kind row is found.
             c.attachments.push_back({u("x.png"), QString(), 0, QString()});
         },
         {u("附件:x.png未設定附件類別"), u("附件:x.png上傳失敗,請刪除後重新上傳")}},
        {"a failed PDF-kind upload gets both lines",
         4096,
         [](chm::CaseSnapshot &c) {
             // For one attachment, the failed-upload line comes before its PDF line.
             c.attachments.push_back({u("board.jpg"), u("3"), 0, u("危害風險標示板")});
         },
         {u("附件:board.jpg上傳失敗,請刪除後重新上傳"), u("附件:board.jpg需是PDF檔")}},
        {"required kinds compared as text",
         512,
         [](chm::CaseSnapshot &c) {
             // Here the codes are compared as text, so "01" does not meet kind "1".
             c.attachments = {{u("map.pdf"), u("01"), 10, u("平面圖")}};
         },
         {u("必要附件:平面圖未上傳")}},
        {"kinds for bits the case lacks are not required",
         1,
         [](chm::CaseSnapshot &c) {
             // With case bit 1, no kind row shares a bit, so nothing is required; kind 4 has a
             // null mask and is offered to every case, but it is not required.
             c.attachments = {{u("a.pdf"), u("4"), 10, u("其他")}};
         },
         {}},
    };
    for (const Case &c : cases) {
        // Every case starts from a complete snapshot of its own bits, so only the change can
        // produce lines.
        chm::CaseSnapshot s = complete(c.kind);
        c.change(s);
        EXPECT_EQ(chm::submissionProblems(s), c.lines) << c.name;
    }
}

// ---------------------------------------------------------------- kinds offered

TEST(ChmKindFilters, DialogOffersNullOrSharedBitMenuAlsoZero)
{
    // Joins the offered codes with commas so that the order and the set are checked in one string
    // comparison.
    const auto codes = [](const std::vector<AttachmentKindRow> &rows) {
        QStringList out;
        for (const AttachmentKindRow &r : rows)
            out << r.code;
        return out.join(u',');
    };
    struct Case {
        qint64 caseKind;
        const char *dialog;
        const char *menu;
    };
    // Worked row: for case 2, kind 6's mask 34 shares bit 2, and 4 is null, so the dialog offers
    // "4,6". The menu also adds kind 5, whose mask is 0.
    const Case cases[] = {
        {512, "1,4", "1,4,5"},
        {2048 | 4096, "2,3,4", "2,3,4,5"},
        {2, "4,6", "4,5,6"},
        {0, "4", "4,5"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(codes(offeredKinds(chm::module(), kKinds, c.caseKind)), u(c.dialog)) << c.caseKind;
        EXPECT_EQ(codes(hazard::menuKinds(kKinds, c.caseKind)), u(c.menu)) << c.caseKind;
    }
}

// ---------------------------------------------------------------- the receipt

namespace {

// The head's fields and the item texts; the number defaults to 1234, which the receipt pads to six
// digits.
chm::ReceiptSnapshot receipt(qint64 kind, qint64 number = 1234)
{
    chm::ReceiptSnapshot r;
    r.head = {.title = {}, // the module names it
              .number = number,
              .receivedAt = u("2024/06/03 10:15"),
              .squad = u("加禾分隊"),
              .officer = u("張收件"),
              .name = u("港灣化學倉儲"),
              .address = u("加禾路2號"),
              .owner = u("王小明")};
    r.kind = kind;
    // Unlike StaffValues, each StaffTexts pair is label first, then the text.
    const chm::StaffTexts s{{u("任用日期"), u("2024/02/01")},
                            {u("姓名"), u("陳保安")},
                            {u("職稱"), u("經理")},
                            {u("證書日期"), u("2023/05/01")},
                            {u("證書文號"), u("霽消危字第001號")}};
    r.supervisor = s;
    r.inspector = s;
    r.planDate = u("2024/03/01");
    r.trainingDate = u("2024/03/15");
    r.year = u("2024");
    r.term = u("上半年");
    r.selfCheckDate = u("2024/03/20");
    r.month = u("03");
    return r;
}

// Returns a pointer into cells to the first cell with this text, or null if there is none, so
// cells must outlive the result.
const ReceiptCell *cellWith(const ReceiptCells &cells, const QString &text)
{
    for (const ReceiptCell &c : cells) {
        if (c.text == text)
            return &c;
    }
    return nullptr;
}

// The empty framed cell from the end of the blocks down to the bottom row.
double emptyCellTop(const ReceiptCells &cells)
{
    // The empty cell is recognised by its position alone: full width 190 from the left edge,
    // ending at 240. The value -1 matches no expected top.
    for (const ReceiptCell &c : cells) {
        if (c.text.isEmpty() && c.left == 0 && c.width == 190 && c.top + c.height == 240)
            return c.top;
    }
    return -1;
}

} // namespace

TEST(ChmReceipt, BlocksMoveTheEmptyCellDown)
{
    struct Case {
        qint64 kind;
        double emptyTop;
    };
    // Blocks start at 28 and each row is 7 high. The supervisor (bit 1 or 16) takes 21, giving 49,
    // and the inspector (128 or 256) also takes 21. The plan (2 or 32), training (4 or 64) and
    // self-inspection (8) take 14 each. So 1|2 gives 28+21+14 = 63, and bits 1024 and 4096 add
    // nothing.
    const Case cases[] = {
        {0, 28},      {1024 | 4096, 28}, {1, 49}, {1 | 16, 49}, {128 | 256, 49}, {1 | 128, 70},        {2, 42},
        {2 | 32, 42}, {4 | 64, 42},      {8, 42}, {4 | 8, 56},  {1 | 2, 63},     {8191, 28 + 42 + 42},
    };
    for (const Case &c : cases)
        EXPECT_EQ(emptyCellTop(chm::receiptCells(receipt(c.kind))), c.emptyTop) << c.kind;
}

TEST(ChmReceipt, FixedCellsBlocksAndBottomRow)
{
    // The supervisor, plan, training, self-inspection and inspector blocks: 28 + 42 + 42 ends at
    // 112.
    const ReceiptCells cells = chm::receiptCells(receipt(1 | 2 | 4 | 8 | 128));
    // Finds the cell by text, then compares the whole cell. An ASSERT inside the lambda returns
    // only from the lambda, so the next expectation still runs.
    const auto expectCell = [&](const char *text, ReceiptCell want) {
        want.text = u(text);
        const ReceiptCell *got = cellWith(cells, want.text);
        ASSERT_NE(got, nullptr) << text;
        EXPECT_EQ(*got, want) << text;
    };
    const ReceiptCells head =
        hazardHead("霽嶺市政府消防局辦理公共危險物品申請受理單", "編號：001234", "港灣化學倉儲", "加禾路2號", "王小明");
    ASSERT_GT(cells.size(), head.size());
    // The first cells must be exactly the hazard head.
    EXPECT_EQ(ReceiptCells(cells.begin(), cells.begin() + qsizetype(head.size())), head);
    // The supervisor's block from 28, the inspector's from 49.
    expectCell("保安監督人", {28, 0, 190, 7, {}, u("2"), H::Center, V::Center});
    expectCell("保安檢查員", {49, 0, 190, 7, {}, u("2"), H::Center, V::Center});
    // The staff values start one 7-high row under their title, and the name is at column 81.
    expectCell("陳保安", {35, 81, 35, 7, {}, u("2"), H::Left, V::Center});
    expectCell("霽消危字第001號", {42, 81, 109, 7, {}, u("2"), H::Left, V::Center});
    // Plan from 70, training from 84, self-inspection from 98.
    expectCell("防災計畫書", {70, 0, 190, 7, {}, u("2"), H::Center, V::Center});
    expectCell("核備日期", {77, 0, 25, 7, {}, u("2"), H::Center, V::Center});
    expectCell("2024/03/01", {77, 25, 25, 7, {}, u("2"), H::Left, V::Center});
    expectCell("訓練日期", {91, 0, 25, 7, {}, u("2"), H::Center, V::Center});
    expectCell("上半年", {91, 95, 15, 7, {}, u("2"), H::Center, V::Center});
    expectCell("檢查日期", {105, 0, 25, 7, {}, u("2"), H::Center, V::Center});
    expectCell("03", {105, 95, 15, 7, {}, u("2"), H::Center, V::Center});
    EXPECT_EQ(emptyCellTop(cells), 112);
    const ReceiptCells bottom = bottomRow("2024/06/03 10:15", "加禾分隊", "張收件");
    // The last cells must be exactly the bottom row, after the empty cell.
    EXPECT_EQ(ReceiptCells(cells.end() - qsizetype(bottom.size()), cells.end()), bottom);
}

TEST(ChmReceipt, NumberWithSixDigitsOrInFull)
{
    // The number is zero-padded to six digits; a longer one is printed in full, and 0 gives
    // 000000.
    EXPECT_NE(cellWith(chm::receiptCells(receipt(0, 1234)), u("編號：001234")), nullptr);
    EXPECT_NE(cellWith(chm::receiptCells(receipt(0, 1234567)), u("編號：1234567")), nullptr);
    EXPECT_NE(cellWith(chm::receiptCells(receipt(0, 0)), u("編號：000000")), nullptr);
}
