// The form pages of a declaration in the editor: filled in their dialog and stored at once when
// they changed, or looked at.
#include "ccmeditorfixture.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "declarations/data/ccmrm.h"
#include "declarations/ebookui/ebookedtcontroler.h"
#include "declarations/ebookui/ebookviecontroler.h"
#include "declarations/editor/ccmdialogs.h"
#include "declarations/pageselect/pageselectdialog.h"
#include "library/files.h"
#include "tests/support/probe.h"

using namespace ccmeditor;

namespace {

const std::string kExtinguisherPage = "{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7F02}"; // form 40 of the editing case

std::string pageKey(const std::string &suffix)
{
    return kEditingCase.toStdString().substr(0, 35) + suffix + "}";
}

} // namespace

class PagesTest : public CcmEditorTest
{
protected:
    // Opens the page dialog of the page keyed `key` and runs `step` in it.
    template <class Dialog>
    void inPageDialog(TCCMFrame &f, const std::string &key, const char *button, std::function<void(Dialog &)> step)
    {
        ASSERT_TRUE(f.cdCCMPage->Locate(u("CCMPAGEGUID"), QString::fromStdString(key)));
        inDialog<Dialog>(&f, button, step);
    }
    std::string pageValue(const std::string &key, const char *column)
    {
        return value(std::string("SELECT ") + column + " FROM ccm_page WHERE CCMPAGEGUID = '" + key + "'");
    }
};

TEST_F(PagesTest, APageConfirmedUnchangedSendsNothing)
{
    sql("UPDATE ccm_page SET CCMDATA = NULL WHERE CCMPAGEGUID = '" + pageKey("03") + "'");
    TCCMFrame &f = openFrame(kEditingCase);
    ApplyCounter &applies = countApplies(f);
    for (const char *suffix : {"01", "02", "03"}) {
        inPageDialog<TCCMPageEditDialog>(f, pageKey(suffix), "消防設備檢查表/編輯", [&](TCCMPageEditDialog &d) {
            EXPECT_TRUE(d.HasPage());
            EXPECT_EQ(d.windowTitle(), f.cdCCMPage->CCMPAGENAME->asString());
            EXPECT_EQ(d.width(), 720);
            probe::trigger(&d, u("確認"));
        });
    }
    EXPECT_EQ(applies.applies, 0);
    EXPECT_FALSE(f.CheckCanApply());
    EXPECT_EQ(pageValue(pageKey("03"), "CCMDATA"), "<null>");
}

TEST_F(PagesTest, AChangedValueIsStoredAtOnceSortedAndCancelWritesNothing)
{
    TCCMFrame &f = openFrame(kEditingCase);
    ApplyCounter &applies = countApplies(f);
    const std::string key = pageKey("02"); // form 40: "1=ABC乾粉", "2=1F 賣場", "3=2026/12"
    inPageDialog<TCCMPageEditDialog>(f, key, "消防設備檢查表/編輯", [&](TCCMPageEditDialog &d) {
        auto *first = qobject_cast<QLineEdit *>(d.EBookControler->Control(1));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->text(), u("ABC乾粉"));
        probe::type(first, u("XYZ乾粉"));
        probe::type(qobject_cast<QLineEdit *>(d.EBookControler->Control(10)), u("3"));
        probe::trigger(&d, u("取消"));
    });
    EXPECT_EQ(applies.applies, 0);
    EXPECT_EQ(f.cdCCMPage->CCMDATA->asString(), u("1=ABC乾粉\r\n2=1F 賣場\r\n3=2026/12\r\n"));

    inPageDialog<TCCMPageEditDialog>(f, key, "消防設備檢查表/編輯", [&](TCCMPageEditDialog &d) {
        probe::type(qobject_cast<QLineEdit *>(d.EBookControler->Control(10)), u("3"));
        probe::type(qobject_cast<QLineEdit *>(d.EBookControler->Control(1)), QString());
        probe::trigger(&d, u("確認"));
    });
    EXPECT_EQ(applies.applies, 1);
    EXPECT_EQ(pageValue(key, "hex(CCMDATA)"),
              QByteArray("10=3\r\n2=1F 賣場\r\n3=2026/12\r\n").toHex().toUpper().toStdString());
    EXPECT_FALSE(f.CheckCanApply());
}

