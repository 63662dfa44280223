// The fire-prevention case editor: the parts each requested item shows, the read-only variant,
// rows typed into empty nested groups, the training row's required entries and the support
// question.
#include "cgmwindowfixture.h"
#include "filings/cgm/cgmdatasets.h"
#include "library/ui/editors/evdbeditors.h"
#include "library/ui/evaction.h"

using namespace cgmui;

using filingui::has;
using filingui::hasButton;
using filingui::hasGroup;

// Each requested-item combination opens a new case. The test checks which editor fields the case
// shows and which it leaves out.
TEST_F(CgmWindowTest, EachRequestedItemShowsItsPart)
{
    struct Case {
        const char *name;
        int kind;
        QStringList shown, absent;
    };
    // `kind` is a bit set. 2 | 16 asks for both the plan and the construction plan.
    const Case cases[] = {
        {"dismissal alone: the manager's ID and name",
         128,
         {u("申請案件/場所名稱"), u("防火管理人/身分證號"), u("防火管理人/姓名")},
         {u("防火管理人/任用日期"), u("防火管理人/職稱"), u("防火管理人/證書日期"), u("防火管理人/講習機構"),
          u("消防防護計畫/製定日期"), u("自衛消防編組訓練/年度")}},
        {"appointment: both manager rows",
         1,
         {u("防火管理人/任用日期"), u("防火管理人/職稱"), u("防火管理人/聯絡電話"), u("防火管理人/證書日期"),
          u("防火管理人/講習機構")},
         {u("消防防護計畫/製定日期")}},
        {"retraining: no appointment entries",
         8,
         {u("防火管理人/證書字號"), u("防火管理人/講習日期")},
         {u("防火管理人/任用日期"), u("防火管理人/職稱")}},
        {"pre-announcement without results: support boxes, no contents",
         32,
         {u("自衛消防編組訓練/年度"), u("自衛消防編組訓練/期別"), u("自衛消防編組訓練/組訓日期")},
         {u("自衛消防編組訓練/內容"), u("自衛消防編組訓練/種類"), u("自衛消防編組訓練/人數"), u("防火管理人/姓名")}},
        {"results: contents, kinds and numbers",
         4,
         {u("自衛消防編組訓練/內容"), u("自衛消防編組訓練/種類"), u("自衛消防編組訓練/人數")},
         {}},
        {"plan and construction plan: the plan date only",
         2 | 16,
         {u("消防防護計畫/製定日期")},
         {u("防火管理人/姓名"), u("自衛消防編組訓練/年度")}},
    };
    // Cases are numbered from 41 up, one per row, so each opens in its own tab.
    int n = 40;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // addCase stores a case with the given items, and openCase opens its editor.
        TCGMFrame &frame = openCase(addCase(++n, c.kind));
        EXPECT_TRUE(frame.CanModify);
        for (const QString &path : c.shown)
            EXPECT_TRUE(has(&frame, path)) << path.toStdString();
        for (const QString &path : c.absent)
            EXPECT_FALSE(has(&frame, path)) << path.toStdString();
        // The two support boxes exist only when bit 32 (pre-announcement) is set.
        const bool support = c.kind & 32;
        EXPECT_EQ(frame.edCars != nullptr, support);
        EXPECT_EQ(frame.edMans != nullptr, support);
        // The manager group appears when any of bits 1, 8 or 128 is set.
        EXPECT_EQ(hasGroup(&frame, u("防火管理人")), bool(c.kind & (1 | 8 | 128)));
        EXPECT_TRUE(hasButton(&frame, u("新增")));
        EXPECT_TRUE(hasButton(&frame, u("暫存")));
        EXPECT_TRUE(hasButton(&frame, u("送出申請")));
    }
}

TEST_F(CgmWindowTest, CasesWithTheDepartmentAreShownReadOnly)
{
    // Demo cases 2, 3 and 4 are read-only. Every editing button is missing, but viewing files
    // stays available.
    for (int n : {2, 3, 4}) {
        SCOPED_TRACE(n);
        TCGMFrame &frame = openCase(demoId(n));
        EXPECT_FALSE(frame.CanModify);
        for (const char *gone : {"新增", "刪除", "暫存", "送出申請"})
            EXPECT_FALSE(hasButton(&frame, u(gone))) << gone;
        EXPECT_TRUE(hasButton(&frame, u("查看檔案")));
        // Static texts of the same fields, with their captions.
        auto *name = qobject_cast<TevDBTextEdit *>(probe::controlOf(probe::item(&frame, u("申請案件/場所名稱"))));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->isReadOnly());
        EXPECT_EQ(name->text(), frame.cdCGM->CGMNAME->asString());
        EXPECT_TRUE(has(&frame, u("案件說明")));
    }
}

