// Existing-legal hazardous materials without a window or a server: the kinds offered by the
// upload dialog and by the right-click menu, the submission check's lines and the receipt's cells.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

#include <functional>

#include "filings/cjm/cjmcheck.h"
#include "filings/cjm/cjmmodule.h"
#include "filings/cjm/cjmreceipt.h"
#include "filings/family/hazardcheck.h"
#include "receipttables.h"
#include "support/utf8.h"

using namespace filings;
using namespace receipttest;

namespace {

// Kind rows for every value their requested items may hold: null, 0, the improvement plan's
// bit, another bit.
const std::vector<AttachmentKindRow> kCjmKinds = {
    {u("1"), u("既設合法"), QVariant(qint64(1)), true},
    {u("2"), u("其他附件"), QVariant(), false},
    {u("3"), u("補充說明"), QVariant(qint64(0)), false},
    {u("4"), u("位置圖"), QVariant(qint64(2)), true},
};

// Joins the rows' codes in their order with commas, so a filtered list compares with a string such
// as "1,2,3"; no rows give an empty string.
QString codes(const std::vector<AttachmentKindRow> &rows)
{
    QStringList out;
    for (const AttachmentKindRow &r : rows)
        out << r.code;
    return out.join(u',');
}

} // namespace

// ---------------------------------------------------------------- kinds offered

