// The fire-prevention submission check and the attachments dialog's hint, over snapshots.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

#include <functional>

#include "filings/cgm/cgmcheck.h"
#include "filings/cgm/cgmmodule.h"
#include "tests/support/utf8.h"

using namespace filings;
using filings::cgm::CaseSnapshot;

namespace {

// Dates in a snapshot are QVariants holding midnight of the day, which is the form the
// training-date comparisons below read.
QVariant day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// A case with every item requested and everything entered: no problem at all.
CaseSnapshot complete(qint64 kind = 1 | 2 | 4)
{
    // Every CheckedValue is a value paired with a label. The default kind 1|2|4 asks for the
    // manager, the e-mail and the training entries, so this snapshot alone must yield no line.
    CaseSnapshot c;
    c.kind = kind;
    c.name = {u("霽嶺商業大樓"), u("場所名稱")};
    c.district = {u("雲岫區"), u("行政區")};
    c.address = {u("霽嶺市雲岫區中華路一段100號"), u("地址")};
    c.email = {u("owner@jiling-fire.example"), u("通知用電子郵件")};
    c.owner = {u("王小明"), u("管理權人")};
    c.planDate = {day(2024, 3, 1), u("製定日期")};
    c.managerId = {u("A123456789"), u("身分證號")};
    c.managerName = {u("林志強"), u("姓名")};
    c.appointed = {day(2024, 2, 1), u("任用日期")};
    c.jobs = {u("總務主任"), u("職稱")};
    c.phone = {u("0227150001"), u("聯絡電話")};
    c.certificate = {u("霽消防字第1130001號"), u("證書字號")};
    c.certificateDate = {day(2023, 5, 1), u("證書日期")};
    c.lectureDate = {day(2023, 4, 20), u("講習日期")};
    c.office = {u("霽嶺市消防安全協會"), u("講習機構")};
    c.fireman = {u("林志強"), u("防火管理人")};
    c.year = {2024, u("年度")};
    c.term = {u("上半年"), u("期別")};
    c.trainingDate = {day(2024, 3, 15), u("組訓日期")};
    // A nonzero size counts as contents that arrived. An empty kind code meets no required kind.
    c.attachments = {{u("平面圖.pdf"), QString(), 2048}};
    return c;
}

// This is the single line reported for the required kind 消防防護計畫書 when no attachment meets its
// code.
const QString kMustKind = u("必要附件:消防防護計畫書未上傳");

} // namespace

