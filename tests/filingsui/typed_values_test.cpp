// Nothing a user typed into a filing case is lost, cut or replaced without a word: a text its
// field refused stays in its editor and stops every store, submission and close until the user
// changes it; a text typed back to the stored value is no change.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <string>
#include <vector>

#include "library/ui/editors/evdbeditors.h"
#include "library/ui/evpagecontrol.h"
#include "modulewindowfixture.h"
#include "tests/support/utf8.h"

using filingui::AllModules;
using filingui::ByCode;
using filingui::FirePrevention;
using filingui::HazardModules;

namespace {

template <class M>
class TypedValues : public filingui::ModuleWindowTest<M>
{
protected:
    QLineEdit *lineOf(QWidget *frame, const char *suffix)
    {
        const QString field = QString::fromLatin1(M::code) + QString::fromLatin1(suffix);
        auto *line = qobject_cast<QLineEdit *>(probe::fieldEditor(frame, field));
        if (!line)
            throw probe::Error(field + QStringLiteral(" has no line editor"));
        return line;
    }
    std::string column(const char *suffix) const { return std::string(M::code) + suffix; }
};
TYPED_TEST_SUITE(TypedValues, AllModules, ByCode);

} // namespace

// A name too long for its field, typed and left: every store and submit button of the editor
// says so again and stores nothing, not even the other change; the text stays in its editor
// and the tab stays open with the case as it was.
TYPED_TEST(TypedValues, ARefusedTextLeftInItsEditorStopsEveryStore)
{
    const QString key = this->addCase(80, 1);
    auto &frame = this->openCase(key);
    QLineEdit *name = this->lineOf(&frame, "NAME");
    const QString tooLong(31, QChar(0x5927)); // 31 x 大: 62 bytes against 60
    const QString refusal = u("「場所名稱」最多 60 個位元組（中文字每字佔 2 個），輸入的內容過長，未存入");
    {
        probe::DialogScript script;
        script.acknowledge();
        probe::type(name, tooLong);
        EXPECT_EQ(script.messages(), QStringList{refusal});
    }
    probe::type(this->lineOf(&frame, "ADDR"), u("霽嶺市中正路一號"));
    name->clearFocus();
    probe::settle();
    for (const QString &button : TypeParam::storeButtons()) {
        SCOPED_TRACE(button.toStdString());
        probe::DialogScript script;
        script.acknowledge();
        probe::trigger(&frame, button);
        EXPECT_EQ(script.messages(), QStringList{refusal});
        EXPECT_EQ(name->text(), tooLong) << "the refused text stays where it was typed";
        EXPECT_EQ(this->window().FrameOf(key), &frame) << "the tab stays open";
        EXPECT_EQ(this->caseValue(key, this->column("NAME").c_str()), "測試場所");
        EXPECT_EQ(this->caseValue(key, ("IFNULL(" + this->column("ADDR") + ", '')").c_str()), "");
        EXPECT_EQ(this->caseValue(key, this->column("STATUS").c_str()), "編輯中");
    }
    // Corrected, the case is stored with both changes.
    probe::type(name, u("湖畔倉庫"));
    probe::trigger(&frame, TypeParam::storeButtons().front());
    EXPECT_EQ(this->caseValue(key, this->column("NAME").c_str()), "湖畔倉庫");
    EXPECT_EQ(this->caseValue(key, this->column("ADDR").c_str()), "霽嶺市中正路一號");
}

namespace {

class FirePreventionTyping : public filingui::ModuleWindowTest<FirePrevention>
{
protected:
    // A case with the appointment and the plan requested, its manager trained by `office`.
    QString managedCase(int n, const char *office)
    {
        const QString key = addCase(n, 1 | 2);
        sql("UPDATE CGM SET FDATE = '2024-01-15 00:00:00' WHERE CGMID = '" + key.toStdString() + "'");
        sql("INSERT INTO CGMMAN (CGMID, UNAME, TOFFICE) VALUES ('" + key.toStdString() + "', '王大明', '" + office
            + "')");
        return key;
    }
};

} // namespace

// A date that does not read, left in its editor: each "暫    存" and "送出申請" says so and keeps
// the text; the stored date and status stay and the tab stays open.
TEST_F(FirePreventionTyping, ADateThatDoesNotReadStaysThroughEveryStore)
{
    const QString key = managedCase(81, "霽嶺市消防安全協會");
    TCGMFrame &frame = openCase(key);
    auto *date = qobject_cast<QLineEdit *>(probe::controlOf(probe::item(&frame, u("消防防護計畫/製定日期"))));
    ASSERT_TRUE(date);
    const QString refusal = u("欄位格式不符：「製定日期」");
    {
        probe::DialogScript script;
        script.acknowledge();
        probe::type(date, u("2024/02/30"));
        EXPECT_EQ(script.messages(), QStringList{refusal});
    }
    date->clearFocus();
    probe::settle();
    for (const QString &button : {u("暫    存"), u("暫    存"), u("送出申請")}) {
        SCOPED_TRACE(button.toStdString());
        probe::DialogScript script;
        script.acknowledge();
        probe::trigger(&frame, button);
        EXPECT_EQ(script.messages(), QStringList{refusal});
        EXPECT_EQ(date->text(), u("2024/02/30"));
        EXPECT_EQ(window().FrameOf(key), &frame);
        EXPECT_EQ(caseValue(key, "substr(FDATE, 1, 10)"), "2024-01-15");
        EXPECT_EQ(caseValue(key, "CGMSTATUS"), "編輯中");
    }
}

