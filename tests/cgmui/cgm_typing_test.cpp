// What a user types into a fire-prevention case is stored, or refused aloud and kept in its
// editor: dates and numbers that do not read, texts too long for their field, values typed
// back unchanged, stored values a fixed list does not offer, and the support question declined.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "cgmwindowfixture.h"
#include "library/ui/editors/evdbeditors.h"
#include "library/ui/evaction.h"

using namespace cgmui;

namespace {

QLineEdit *lineAt(QWidget *frame, const QString &path)
{
    auto *line = qobject_cast<QLineEdit *>(probe::controlOf(probe::item(frame, path)));
    if (!line)
        throw probe::Error(path + QStringLiteral(" is no line editor"));
    return line;
}

} // namespace

TEST_F(CgmWindowTest, TypedTextsTheFieldsRefuseStayInTheirEditorsToBeCorrected)
{
    const struct {
        const char *path;
        const char *typed;
        const char *message;
        const char *corrected;
        const char *query; // the corrected value as stored
        const char *stored;
    } cases[] = {
        {"防火管理人/任用日期", "113/03/05", "欄位格式不符：「任用日期」", "2024/03/05",
         "SELECT substr(UDATE, 1, 10) FROM CGMMAN", "2024-03-05"},
        {"防火管理人/任用日期", "2024/02/30", "欄位格式不符：「任用日期」", "2024-3-5",
         "SELECT substr(UDATE, 1, 10) FROM CGMMAN", "2024-03-05"},
        {"防火管理人/姓名", "歐陽一二三四", "「姓名」最多 8 個位元組（中文字每字佔 2 個），輸入的內容過長，未存入",
         "歐陽一二", "SELECT UNAME FROM CGMMAN", "歐陽一二"},
        {"自衛消防編組訓練/人數", "-3", "欄位格式不符：「人數」", "3", "SELECT MANS FROM CGMFIRE2", "3"},
    };
    int n = 60;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString key = addCase(++n, 1 | 4);
        TCGMFrame &frame = openCase(key);
        QLineEdit *editor = lineAt(&frame, u(c.path));
        {
            probe::DialogScript script;
            script.acknowledge();
            probe::type(editor, u(c.typed));
            EXPECT_EQ(script.messages(), QStringList{u(c.message)});
        }
        EXPECT_EQ(editor->text(), u(c.typed)) << "the typed text stays to be corrected";
        // Corrected, it is stored with the case.
        probe::type(editor, u(c.corrected));
        probe::type(lineAt(&frame, u("防火管理人/身分證號")), u("A123456789"));
        probe::type(lineAt(&frame, u("自衛消防編組訓練/組訓日期")), u("2024/03/01"));
        auto *year = qobject_cast<QComboBox *>(probe::controlOf(probe::item(&frame, u("自衛消防編組訓練/年度"))));
        auto *term = qobject_cast<QComboBox *>(probe::controlOf(probe::item(&frame, u("自衛消防編組訓練/期別"))));
        ASSERT_TRUE(year && term);
        probe::choose(year, year->itemText(1));
        probe::choose(term, term->itemText(0));
        {
            probe::DialogScript script;
            script.allowMessages();
            probe::trigger(&frame, u("暫存"));
            EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
        }
        EXPECT_EQ(value(std::string(c.query) + " WHERE CGMID = '" + key.toStdString() + "'"), c.stored);
        EXPECT_FALSE(frame.HasPendingChanges());
    }
}

TEST_F(CgmWindowTest, AValueTypedBackUnchangedIsNoChange)
{
    TCGMFrame &frame = openCase(demoId(1));
    ASSERT_FALSE(frame.HasPendingChanges());
    QLineEdit *name = lineAt(&frame, u("申請案件/場所名稱"));
    const QString before = name->text();
    name->setFocus();
    name->end(false);
    QTest::keyClicks(name, QStringLiteral("x"));
    ASSERT_TRUE(frame.HasPendingChanges()) << "typing began an edit";
    QTest::keyClick(name, Qt::Key_Backspace);
    static_cast<TevDBTextEdit *>(name)->PostEditValue();
    probe::settle();
    EXPECT_EQ(name->text(), before);
    EXPECT_FALSE(frame.HasPendingChanges());
    EXPECT_FALSE(probe::action(&frame, u("暫存"))->isEnabled());
}

// A training year the list no longer offers (an older case) is shown as stored, and saving the
// case with another change keeps it.
TEST_F(CgmWindowTest, AStoredYearTheListDoesNotOfferIsShownAndKept)
{
    const QString key = addCase(70, 4);
    sql("INSERT INTO CGMFIRE2 (CGMID, TYEAR, TSEQ, TDATE) VALUES ('" + key.toStdString()
        + "', '2019', '全年', '2019-05-01 00:00:00.000')");
    TCGMFrame &frame = openCase(key);
    auto *year = qobject_cast<QComboBox *>(probe::controlOf(probe::item(&frame, u("自衛消防編組訓練/年度"))));
    auto *term = qobject_cast<QComboBox *>(probe::controlOf(probe::item(&frame, u("自衛消防編組訓練/期別"))));
    ASSERT_TRUE(year && term);
    EXPECT_EQ(year->currentText(), u("2019"));
    EXPECT_EQ(term->currentText(), u("全年"));
    EXPECT_FALSE(frame.HasPendingChanges()) << "showing a stored value is no change";
    probe::type(lineAt(&frame, u("自衛消防編組訓練/防火管理人")), u("林志強"));
    probe::trigger(&frame, u("暫存"));
    EXPECT_EQ(value("SELECT TYEAR || ' ' || TSEQ || ' ' || FIREMAN FROM CGMFIRE2 WHERE CGMID = '" + key.toStdString()
                    + "'"),
              "2019 全年 林志強");
}

// Declining the support question unticks the box; a training row the tick alone made goes with
// it, and the case has nothing to save.
TEST_F(CgmWindowTest, DecliningTheSupportQuestionLeavesNoRowTheTickAloneMade)
{
    const QString key = addCase(54, 32);
    TCGMFrame &frame = openCase(key);
    ASSERT_TRUE(frame.cdCGMFire2->IsEmpty());
    {
        probe::DialogScript script;
        script.answer(false);
        probe::tick(frame.edCars, true);
    }
    EXPECT_FALSE(frame.edCars->isChecked());
    EXPECT_TRUE(frame.cdCGMFire2->IsEmpty());
    EXPECT_FALSE(frame.HasPendingChanges());

    // A row the user began keeps what was typed; only the box is taken back.
    probe::type(lineAt(&frame, u("自衛消防編組訓練/防火管理人")), u("林志強"));
    {
        probe::DialogScript script;
        script.answer(false);
        probe::tick(frame.edCars, true);
    }
    EXPECT_FALSE(frame.edCars->isChecked());
    EXPECT_FALSE(frame.cdCGMFire2->IsEmpty());
    EXPECT_EQ(frame.cdCGMFire2->FIREMAN->asString(), u("林志強"));
    EXPECT_EQ(frame.cdCGMFire2->MANSUP->asInteger(), 0);
}