// Each row starts from complete(kind), applies its change, and expects the exact problem lines in
// order. The kind bits shown here each select a group of entries: 1 is the manager's appointment,
// 8 is retraining, 128 is dismissal, 16 is the plan date, 4 is the training entries and 32 is
// pre-announced training.
TEST(CgmSubmissionCheck, ExactLinesInTheChecksOrder)
{
    struct Case {
        const char *name;
        qint64 kind;
        std::function<void(CaseSnapshot &)> change;
        QStringList lines;
    };
    // A null QVariant and an empty QString, as used for the district, are both reported as
    // missing.
    const QVariant none;
    // In the cases below, the message for the address uses the premises wording, not its label 地址.
    // Note also that a name of blanks counts as entered, while a blank owner or fireman counts as
    // missing.
    const Case cases[] = {
        {"complete", 1 | 2 | 4, [](CaseSnapshot &) {}, {}},
        {"premises empty, address named as the premises' address, not its label",
         1 | 2 | 4,
         [&](CaseSnapshot &c) {
             c.name.value = none;
             c.district.value = QString();
             c.address.value = none;
         },
         {u("未輸入場所名稱"), u("未輸入行政區"), u("未輸入場所地址")}},
        {"a premises name of blanks is entered (not trimmed)",
         1 | 2 | 4,
         [](CaseSnapshot &c) { c.name.value = u("   "); },
         {}},
        {"an e-mail address that is not one, and a blank owner",
         1 | 2 | 4,
         [](CaseSnapshot &c) {
             // A text that is not an e-mail address gets the same line as a missing one.
             c.email.value = u("owner at example");
             c.owner.value = u(" \t\r\n");
         },
         {u("未輸入通知用電子郵件"), u("未輸入管理權人")}},
        {"an empty e-mail address", 2, [&](CaseSnapshot &c) { c.email.value = none; }, {u("未輸入通知用電子郵件")}},
        {"appointment: no manager row at all",
         1,
         [&](CaseSnapshot &c) {
             // With kind 1 alone, all nine manager entries are checked, and their lines come in
             // the order of the fields.
             for (CheckedValue *v : {&c.managerId, &c.managerName, &c.appointed, &c.jobs, &c.phone, &c.certificate,
                                     &c.certificateDate, &c.lectureDate, &c.office})
                 v->value = none;
         },
         {u("未輸入身分證號"), u("未輸入姓名"), u("未輸入任用日期"), u("未輸入職稱"), u("未輸入聯絡電話"),
          u("未輸入證書字號"), u("未輸入證書日期"), u("未輸入講習日期"), u("未輸入講習機構")}},
        {"retraining asks for the certificate but not the appointment",
         8,
         [&](CaseSnapshot &c) {
             // Retraining (8) clears five entries but reports only the certificate number and the
             // institution. The appointment date, job and phone are not asked.
             for (CheckedValue *v : {&c.appointed, &c.jobs, &c.phone, &c.certificate, &c.office})
                 v->value = none;
         },
         {u("未輸入證書字號"), u("未輸入講習機構")}},
        {"dismissal asks only for the manager's ID and name",
         128,
         [&](CaseSnapshot &c) {
             // Dismissal (128) clears the same nine entries as kind 1 but yields just two lines.
             for (CheckedValue *v : {&c.managerId, &c.managerName, &c.appointed, &c.jobs, &c.phone, &c.certificate,
                                     &c.certificateDate, &c.lectureDate, &c.office})
                 v->value = none;
         },
         {u("未輸入身分證號"), u("未輸入姓名")}},
        {"plans need their date", 16, [&](CaseSnapshot &c) { c.planDate.value = none; }, {u("未輸入製定日期")}},
        {"training entries missing",
         4,
         [&](CaseSnapshot &c) {
             // Two spaces in the fireman's name are reported as missing, unlike the premises name
             // of blanks above.
             c.fireman.value = u("  ");
             c.year.value = none;
             c.term.value = none;
             c.trainingDate.value = none;
         },
         {u("未輸入防火管理人"), u("未輸入年度"), u("未輸入期別"), u("未輸入組訓日期")}},
        {"year 2000 is missing", 4, [](CaseSnapshot &c) { c.year.value = 2000; }, {u("未輸入年度")}},
        {"year 2001 is a year",
         4,
         [](CaseSnapshot &c) {
             // The year 2000 counts as missing, but 2001 is a year, and a date inside it passes
             // the term check.
             c.year.value = 2001;
             c.trainingDate.value = day(2001, 1, 1);
         },
         {}},
        {"first half: a date in July of a later year passes",
         4,
         [](CaseSnapshot &c) { c.trainingDate.value = day(2025, 7, 3); },
         {}},
        {"first half: a date before the training year",
         4,
         [](CaseSnapshot &c) { c.trainingDate.value = day(2023, 12, 31); },
         {u("組訓日期與年度不符")}},
        {"second half: March of the same year fails",
         4,
         [](CaseSnapshot &c) {
             // For the second half, the date must fall on or after 1 July of the training year.
             // For example, 2024-03-01 against 2024 下半年 is before 2024-07-01, so it does not
             // match. A later date, such as July of 2025 for a first half, still passes.
             c.term.value = u("下半年");
             c.trainingDate.value = day(2024, 3, 1);
         },
         {u("組訓日期與年度不符")}},
        {"second half: 1 July passes",
         4,
         [](CaseSnapshot &c) {
             c.term.value = u("下半年");
             c.trainingDate.value = day(2024, 7, 1);
         },
         {}},
        {"a missing date is before any training year",
         4,
         [&](CaseSnapshot &c) { c.trainingDate.value = none; },
         {u("未輸入組訓日期"), u("組訓日期與年度不符")}},
        {"a year no calendar has compares no date", 4, [&](CaseSnapshot &c) { c.year.value = -5; }, {u("未輸入年度")}},
        {"pre-announced training alone checks no training entry",
         32,
         [&](CaseSnapshot &c) {
             c.fireman.value = none;
             c.year.value = none;
             c.term.value = none;
             c.trainingDate.value = none;
         },
         {}},
        {"an attachment whose contents never arrived, in the set's order",
         2,
         [](CaseSnapshot &c) {
             // Sizes 0 and -1 fail while 10 passes, and the failures are listed in the set's
             // order: a, then c.
             c.attachments = {{u("a.pdf"), QString(), 0}, {u("b.pdf"), QString(), 10}, {u("c.pdf"), QString(), -1}};
         },
         {u("附件:a.pdf上傳失敗,請刪除後重新上傳"), u("附件:c.pdf上傳失敗,請刪除後重新上傳")}},
        {"a required kind missing",
         2,
         [](CaseSnapshot &c) {
             // A kind row is code, name, the item bits it belongs to (0 for every case) and
             // required. This kind belongs to item 2 and is required.
             c.kinds = {{u("5"), u("消防防護計畫書"), 2, true}};
         },
         {kMustKind}},
        {"a required kind met",
         2,
         [](CaseSnapshot &c) {
             c.kinds = {{u("5"), u("消防防護計畫書"), 2, true}};
             c.attachments.push_back({u("plan.pdf"), u("5"), 100});
         },
         {}},
        {"\"01\" meets the kind \"1\"",
         2,
         [](CaseSnapshot &c) {
             c.kinds = {{u("1"), u("消防防護計畫書"), 2, true}};
             // Codes compare as whole numbers when both are numeric, so "01" meets "1".
             c.attachments.push_back({u("plan.pdf"), u("01"), 100});
         },
         {}},
        {"an empty code meets no kind, and a kind with an empty code is never met",
         2,
         [](CaseSnapshot &c) {
             c.kinds = {{QString(), u("消防防護計畫書"), 2, true}};
             c.attachments.push_back({u("plan.pdf"), QString(), 100});
         },
         {kMustKind}},
        {"kinds of other items, for every case, or not required ask nothing",
         2,
         [](CaseSnapshot &c) {
             // The kinds asked for are only those that are required and belong to the case's item.
             // A required kind of item 0 asks nothing here.
             c.kinds = {{u("1"), u("防火管理人證書"), 1, true},
                        {u("13"), u("其他附件"), 0, true},
                        {u("6"), u("位置圖"), 2, false}};
         },
         {}},
    };
    // Each case gets a fresh copy of the complete snapshot, so one change never leaks into the
    // next.
    for (const Case &c : cases) {
        CaseSnapshot snapshot = complete(c.kind);
        c.change(snapshot);
        EXPECT_EQ(cgm::submissionProblems(snapshot), c.lines) << c.name;
    }
}