// The free-text combo "講習機構" keeps the editors' contract: a text too long is refused with the
// size message and stays through "暫    存"; a text typed back to the stored one is no change.
TEST_F(FirePreventionTyping, AFreeTextComboKeepsARefusedTextAndTakesATypedBackOneAsNoChange)
{
    const QString key = managedCase(82, "霽嶺市消防安全協會");
    TCGMFrame &frame = openCase(key);
    auto *office = qobject_cast<QComboBox *>(probe::controlOf(probe::item(&frame, u("防火管理人/講習機構"))));
    ASSERT_TRUE(office && office->lineEdit());

    // Typed back: "x" and Backspace, Enter.
    office->setFocus();
    office->lineEdit()->end(false);
    QTest::keyClicks(office->lineEdit(), QStringLiteral("x"));
    QTest::keyClick(office->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(office, Qt::Key_Return);
    probe::settle();
    EXPECT_EQ(office->currentText(), u("霽嶺市消防安全協會"));
    EXPECT_FALSE(frame.HasPendingChanges());

    const QString tooLong(26, QChar(0x5927)); // 26 x 大: 52 bytes against 50
    const QString refusal = u("「講習機構」最多 50 個位元組（中文字每字佔 2 個），輸入的內容過長，未存入");
    {
        probe::DialogScript script;
        script.acknowledge();
        probe::type(office->lineEdit(), tooLong);
        static_cast<TevDBComboBox *>(office)->PostEditValue();
        probe::settle();
        EXPECT_EQ(script.messages(), QStringList{refusal});
    }
    office->clearFocus();
    probe::settle();
    EXPECT_EQ(office->currentText(), tooLong);
    {
        probe::DialogScript script;
        script.acknowledge();
        probe::type(probe::fieldEditor(&frame, QStringLiteral("CGMADDR")), u("霽嶺市中正路二號"));
        probe::trigger(&frame, u("暫    存"));
        EXPECT_EQ(script.messages(), QStringList{refusal});
    }
    EXPECT_EQ(office->currentText(), tooLong);
    EXPECT_EQ(value("SELECT TOFFICE FROM CGMMAN WHERE CGMID = '" + key.toStdString() + "'"), "霽嶺市消防安全協會");
    EXPECT_EQ(caseValue(key, "IFNULL(CGMADDR, '')"), "");
}

// The server lost the session and the user cancels the new login: closing the window stores
// nothing, says so in Chinese, and keeps the window with the change in its tab. Once logged in
// again, closing stores the change.
TYPED_TEST(TypedValues, AStoreThatFailsOnALostLoginKeepsTheWindowAndItsChange)
{
    const QString key = this->addCase(83, 1);
    auto &frame = this->openCase(key);
    QLineEdit *name = this->lineOf(&frame, "NAME");
    probe::type(name, u("湖畔倉庫"));
    QPointer<typename TypeParam::Query> w = TypeParam::window();
    const auto loginAsBefore = this->steps.login;
    this->steps.login = [](TMainForm &, int) { return false; };
    this->server.dropSessions();
    {
        probe::DialogScript script;
        script.acknowledge().acknowledge();
        w->close();
        probe::settle();
        EXPECT_EQ(script.messages(),
                  (QStringList{u("伺服器已登出,請重新登入"),
                               u("下列案件的資料未能上傳：\n湖畔倉庫：使用者未登入\n"
                                 "視窗保留未關閉，請修正或關閉該案件頁籤後再關閉視窗")}));
    }
    ASSERT_FALSE(w.isNull()) << "the window stays open";
    EXPECT_EQ(w->FrameOf(key), &frame);
    EXPECT_EQ(w->pcPage->currentWidget(), w->pcPage->widget(w->TabOf(key)));
    EXPECT_EQ(name->text(), u("湖畔倉庫"));
    EXPECT_TRUE(frame.HasPendingChanges());
    EXPECT_EQ(this->caseValue(key, this->column("NAME").c_str()), "測試場所");

    this->steps.login = loginAsBefore;
    {
        probe::DialogScript script;
        script.acknowledge();
        w->close();
        probe::settle();
        EXPECT_EQ(script.messages(), QStringList{u("伺服器已登出,請重新登入")});
    }
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(this->caseValue(key, this->column("NAME").c_str()), "湖畔倉庫");
}

// A close refused for a text its field refused leaves the window working: going back to the
// list reads it again.
TYPED_TEST(TypedValues, ARefusedCloseLeavesTheListReadingOnItsTab)
{
    const QString key = this->addCase(84, 1);
    auto &frame = this->openCase(key);
    QLineEdit *name = this->lineOf(&frame, "NAME");
    {
        probe::DialogScript script;
        script.acknowledge().acknowledge();
        probe::type(name, QString(31, QChar(0x5927)));
        name->clearFocus();
        auto &w = this->window();
        w.close();
        probe::settle();
        EXPECT_EQ(script.messages().size(), 2);
    }
    auto &w = this->window();
    ASSERT_TRUE(w.isVisible());
    const QString added = this->addCase(85, 1, "編輯中", "新加入的場所");
    w.pcPage->setCurrentIndex(0);
    probe::settle();
    EXPECT_TRUE(this->listedKeys().contains(added)) << "the list was read again on its tab";
    EXPECT_EQ(name->text(), QString(31, QChar(0x5927)));
}

namespace {

template <class M>
class HazardFiling : public filingui::ModuleWindowTest<M>
{
protected:
    // Demo case 1 ("編輯中") with what its check asks for: the attachment the module's traits
    // name, if any.
    QString completeCase()
    {
        const auto &a = M::completing;
        if (a.kind) {
            const std::string code = M::code;
            this->sql("INSERT INTO " + code + "ATTS (" + code + "ATTSGUID, " + code + "ID, " + code + "ATTSKIND, "
                      + code + "ATTSNAME) VALUES ('" + this->id(190) + "', '" + this->id(1) + "', '" + a.kind + "', '"
                      + a.name + "')");
            this->sql("INSERT INTO " + code + "FILES (" + code + "ATTSGUID, " + code + "FILE, CDCUSERID) VALUES ('"
                      + this->id(190) + "', x'" + a.bytes + "', '" + filingui::kDemoUser + "')");
        }
        return this->demoId(1);
    }
};
TYPED_TEST_SUITE(HazardFiling, HazardModules, ByCode);

} // namespace

// "案件申請" on the list while the case's tab holds a change files nothing and names the case;
// once stored, the case is filed and its open tab shows it as filed, with nothing to change.
TYPED_TEST(HazardFiling, ACaseWhoseTabHoldsChangesIsNotFiledBehindIt)
{
    const QString key = this->completeCase();
    auto &w = this->window();
    auto &frame = this->openCase(key);
    const std::string column = std::string(TypeParam::code) + "STATUS";
    const auto name = [&] { return probe::fieldEditor(&frame, QString::fromLatin1(TypeParam::code) + "NAME"); };
    probe::type(name(), u("湖畔化學倉庫"));
    w.pcPage->setCurrentIndex(0);
    probe::settle();
    this->select(key);
    EXPECT_EQ(filingui::submitCurrentCase(&w, false),
              QStringList{u("案件「湖畔化學倉庫」開啟中且資料未儲存...請先儲存或關閉頁籤後再申請")});
    EXPECT_EQ(this->caseValue(key, column.c_str()), "編輯中");
    EXPECT_EQ(w.pcPage->currentIndex(), w.TabOf(key)) << "the tab holding the change comes forward";
    EXPECT_TRUE(frame.HasPendingChanges());

    probe::trigger(&frame, u("儲  存"));
    ASSERT_FALSE(frame.HasPendingChanges());
    w.pcPage->setCurrentIndex(0);
    probe::settle();
    this->select(key);
    EXPECT_EQ(filingui::submitCurrentCase(&w), QStringList{u("確認正式申請本案件")});
    ASSERT_EQ(this->caseValue(key, column.c_str()), "申請中");
    TFilingFrame *shown = w.FrameOf(key);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->CanModify) << "the open tab was read again";
    EXPECT_FALSE(filingui::hasButton(shown, u("儲  存")));
    EXPECT_EQ(this->caseValue(key, (std::string(TypeParam::code) + "NAME").c_str()), "湖畔化學倉庫");
    // The window closes without a word: the tab holds nothing to store.
    QPointer<typename TypeParam::Query> closing = TypeParam::window();
    {
        probe::DialogScript script;
        closing->close();
        probe::settle();
    }
    EXPECT_TRUE(closing.isNull());
}

// A date that does not read in the list's filter is refused aloud, by leaving the edit and by
// "讀取資料", and stays for the user to correct; the period read stays what it was.
TYPED_TEST(TypedValues, AFilterDateThatDoesNotReadIsRefusedAloudAndKept)
{
    auto &w = this->window();
    const QString refusal = u("欄位格式不符：「%1」").arg(TypeParam::period);
    const QDate before = w.edBDate->Date();
    {
        probe::DialogScript script;
        script.acknowledge().acknowledge();
        probe::type(w.edBDate, QStringLiteral("2024/02/30"));
        w.edBDate->clearFocus();
        probe::settle();
        probe::trigger(&w, u("讀取資料"));
        EXPECT_EQ(script.messages(), (QStringList{refusal, refusal}));
    }
    EXPECT_EQ(w.edBDate->text(), QStringLiteral("2024/02/30"));
    EXPECT_EQ(w.edBDate->Date(), before);
    // Corrected, the list is read with it.
    probe::type(w.edBDate, QStringLiteral("2024/02/29"));
    probe::trigger(&w, u("讀取資料"));
    EXPECT_EQ(w.edBDate->Date(), QDate(2024, 2, 29));
}