// After a page is stored the list stays on it, and so does the attachments' list on its row:
// the next "編輯", "複製" or "刪除" acts on the page the user was on.
TEST_F(PagesTest, AStoredPageKeepsEveryListWhereTheUserWas)
{
    TCCMFrame &f = openFrame(kEditingCase);
    ASSERT_GE(f.cdCCMAtts->RecordCount(), 2);
    f.cdCCMAtts->Last();
    const std::string attachment = f.cdCCMAtts->FieldByName(u("CCMATTSID")).asString().toStdString();
    const std::string key = pageKey("02");
    inPageDialog<TCCMPageEditDialog>(f, key, "消防設備檢查表/編輯", [&](TCCMPageEditDialog &d) {
        probe::type(qobject_cast<QLineEdit *>(d.EBookControler->Control(10)), u("3"));
        probe::trigger(&d, u("確認"));
    });
    ASSERT_NE(pageValue(key, "CCMDATA").find("10=3"), std::string::npos);
    EXPECT_EQ(f.cdCCMPage->FieldByName(u("CCMPAGEGUID")).asString().toStdString(), key);
    EXPECT_EQ(f.cdCCMAtts->FieldByName(u("CCMATTSID")).asString().toStdString(), attachment);
}

// "取消" takes back all the dialog did, the note typed there too: the next stored page does not
// carry it. Confirmed, the note is stored with the page; emptied, it is stored as null.
TEST_F(PagesTest, ANoteIsStoredWithTheDialogsOkAndGoesWithItsCancel)
{
    TCCMFrame &f = openFrame(kEditingCase);
    ApplyCounter &applies = countApplies(f);
    const std::string key = pageKey("02");
    inPageDialog<TCCMPageEditDialog>(f, key, "消防設備檢查表/編輯", [&](TCCMPageEditDialog &d) {
        probe::type(probe::fieldEditor(&d, u("CCMPAGENOTE")), u("B1-停車場"));
        probe::trigger(&d, u("取消"));
    });
    EXPECT_EQ(applies.applies, 0);
    EXPECT_FALSE(f.CheckCanApply()) << "nothing of the cancelled dialog waits";
    EXPECT_EQ(f.cdCCMPage->CCMPAGENOTE->asString(), u("1F-賣場"));

    // The next page stored goes without the cancelled note.
    inPageDialog<TCCMPageEditDialog>(f, key, "消防設備檢查表/編輯", [&](TCCMPageEditDialog &d) {
        EXPECT_EQ(qobject_cast<QLineEdit *>(probe::fieldEditor(&d, u("CCMPAGENOTE")))->text(), u("1F-賣場"));
        probe::type(qobject_cast<QLineEdit *>(d.EBookControler->Control(10)), u("5"));
        probe::trigger(&d, u("確認"));
    });
    EXPECT_EQ(applies.applies, 1);
    EXPECT_EQ(pageValue(key, "CCMPAGENOTE"), "1F-賣場");
    EXPECT_NE(pageValue(key, "CCMDATA").find("10=5"), std::string::npos);

    inPageDialog<TCCMPageEditDialog>(f, key, "消防設備檢查表/編輯", [&](TCCMPageEditDialog &d) {
        // Erased as a user does it; confirming stores what the editor holds.
        QWidget *note = probe::fieldEditor(&d, u("CCMPAGENOTE"));
        note->setFocus();
        probe::key(note, Qt::Key_A, Qt::ControlModifier);
        probe::key(note, Qt::Key_Delete);
        probe::trigger(&d, u("確認"));
    });
    EXPECT_EQ(applies.applies, 2);
    EXPECT_EQ(pageValue(key, "CCMPAGENOTE"), "<null>") << "an emptied note is stored as null";
    EXPECT_FALSE(f.CheckCanApply());
}