// Kind 255 turns on every group. The order is premises, e-mail, owner, manager, plan date,
// training, failed uploads and finally required kinds. The year is missing too, so no 組訓日期與年度不符
// line is added.
TEST(CgmSubmissionCheck, EverythingMissingGivesEveryLineOnce)
{
    CaseSnapshot c = complete(255);
    for (CheckedValue *v : {&c.name, &c.district, &c.address, &c.email, &c.owner, &c.planDate, &c.managerId,
                            &c.managerName, &c.appointed, &c.jobs, &c.phone, &c.certificate, &c.certificateDate,
                            &c.lectureDate, &c.office, &c.fireman, &c.year, &c.term, &c.trainingDate})
        v->value = QVariant();
    c.attachments = {{u("x.pdf"), QString(), 0}};
    c.kinds = {{u("5"), u("消防防護計畫書"), 2, true}};
    const QStringList expected{u("未輸入場所名稱"),
                               u("未輸入行政區"),
                               u("未輸入場所地址"),
                               u("未輸入通知用電子郵件"),
                               u("未輸入管理權人"),
                               u("未輸入身分證號"),
                               u("未輸入姓名"),
                               u("未輸入任用日期"),
                               u("未輸入職稱"),
                               u("未輸入聯絡電話"),
                               u("未輸入證書字號"),
                               u("未輸入證書日期"),
                               u("未輸入講習日期"),
                               u("未輸入講習機構"),
                               u("未輸入製定日期"),
                               u("未輸入防火管理人"),
                               u("未輸入年度"),
                               u("未輸入期別"),
                               u("未輸入組訓日期"),
                               u("附件:x.pdf上傳失敗,請刪除後重新上傳"),
                               kMustKind};
    EXPECT_EQ(cgm::submissionProblems(c), expected);
}

