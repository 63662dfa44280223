/*
 * Checks the fire-prevention module's family rules as plain functions, with no server: how kind
 * bits turn into names and ticked boxes into bits, which statuses allow editing or a receipt, and
 * which SQL conditions the list filter builds. The filter's default period is taken from a
 * FixedClock pinned to a leap day, so the expected dates stay fixed. The exclusion cases fold each
 * click sequence from no ticked boxes, and one box's change can chain into another's.
 */
#include <gtest/gtest.h>

#include "filings/cgm/cgmmodule.h"
#include "filings/family/listfilter.h"
#include "filings/family/status.h"
#include "platform/clock.h"
#include "tests/support/utf8.h"

using namespace filings;

TEST(Kinds, NamesInTheModulesOrderOneALine)
{
    const struct {
        qint64 bits;
        const char *names;
    } cases[] = {
        {0, ""},
        {11, "防火管理人\n防火管理人複訓\n防護計畫"},
        {137, "防火管理人\n防火管理人複訓\n防火管理人解任"},
        {255,
         "防火管理人\n防火管理人複訓\n防火管理人解任\n防護計畫\n自衛消防編組訓練\n施工中防護計畫\n"
         "事前自衛消防編組訓練\n自衛消防編組訓練驗證"},
        {256 | 4, "自衛消防編組訓練"}, // a bit the module does not know is left out
    };
    // 137 is 1 + 8 + 128; the 255 case shows the names come in the module's order, not by bit,
    // since bit 2's 防護計畫 follows bit 128's 防火管理人解任.
    for (const auto &c : cases)
        EXPECT_EQ(cgm::kinds().names(c.bits), u(c.names)) << c.bits;
}

TEST(Kinds, TickedBoxesGiveTheirBitSum)
{
    EXPECT_EQ(cgm::kinds().bitsOf({u("cbMan"), u("cbPln"), u("cbRes"), u("cbPre")}), 1 + 2 + 4 + 32);
    EXPECT_EQ(cgm::kinds().bitsOf({u("cbEdu"), u("cbWrk"), u("cbRet"), u("cbVer")}), 8 + 16 + 128 + 64);
    EXPECT_EQ(cgm::kinds().bitsOf({}), 0);
    // The assertion stops the test before byBox's result is dereferenced on the next line.
    ASSERT_TRUE(cgm::kinds().byBox(u("cbVer")));
    EXPECT_TRUE(cgm::kinds().byBox(u("cbVer"))->hidden);
}

TEST(Statuses, EditableAndReceiptByCodePage950Text)
{
    const auto &m = cgm::module();
    const struct {
        QString status;
        bool editable, receipt;
    } cases[] = {
        {status::Editing, true, false},   {status::Returned, true, false}, {status::Applying, false, false},
        {status::Received, false, false}, {status::Accepted, false, true}, {QString(), false, false},
        {u("編輯中 "), false, false},
    };
    // The trailing-blank case fails both, so statuses compare without trimming; an empty status
    // allows nothing.
    for (const auto &c : cases) {
        EXPECT_EQ(isEditable(m, c.status), c.editable) << c.status.toStdString();
        EXPECT_EQ(receiptAllowed(m, c.status), c.receipt) << c.status.toStdString();
    }
    // A character the code page lacks stands as "?" on both sides, as the server stores it.
    EXPECT_TRUE(status::same(u("已受理😀"), u("已受理?")));
    // A prefix is not the same status.
    EXPECT_FALSE(status::same(u("已受理"), u("已受")));
}

TEST(Kinds, EveryCaseKindOfTheModule)
{
    // "0" marks every case kind; a null value or another code does not.
    EXPECT_TRUE(isEveryCaseKind(cgm::module(), QVariant(QStringLiteral("0"))));
    EXPECT_FALSE(isEveryCaseKind(cgm::module(), QVariant()));
    EXPECT_FALSE(isEveryCaseKind(cgm::module(), QVariant(QStringLiteral("4"))));
}