// Each "確認" sends the page once. Refused, the dialog stays with what the user typed and the
// refusal shown once; the next "確認" stores it. Refused again and again, "取消" takes the page
// back to what it was before the dialog, and nothing waits to be sent.
TEST_F(PagesTest, EachConfirmSendsThePageOnceAndARefusalKeepsTheDialog)
{
    TCCMFrame &f = openFrame(kEditingCase);
    ApplyCounter &applies = countApplies(f);
    const std::string key = pageKey("02"); // form 40: "1=ABC乾粉", "2=1F 賣場", "3=2026/12"
    const std::string note = pageValue(key, "CCMPAGENOTE");
    inPageDialog<TCCMPageEditDialog>(f, key, "消防設備檢查表/編輯", [&](TCCMPageEditDialog &d) {
        auto *count = qobject_cast<QLineEdit *>(d.EBookControler->Control(10));
        probe::type(count, u("3"));
        probe::type(probe::fieldEditor(&d, u("CCMPAGENOTE")), u("2F-倉庫"));
        department().refuseNextApply("pCCM");
        probe::trigger(&d, u("確認"));
        EXPECT_EQ(applies.applies, 1);
        EXPECT_EQ(refusals.size(), 1);
        ASSERT_TRUE(d.isVisible()) << "a refused page keeps its dialog";
        EXPECT_EQ(count->text(), u("3"));
        EXPECT_EQ(qobject_cast<QLineEdit *>(probe::fieldEditor(&d, u("CCMPAGENOTE")))->text(), u("2F-倉庫"));
        EXPECT_EQ(pageValue(key, "CCMPAGENOTE"), note) << "nothing stored";
        probe::trigger(&d, u("確認"));
    });
    EXPECT_EQ(applies.applies, 2);
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(pageValue(key, "hex(CCMDATA)"),
              QByteArray("1=ABC乾粉\r\n10=3\r\n2=1F 賣場\r\n3=2026/12\r\n").toHex().toUpper().toStdString());
    EXPECT_EQ(pageValue(key, "CCMPAGENOTE"), "2F-倉庫");
    EXPECT_FALSE(f.CheckCanApply());

    inPageDialog<TCCMPageEditDialog>(f, key, "消防設備檢查表/編輯", [&](TCCMPageEditDialog &d) {
        probe::type(qobject_cast<QLineEdit *>(d.EBookControler->Control(10)), u("4"));
        probe::type(probe::fieldEditor(&d, u("CCMPAGENOTE")), u("3F-機房"));
        for (int i = 0; i < 2; ++i) {
            department().refuseNextApply("pCCM");
            probe::trigger(&d, u("確認"));
            ASSERT_TRUE(d.isVisible());
        }
        EXPECT_EQ(applies.applies, 4);
        EXPECT_EQ(refusals.size(), 3);
        probe::trigger(&d, u("取消"));
    });
    EXPECT_EQ(applies.applies, 4);
    EXPECT_EQ(refusals.size(), 3);
    EXPECT_EQ(pageValue(key, "CCMPAGENOTE"), "2F-倉庫");
    EXPECT_NE(pageValue(key, "CCMDATA").find("10=3"), std::string::npos);
    EXPECT_EQ(f.cdCCMPage->CCMDATA->asString(), u("1=ABC乾粉\r\n10=3\r\n2=1F 賣場\r\n3=2026/12\r\n"));
    EXPECT_EQ(f.cdCCMPage->CCMPAGENOTE->asString(), u("2F-倉庫"));
    EXPECT_FALSE(f.CheckCanApply()) << "the dialog's refused change does not wait for the upload";
}