// Whole numbers compare by value after trimming, and other text compares trimmed and
// case-sensitive. Empty or blank codes match nothing, not even themselves, and "1x" is not a
// number.
TEST(KindCodes, WholeNumbersByValueOthersAsTrimmedText)
{
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"1", "1", true},    {"01", "1", true}, {" 1 ", "1", true}, {"1", "2", false},   {"A1", "A1", true},
        {"A1", "a1", false}, {"", "", false},   {"", "0", false},   {"  ", "  ", false}, {"1x", "1", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sameKindCode(u(c.a), u(c.b)), c.same) << c.a << " / " << c.b;
}

// kindNamesText(kinds, 2) names only item-2 kinds, not item-0 ones. It joins them with 、 and
// breaks the line before the seventh name.
TEST(CgmUploadHint, KindsNamedWithABreakBeforeTheSeventhAndTheThirdLineOnlyWithNames)
{
    std::vector<AttachmentKindRow> kinds;
    for (int i = 1; i <= 8; ++i)
        kinds.push_back({QString::number(i), u("類") + QString::number(i), 2, false});
    // This row is inserted at index 2, so offeredKinds is shown to keep the rows' order.
    kinds.insert(kinds.begin() + 2, {u("0"), u("其他"), 0, false}); // for every case: offered, not named
    kinds.push_back({u("9"), u("施工"), 16, false});                // another item: neither
    const QString names = cgm::kindNamesText(kinds, 2);
    EXPECT_EQ(names, u("類1、類2、類3、類4、類5、類6\n、類7、類8"));
    // The first argument is the size limit in megabytes written into line (1). Line (3) appears
    // only when the names text is non-empty.
    EXPECT_EQ(cgm::uploadHint(15, names),
              u("(1)多頁附件請掃描成pdf檔案，單檔大小限制15M，掃描解析度請調整成100dpi。\n(2)檔名可自由編輯修改。\n"
                "(3)應上傳附件【類1、類2、類3、類4、類5、類6\n、類7、類8】。"));
    EXPECT_EQ(cgm::uploadHint(15, QString()),
              u("(1)多頁附件請掃描成pdf檔案，單檔大小限制15M，掃描解析度請調整成100dpi。\n(2)檔名可自由編輯修改。"));

    std::vector<QString> offered;
    for (const AttachmentKindRow &k : offeredKinds(cgm::module(), kinds, 2))
        offered.push_back(k.name);
    // The count is 9: the eight item-2 kinds plus the item-0 kind. The item-16 kind is left out.
    EXPECT_EQ(offered.size(), 9u);
    EXPECT_EQ(offered.at(2), u("其他"));
}