TEST(ListFilter, ConditionTextsUnderAFixedClock)
{
    platform::clock::FixedClock clock(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    const ReceiptPeriod period = defaultPeriod(platform::clock::today(), cgm::kListPeriodMonths);
    EXPECT_EQ(period.first, QDate(2022, 2, 28)); // 24 months back, clamped to the month's end
    EXPECT_EQ(period.last, QDate(2024, 2, 29));

    // The upper bound is the day after the last, 2024/03/01, compared with <, and cases not yet
    // accepted pass whatever their date.
    const QString periodText =
        u("(M.CGMSTATUS <> '已受理' OR (M.CGRDATE >= '2022/02/28' AND M.CGRDATE < '2024/03/01'))");
    const struct {
        ReceiptPeriod period;
        std::optional<QString> name;
        QStringList expected;
    } cases[] = {
        {period, std::nullopt, {periodText}},
        {period, u("TEST"), {u("M.CGMNAME LIKE '%TEST%'"), periodText}},
        {period, u(""), {u("M.CGMNAME LIKE '%%'"), periodText}},
        // Quotes doubled; "_" and "[" go as typed (the list's name box is not LIKE-escaped).
        {period, u("O'Brien_[1]"), {u("M.CGMNAME LIKE '%O''Brien_[1]%'"), periodText}},
        {{QDate(), QDate(2024, 12, 31)},
         std::nullopt,
         {u("(M.CGMSTATUS <> '已受理' OR (M.CGRDATE >= '' AND M.CGRDATE < '2025/01/01'))")}},
        // A cleared last day quotes as '': no accepted case is listed.
        {{QDate(2024, 1, 1), QDate()},
         std::nullopt,
         {u("(M.CGMSTATUS <> '已受理' OR (M.CGRDATE >= '2024/01/01' AND M.CGRDATE < ''))")}},
    };
    // The name condition comes first when a name is given; an empty name still adds LIKE '%%',
    // unlike no name at all.
    for (const auto &c : cases)
        EXPECT_EQ(periodConditions(cgm::module(), c.period, c.name), c.expected);
}

TEST(Exclusions, ClickSequencesGiveTheTickedBoxes)
{
    const struct {
        std::vector<const char *> clicks;
        TickedBoxes ticked;
    } cases[] = {
        {{"cbMan", "cbEdu"}, {u("cbEdu")}},
        {{"cbEdu", "cbRet"}, {u("cbRet")}},
        {{"cbRet", "cbMan"}, {u("cbMan")}},
        {{"cbPln", "cbWrk"}, {u("cbWrk")}},
        {{"cbWrk", "cbPln"}, {u("cbPln")}},
        {{"cbMan", "cbPln", "cbRes"}, {u("cbMan"), u("cbPln"), u("cbRes")}},
        {{"cbPre", "cbRes"}, {u("cbRes")}},
        {{"cbRes", "cbPre"}, {u("cbPre")}},
        // "成果驗證" clears "事前提報" and ticks "成果提報" as well.
        {{"cbPre", "cbVer"}, {u("cbRes"), u("cbVer")}},
        // Unticking "成果提報" clears "成果驗證".
        {{"cbVer", "cbRes"}, {}},
        // "事前提報" clears "成果提報", whose unticking clears "成果驗證" too.
        {{"cbVer", "cbPre"}, {u("cbPre")}},
        {{"cbMan", "cbMan"}, {}},
    };
    // Clicks fold from an empty set, each result feeding the next click.
    for (const auto &c : cases) {
        TickedBoxes ticked;
        for (const char *box : c.clicks)
            ticked = cgm::exclusions().click(ticked, u(box));
        EXPECT_EQ(ticked, c.ticked) << c.clicks.size() << " clicks, first " << c.clicks.front();
    }
}

TEST(Exclusions, SettingABoxToItsStateChangesNothing)
{
    const TickedBoxes ticked{u("cbRes"), u("cbVer")};
    // Ticking a ticked box or clearing a clear one applies no exclusion rule.
    EXPECT_EQ(cgm::exclusions().set(ticked, u("cbRes"), true), ticked);
    EXPECT_EQ(cgm::exclusions().set(ticked, u("cbPre"), false), ticked);
}

TEST(Exclusions, ACircleOfRulesIsAnErrorNotAHang)
{
    // Each box, when ticked, clears and ticks the other again: the boxes never settle.
    const ExclusionRules circle({{u("a"), {u("b")}, {u("b")}}, {u("b"), {u("a")}, {u("a")}}}, {});
    // click throws std::logic_error once the boxes do not settle, rather than looping.
    EXPECT_THROW(circle.click({}, u("a")), std::logic_error);
}