// The login is lost as the page is confirmed. The new login cancelled, the dialog stays with
// what the user typed and the user reads only that the server logged out; logged in again, the
// next "確認" stores the page.
TEST_F(PagesTest, ALostLoginKeepsThePageDialogUntilTheNewLogin)
{
    TCCMFrame &f = openFrame(kEditingCase);
    const std::string key = pageKey("02");
    const std::string stored = pageValue(key, "CCMDATA");
    inPageDialog<TCCMPageEditDialog>(f, key, "消防設備檢查表/編輯", [&](TCCMPageEditDialog &d) {
        auto *count = qobject_cast<QLineEdit *>(d.EBookControler->Control(10));
        probe::type(count, u("7"));
        server.dropSessions();
        steps.login = [](TMainForm &, int) { return false; };
        {
            probe::DialogScript script;
            script.allowMessages();
            probe::trigger(&d, u("確認"));
            EXPECT_EQ(script.messages(), QStringList{u("伺服器已登出,請重新登入")});
        }
        ASSERT_TRUE(d.isVisible());
        EXPECT_EQ(count->text(), u("7"));
        EXPECT_EQ(pageValue(key, "CCMDATA"), stored);

        steps.login = nullptr;
        {
            probe::DialogScript script;
            script.allowMessages();
            probe::trigger(&d, u("確認"));
            EXPECT_EQ(script.messages(), QStringList{u("伺服器已登出,請重新登入")});
        }
        if (d.isVisible()) {
            ADD_FAILURE() << "the dialog stayed open after the new login";
            probe::trigger(&d, u("取消"));
        }
    });
    EXPECT_TRUE(refusals.isEmpty());
    EXPECT_NE(pageValue(key, "CCMDATA").find("10=7"), std::string::npos);
    EXPECT_FALSE(f.CheckCanApply());
}

// A memo whose stored lines end with an empty one keeps it when the user edits the memo.
TEST_F(PagesTest, AMemoKeepsItsFinalEmptyLine)
{
    const std::string key = "{00000000-0000-0000-0000-000000000061}";
    sql("INSERT INTO ccm_page (CCMID, CCMCODEID, CCMDATA, CCMPAGEGUID) VALUES ('" + kEditingCase.toStdString()
        + "', 61, '37=a,\r\n', '" + key + "')");
    TCCMFrame &f = openFrame(kEditingCase);
    inPageDialog<TCCMPageEditDialog>(f, key, "消防設備檢查表/編輯", [&](TCCMPageEditDialog &d) {
        auto *memo = qobject_cast<QPlainTextEdit *>(d.EBookControler->Control(37));
        ASSERT_TRUE(memo);
        memo->setFocus();
        memo->moveCursor(QTextCursor::Start);
        QTest::keyClicks(memo, QStringLiteral("x"));
        probe::trigger(&d, u("確認"));
    });
    EXPECT_EQ(pageValue(key, "CCMDATA"), "37=xa,\r\n");
}

TEST_F(PagesTest, AFormWithoutAPageShowsNothingAndWritesNothing)
{
    const std::string key = "{00000000-0000-0000-0000-000000000099}";
    sql("INSERT INTO ccm_page (CCMID, CCMCODEID, CCMDATA, CCMPAGEGUID) VALUES ('" + kEditingCase.toStdString()
        + "', 62, '2=b\r\n1=a\r\n', '" + key + "')");
    TCCMFrame &f = openFrame(kEditingCase);
    ApplyCounter &applies = countApplies(f);
    inPageDialog<TCCMPageEditDialog>(f, key, "消防設備檢查表/編輯", [&](TCCMPageEditDialog &d) {
        EXPECT_FALSE(d.HasPage());
        EXPECT_EQ(d.EBookControler->Control(1), nullptr);
        probe::trigger(&d, u("確認"));
    });
    EXPECT_EQ(applies.applies, 0);
    EXPECT_EQ(pageValue(key, "CCMDATA"), "2=b\r\n1=a\r\n") << "not even sorted";
}