TEST_F(CgmWindowTest, AManagerTypedIntoAnEmptyGroupIsStoredUnderTheCase)
{
    const QString key = addCase(51, 1);
    TCGMFrame &frame = openCase(key);
    // The new case has no manager row yet, and saving is disabled.
    ASSERT_TRUE(frame.cdCGMMan->IsEmpty());
    probe::settle();
    EXPECT_FALSE(probe::action(&frame, u("暫存"))->isEnabled());
    // Typing into the empty group creates the manager row that is stored with the case.
    probe::type(probe::controlOf(probe::item(&frame, u("防火管理人/身分證號"))), u("A123456789"));
    probe::type(probe::controlOf(probe::item(&frame, u("防火管理人/姓名"))), u("林志強"));
    // The institution: one of the list, or a name the user types.
    auto *office = qobject_cast<QComboBox *>(probe::controlOf(probe::item(&frame, u("防火管理人/講習機構"))));
    ASSERT_NE(office, nullptr);
    // The institution list has four entries, and a name typed into its line edit is taken with
    // Return.
    EXPECT_EQ(office->count(), 4);
    EXPECT_EQ(office->maxVisibleItems(), 20);
    probe::type(office->lineEdit(), u("北嶺社區大學"));
    probe::key(office, Qt::Key_Return);
    probe::trigger(&frame, u("暫存"));
    EXPECT_EQ(value("SELECT CGMMANID || ' ' || UNAME || ' ' || TOFFICE FROM CGMMAN WHERE CGMID = '" + key.toStdString()
                    + "'"),
              "A123456789 林志強 北嶺社區大學");
    EXPECT_FALSE(frame.HasPendingChanges());
    EXPECT_TRUE(refusals.isEmpty());
}

TEST_F(CgmWindowTest, ATrainingRowWithoutItsYearIsRefusedOnSave)
{
    const QString key = addCase(52, 4);
    TCGMFrame &frame = openCase(key);
    // Only the manager's name is typed, so the row's required year is still empty.
    probe::type(probe::controlOf(probe::item(&frame, u("自衛消防編組訓練/防火管理人"))), u("林志強"));
    probe::DialogScript script;
    script.acknowledge();
    probe::trigger(&frame, u("暫存"));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages().first().contains(u("為必要輸入欄位"))) << script.messages().first().toStdString();
    // The refused save stores no training row and keeps the edit pending.
    EXPECT_EQ(value("SELECT count(*) FROM CGMFIRE2 WHERE CGMID = '" + key.toStdString() + "'"), "0");
    EXPECT_TRUE(frame.HasPendingChanges());
}

TEST_F(CgmWindowTest, TickingASupportBoxAsksWhetherTheSquadWasAsked)
{
    const QString key = addCase(53, 32);
    TCGMFrame &frame = openCase(key);
    // The year list holds the previous, current and next year of the fixture clock.
    const QStringList years{QString::number(clock.moment().date().year() - 1),
                            QString::number(clock.moment().date().year()),
                            QString::number(clock.moment().date().year() + 1)};
    auto *year = qobject_cast<QComboBox *>(probe::controlOf(probe::item(&frame, u("自衛消防編組訓練/年度"))));
    ASSERT_NE(year, nullptr);
    QStringList items;
    for (int i = 0; i < year->count(); ++i)
        items << year->itemText(i);
    EXPECT_EQ(items, years);

    probe::DialogScript script;
    // The first question is declined and the second accepted.
    script.answer(false).answer(true);
    probe::tick(frame.edCars, true);
    // The declined question leaves the car-support box unticked.
    EXPECT_FALSE(frame.edCars->isChecked());
    EXPECT_EQ(frame.cdCGMFire2->MANSUP->asInteger(), 0);
    probe::tick(frame.edMans, true);
    // The accepted question leaves the people-support box ticked.
    EXPECT_TRUE(frame.edMans->isChecked());
    EXPECT_EQ(frame.cdCGMFire2->CARSUP->asInteger(), 1);
    ASSERT_EQ(script.calls().size(), 2);
    EXPECT_EQ(script.calls().first().message, u("已向轄區分隊協調人車支援情形 ?"));
    EXPECT_EQ(script.calls().first().caption, u("請確認"));
    // The question's message, caption and confirm focus are those of the first recorded call.
    EXPECT_TRUE(script.calls().first().focusOnConfirm);
    // Unticking asks nothing.
    probe::tick(frame.edMans, false);
    EXPECT_EQ(script.calls().size(), 2);
}
