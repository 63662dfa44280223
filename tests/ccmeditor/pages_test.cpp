// The form pages of a declaration in the editor: filled in their dialog and stored at once when
// they changed, or looked at.
#include "ccmeditorfixture.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>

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

TEST_F(PagesTest, ANoteIsStoredWithTheDialogsOkAndWaitsAfterItsCancel)
{
    TCCMFrame &f = openFrame(kEditingCase);
    ApplyCounter &applies = countApplies(f);
    const std::string key = pageKey("01");
    inPageDialog<TCCMPageEditDialog>(f, key, "消防設備檢查表/編輯", [&](TCCMPageEditDialog &d) {
        probe::type(probe::fieldEditor(&d, u("CCMPAGENOTE")), u("B1-停車場"));
        probe::trigger(&d, u("取消"));
    });
    EXPECT_EQ(applies.applies, 0);
    EXPECT_TRUE(f.CheckCanApply()) << "the note stays for the upload";
    EXPECT_EQ(pageValue(key, "CCMPAGENOTE"), "1F-賣場");

    inPageDialog<TCCMPageEditDialog>(f, key, "消防設備檢查表/編輯", [&](TCCMPageEditDialog &d) {
        // Erased as a user does it; confirming stores what the editor holds.
        QWidget *note = probe::fieldEditor(&d, u("CCMPAGENOTE"));
        note->setFocus();
        probe::key(note, Qt::Key_A, Qt::ControlModifier);
        probe::key(note, Qt::Key_Delete);
        probe::trigger(&d, u("確認"));
    });
    EXPECT_EQ(applies.applies, 1);
    EXPECT_EQ(pageValue(key, "CCMPAGENOTE"), "<null>") << "an emptied note is stored as null";
    EXPECT_FALSE(f.CheckCanApply());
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