TEST_F(PagesTest, AFiledCasesPageIsShownReadOnly)
{
    TCCMFrame &f = openFrame(kAcceptedCase);
    ApplyCounter &applies = countApplies(f);
    const std::string key = kAcceptedCase.toStdString().substr(0, 35) + "02}";
    inPageDialog<TCCMPageViewDialog>(f, key, "消防設備檢查表/查詢", [&](TCCMPageViewDialog &d) {
        auto *shown = qobject_cast<QLabel *>(d.EBookControler->Control(1));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->text(), u("ABC乾粉"));
        EXPECT_THROW(probe::fieldEditor(&d, u("CCMPAGENOTE")), probe::Error) << "no note to edit";
        probe::trigger(&d, u("確認"));
    });
    EXPECT_EQ(applies.applies, 0);
}

TEST_F(PagesTest, EachChosenFormBecomesAPageStoredAtOnce)
{
    const QString id = NewGuidString();
    TCCMFrame &f = openFrame(id);
    ApplyCounter &applies = countApplies(f);
    probe::type(probe::fieldEditor(&f, u("USERMAN")), u("林先生"));
    auto guard = probe::whenModal([&](QDialog *shown) {
        auto *d = dynamic_cast<TCCMPageSelectDialog *>(shown);
        ASSERT_TRUE(d);
        for (int form : {61, 40, 61}) {
            ASSERT_TRUE(d->cdCCMCode->Locate(u("CCMCODEID"), form));
            probe::trigger(shown, u("加入>>"));
        }
        probe::trigger(shown, u("確認"));
    });
    probe::trigger(&f, u("消防設備檢查表/新增"));
    EXPECT_EQ(applies.applies, 3);
    EXPECT_EQ(f.cdCCMPage->RecordCount(), 3);
    // The first apply took the new case with it, and what was typed in the editor.
    EXPECT_EQ(caseValue(id, "USERMAN"), "林先生");
    EXPECT_EQ(value("SELECT group_concat(CCMCODEID || ':' || ifnull(CCMDATA, '-') || ':' || length(CCMPAGEGUID), ',') "
                    "FROM (SELECT * FROM ccm_page WHERE CCMID = '"
                    + id.toStdString() + "' ORDER BY rowid)"),
              "61:-:38,40:-:38,61:-:38");
    EXPECT_FALSE(f.CheckCanApply());

    // A cancelled choice adds nothing.
    auto cancel = probe::whenModal([](QDialog *shown) { probe::trigger(shown, u("取消")); });
    probe::trigger(&f, u("消防設備檢查表/新增"));
    EXPECT_EQ(applies.applies, 3);
    EXPECT_EQ(f.cdCCMPage->RecordCount(), 3);
}

// The server refuses the first chosen page: the refusal is shown once, nothing more is sent, and
// every chosen page waits in the editor for "上  傳", which stores them all.
TEST_F(PagesTest, ARefusedNewPageStopsTheStoresAndLosesNoChosenPage)
{
    TCCMFrame &f = openFrame(kEditingCase);
    const int before = f.cdCCMPage->RecordCount();
    const std::string stored = "SELECT COUNT(*) FROM ccm_page WHERE CCMID = '" + kEditingCase.toStdString() + "'";
    const std::string count = value(stored);
    ApplyCounter &applies = countApplies(f);
    department().refuseNextApply("pCCM");
    auto guard = probe::whenModal([&](QDialog *shown) {
        auto *d = dynamic_cast<TCCMPageSelectDialog *>(shown);
        ASSERT_TRUE(d);
        for (int form : {61, 40}) {
            ASSERT_TRUE(d->cdCCMCode->Locate(u("CCMCODEID"), form));
            probe::trigger(shown, u("加入>>"));
        }
        probe::trigger(shown, u("確認"));
    });
    probe::trigger(&f, u("消防設備檢查表/新增"));
    EXPECT_EQ(applies.applies, 1);
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(value(stored), count) << "nothing stored after the refusal";
    EXPECT_EQ(f.cdCCMPage->RecordCount(), before + 2);
    ASSERT_TRUE(f.CheckCanApply());

    ASSERT_TRUE(f.ApplyCase());
    EXPECT_EQ(std::stoi(value(stored)), std::stoi(count) + 2);
    EXPECT_EQ(refusals.size(), 1);
}