TEST(CjmKindFilters, DialogLeavesZeroOutMenuOffersIt)
{
    struct Case {
        qint64 caseKind;
        const char *dialog;
        const char *menu;
    };
    // Traced through the rows: kind 1 shares bit 1 with row 1, row 2 with no requested items is
    // offered for every kind, and row 3 holding 0 appears only in the menu, giving "1,2" and
    // "1,2,3"; kind 3 holds bits 1 and 2, so it reaches rows 1 and 4 as well.
    const Case cases[] = {
        {1, "1,2", "1,2,3"},
        {0, "2", "2,3"},
        {2, "2,4", "2,3,4"},
        {3, "1,2,4", "1,2,3,4"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(codes(offeredKinds(cjm::module(), kCjmKinds, c.caseKind)), u(c.dialog)) << c.caseKind;
        EXPECT_EQ(codes(hazard::menuKinds(kCjmKinds, c.caseKind)), u(c.menu)) << c.caseKind;
    }
}

// ---------------------------------------------------------------- the submission check

namespace {

// Midnight of the given day, wrapped in a QVariant as the snapshot's fields hold it.
QVariant cjmDay(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// A case with the improvement plan and everything entered: no problem at all.
cjm::CaseSnapshot completeCjm()
{
    cjm::CaseSnapshot c;
    // Kind 1 carries the improvement plan's bit, which makes the report date and the required kind
    // "1" count.
    c.kind = 1;
    c.squadName = {u("加禾分隊"), u("分隊名稱")};
    c.name = {u("霽嶺化學倉庫"), u("場所名稱")};
    c.address = {u("霽嶺市加禾區禾豐街40號"), u("場所地址")};
    c.reportDate = {cjmDay(2026, 3, 1), u("提報日期")};
    c.kinds = kCjmKinds;
    // Named .pdf, of kind "1" and of a size above 0, so the attachment raises no kind, upload or
    // PDF line and meets the required kind.
    c.attachments = {{u("改善計畫書.pdf"), u("1"), 2048, u("既設合法")}};
    return c;
}

} // namespace

TEST(CjmSubmissionCheck, ExactLinesInTheChecksOrder)
{
    const QVariant none;
    struct Case {
        const char *name;
        std::function<void(cjm::CaseSnapshot &)> change;
        QStringList lines;
    };
    const Case cases[] = {
        {"complete", [](cjm::CaseSnapshot &) {}, {}},
        {"every field missing, no attachment: in order",
         [&](cjm::CaseSnapshot &c) {
             c.squadName.value = none;
             // Tabs and spaces alone count as no name here, while the squad-name case below shows
             // blanks there are not trimmed.
             c.name.value = u(" \t");
             c.address.value = none;
             c.reportDate.value = none;
             c.attachments.clear();
         },
         {u("未輸入申請分隊"), u("未輸入場所名稱"), u("未輸入場所地址"), u("未輸入提報日期"), u("未有任何上傳附件"),
          u("必要附件:既設合法未上傳")}},
        {"a squad name of blanks counts (not trimmed)", [](cjm::CaseSnapshot &c) { c.squadName.value = u(" "); }, {}},
        {"an invalid report date is missing",
         [](cjm::CaseSnapshot &c) { c.reportDate.value = QDateTime(); },
         {u("未輸入提報日期")}},
        {"without the improvement plan the report date is not asked for",
         [&](cjm::CaseSnapshot &c) {
             // Kind 0 lacks the improvement plan's bit, so the missing date adds no line.
             c.kind = 0;
             c.reportDate.value = none;
         },
         {}},
        {".PDF passes", [](cjm::CaseSnapshot &c) { c.attachments[0].name = u("PLAN.PDF"); }, {}},
        {".jpg fails",
         [](cjm::CaseSnapshot &c) { c.attachments[0].name = u("plan.jpg"); },
         {u("附件:plan.jpg既設合法需為PDF檔")}},
        {"pdf anywhere in the name passes", [](cjm::CaseSnapshot &c) { c.attachments[0].name = u("pdfscan.jpg"); }, {}},
        {"another kind need not be a PDF file",
         [](cjm::CaseSnapshot &c) {
             // Kind "2" is a row that is not required, so its .jpg raises no PDF line.
             c.attachments.push_back({u("site.jpg"), u("2"), 10, u("其他附件")});
         },
         {}},
        {"per attachment: kind, upload, PDF; then the required kinds",
         [](cjm::CaseSnapshot &c) {
             // Traced: a.png has no kind and size 0, giving the kind line and the upload line but
             // no PDF line; b.jpg, kind "1" and size 0, gives the upload and PDF lines yet still
             // meets the required kind.
             c.attachments = {{u("a.png"), QString(), 0, QString()}, {u("b.jpg"), u("1"), 0, u("既設合法")}};
         },
         {u("附件:a.png未設定附件類別"), u("附件:a.png上傳失敗,請刪除後重新上傳"),
          u("附件:b.jpg上傳失敗,請刪除後重新上傳"), u("附件:b.jpg既設合法需為PDF檔")}},
        {"required kinds by value: \"01\" carries the kind \"1\"",
         [](cjm::CaseSnapshot &c) { c.attachments[0].kind = u("01"); },
         {}},
        {"a kind row with a code that is not a whole number neither raises nor matches",
         [](cjm::CaseSnapshot &c) {
             c.kinds.push_back({u("A1"), u("切結書"), QVariant(qint64(1)), true});
             // "1.0" is not a whole number, so it matches neither "1" nor "A1" and the new
             // required row stays unmet.
             c.attachments.push_back({u("x.pdf"), u("1.0"), 10, u("其他附件")});
         },
         {u("必要附件:切結書未上傳")}},
        {"a non-numeric code matches itself as trimmed text",
         [](cjm::CaseSnapshot &c) {
             c.kinds.push_back({u("A1"), u("切結書"), QVariant(qint64(1)), true});
             // The leading blank is trimmed, so " A1" matches the code A1.
             c.attachments.push_back({u("x.pdf"), u(" A1"), 10, u("切結書")});
         },
         {}},
        {"a required kind of another bit is not asked for",
         [](cjm::CaseSnapshot &c) {
             // Bit 4 is not in kind 1, so this required row is not asked for.
             c.kinds.push_back({u("5"), u("其他必要"), QVariant(qint64(4)), true});
         },
         {}},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh complete snapshot, so no change leaks into the next one.
        cjm::CaseSnapshot s = completeCjm();
        c.change(s);
        EXPECT_EQ(cjm::submissionProblems(s), c.lines) << c.name;
    }
}

// ---------------------------------------------------------------- the receipt

TEST(CjmReceipt, TheImprovementPlanBlockMovesTheEmptyCellFrom28To42)
{
    cjm::ReceiptSnapshot r;
    // The title is left empty; the receipt's title comes from the module.
    r.head = {.title = {}, // the module names it
              .number = 4102,
              .receivedAt = u("2026/06/03 10:15"),
              .squad = u("加禾分隊"),
              .officer = u("陳志明"),
              .name = u("霽嶺化學倉庫"),
              .address = u("禾豐街40號"),
              .owner = u("王小明")};
    r.reportDate = u("2026/03/01");
    // Number 4102 prints as six digits, "004102".
    const ReceiptCells head = hazardHead("霽嶺市政府消防局辦理危險物品既設合法申請受理單", "編號：004102",
                                         "霽嶺化學倉庫", "禾豐街40號", "王小明");
    // The block's rows start at 28 and 35, 7 apart, so the empty cell after them starts at 28 + 14
    // = 42.
    const ReceiptCells block = {
        framed(28, 0, 190, 7, "既設合法"),
        framed(35, 0, 25, 7, "提報日期"),
        framed(35, 25, 25, 7, "2026/03/01", H::Left),
    };
    const ReceiptCells bottom = bottomRow("2026/06/03 10:15", "加禾分隊", "陳志明");
    struct Case {
        qint64 kind;
        bool withBlock;
        double emptyTop;
    };
    // Kinds 1 and 3 hold bit 1 and print the block; 0 and 2 do not, leaving the empty cell at 28.
    for (const Case &c : {Case{1, true, 42}, Case{3, true, 42}, Case{0, false, 28}, Case{2, false, 28}}) {
        r.kind = c.kind;
        ReceiptCells want = head;
        if (c.withBlock)
            want.insert(want.end(), block.begin(), block.end());
        want.push_back(downToBottom(c.emptyTop));
        want.insert(want.end(), bottom.begin(), bottom.end());
        EXPECT_EQ(cjm::receiptCells(r), want) << c.kind;
    }
}
