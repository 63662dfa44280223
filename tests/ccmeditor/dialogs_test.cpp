// The manager and premises dialogs of the editor, with their address tools.
#include "ccmeditorfixture.h"

#include <QDialog>

#include "declarations/address/addrdialog.h"
#include "declarations/data/ccmrm.h"
#include "declarations/editor/ccmdialogs.h"
#include "library/ui/editors/evdbeditors.h"
#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/evlayoutitem.h"
#include "tests/support/probe.h"

using namespace ccmeditor;

namespace {

// Erases an editor's text as a user does.
void erase(QWidget *editor)
{
    // Select-all followed by Delete clears the text through key events, so the editor's change
    // handling runs as it does for a user.
    editor->setFocus();
    probe::key(editor, Qt::Key_A, Qt::ControlModifier);
    probe::key(editor, Qt::Key_Delete);
}

} // namespace

class DialogsTest : public CcmEditorTest
{
protected:
    bool finishEnabled(TAskConfirmDialog &d)
    {
        // The actions' enabled states are refreshed only on updateAll, so finishing is judged on
        // the current field values.
        TevAction::updateAll();
        return d.AcFinish->isEnabled();
    }
};

TEST_F(DialogsTest, TheManagersIdNumberMustPassTheCheckWhileItIsAnIdCardNumber)
{
    TCCMFrame &f = openFrame(kEditingCase);
    inDialog<TCCMEditManDialog>(&f, "管理權人/編輯", [&](TCCMEditManDialog &d) {
        // The dialog is 900 wide unless the screen is narrower; on an 800-wide screen it would be
        // 780 wide, 280 high either way.
        EXPECT_EQ(d.size(), QSize(std::min(900, evdialog::screenSize().width() - 20), 280)) << "fitted to the screen";
        QWidget *mid = probe::fieldEditor(&d, u("MID"));
        EXPECT_TRUE(finishEnabled(d)) << "the stored number passes";
        // This number differs from the stored one only in its last character and fails the check,
        // which disables finishing and sets the hint.
        probe::type(mid, u("A100131235"));
        EXPECT_FALSE(finishEnabled(d));
        EXPECT_EQ(d.HintMessage(), u("證號不正確"));
        erase(mid);
        EXPECT_FALSE(finishEnabled(d)) << "an empty number fails too";
        EXPECT_EQ(d.HintMessage(), u("證號不正確"));
        // A lower-case first letter passes, and it is stored exactly as typed, as the final
        // comparison shows.
        probe::type(mid, u("a110001234"));
        EXPECT_TRUE(finishEnabled(d));
        EXPECT_TRUE(d.HintMessage().isEmpty());

        auto *sex = qobject_cast<TevComboBox *>(probe::fieldEditor(&d, u("MSEX")));
        ASSERT_TRUE(sex);
        EXPECT_EQ(sex->count(), 2);
        // The sex list offers two entries and no clear key.
        EXPECT_EQ(sex->ClearKey(), 0);
        probe::choose(sex, u("女"));
        auto *mail = qobject_cast<QAbstractButton *>(probe::fieldEditor(&d, u("MISMAIL")));
        // Unticking the box stores "N" in MISMAIL.
        probe::tick(mail, false);
        probe::type(probe::fieldEditor(&d, u("MTEL")), u("02-27550000"));
        probe::trigger(&d, u("確認"));
    });
    // "確認" posts the dialog's edits into the case row, but they stay pending in the editor: the
    // database keeps the old MID until "上  傳".
    EXPECT_FALSE(f.cdCCM->PostCheck()) << "posted";
    EXPECT_TRUE(f.CheckCanApply());
    EXPECT_EQ(caseValue(kEditingCase, "MID"), "A100131234") << "nothing sent yet";
    probe::trigger(&f, u("上  傳"));
    EXPECT_EQ(caseValue(kEditingCase, "MID || '|' || MSEX || '|' || MISMAIL || '|' || MTEL"),
              "a110001234|女|N|02-27550000");
}

TEST_F(DialogsTest, AnotherKindOfIdIsNotChecked)
{
    // With another kind of id, neither an arbitrary value nor an empty one blocks finishing.
    sql("UPDATE ccm_case SET MCIDKIND = '居留證號', MID = 'X' WHERE CCMID = '" + kEditingCase.toStdString() + "'");
    TCCMFrame &f = openFrame(kEditingCase);
    inDialog<TCCMEditManDialog>(&f, "管理權人/編輯", [&](TCCMEditManDialog &d) {
        EXPECT_TRUE(finishEnabled(d));
        erase(probe::fieldEditor(&d, u("MID")));
        EXPECT_TRUE(finishEnabled(d));
        probe::trigger(&d, u("確認"));
    });
}

TEST_F(DialogsTest, CancellingDropsTheDialogsChangesOnly)
{
    TCCMFrame &f = openFrame(kEditingCase);
    // An edit made in the editor before the dialog opens, which the cancel must leave alone.
    probe::type(probe::fieldEditor(&f, u("USERMAN")), u("林小姐"));
    inDialog<TCCMEditManDialog>(&f, "管理權人/編輯", [&](TCCMEditManDialog &d) {
        probe::type(probe::fieldEditor(&d, u("MTEL")), u("02-27550000"));
        probe::trigger(&d, u("取消"));
    });
    // Cancelling puts MTEL back to its stored value but keeps the earlier USERMAN edit.
    EXPECT_EQ(f.cdCCM->MTEL->asString(), u("02-27551234"));
    EXPECT_EQ(f.cdCCM->USERMAN->asString(), u("林小姐"));
    const QString caption = tabCaption(f);
    inDialog<TCCMEditSBMDialog>(&f, "場所概要/編輯", [&](TCCMEditSBMDialog &d) {
        probe::type(probe::fieldEditor(&d, u("SBMNAME")), u("改名商行"));
        // The tab caption follows the premises name while the dialog is open, so cancelling has to
        // put it back.
        EXPECT_EQ(tabCaption(f), u("案件:改名商行"));
        probe::trigger(&d, u("取消"));
    });
    EXPECT_EQ(f.cdCCM->SBMNAME->asString(), u("霽光商行"));
    EXPECT_EQ(tabCaption(f), caption) << "the caption before the dialog";
    probe::trigger(&f, u("上  傳"));
    // Only the edit made before the dialogs reaches the server.
    EXPECT_EQ(caseValue(kEditingCase, "USERMAN || '|' || MTEL || '|' || SBMNAME"), "林小姐|02-27551234|霽光商行");
}

TEST_F(DialogsTest, ThePremisesAddressLiesInJilingAndTheManagersMayLieElsewhere)
{
    TCCMFrame &f = openFrame(kEditingCase);
    inDialog<TCCMEditSBMDialog>(&f, "場所概要/編輯", [&](TCCMEditSBMDialog &d) {
        EXPECT_EQ(d.size(), QSize(730, 310));
        inAddressTool(d, 0, [&](TAddrDialog &a) {
            // In the premises tool the county is fixed to 霽嶺市 and disabled; only the district and
            // the parts below it are chosen.
            EXPECT_FALSE(a.eA01->isEnabled());
            EXPECT_EQ(a.eA01->currentText(), u("霽嶺市"));
            pick(a.eA02, u("雲岫區"));
            pick(a.eA05, u("中華路二段"));
            probe::type(a.eA09, u("5"));
            probe::trigger(&a, u("確認"));
        });
        // Confirming the tool writes the composed address into the SBMADDR editor of the dialog
        // that opened it.
        EXPECT_EQ(qobject_cast<QLineEdit *>(probe::fieldEditor(&d, u("SBMADDR")))->text(),
                  u("霽嶺市雲岫區中華路二段5號"));
        probe::trigger(&d, u("確認"));
    });
    EXPECT_EQ(f.cdCCM->SBMADDR->asString(), u("霽嶺市雲岫區中華路二段5號"));

    inDialog<TCCMEditManDialog>(&f, "管理權人/編輯", [&](TCCMEditManDialog &d) {
        // The remembered county shows, and here it may change.
        inAddressTool(d, 1, [&](TAddrDialog &a) {
            // Tool 1 opens on the address remembered from the premises tool, and here its county
            // is enabled.
            EXPECT_TRUE(a.eA01->isEnabled());
            EXPECT_EQ(a.eA01->currentText(), u("霽嶺市"));
            EXPECT_EQ(a.eA02->currentText(), u("雲岫區"));
            pick(a.eA01, u("澄江縣"));
            pick(a.eA02, u("江口鎮"));
            pick(a.eA05, u("漁人街"));
            probe::type(a.eA09, u("7"));
            probe::trigger(&a, u("確認"));
        });
        // A cancelled tool leaves the address as it was.
        inAddressTool(d, 0, [&](TAddrDialog &a) {
            // The remembered address is shared by all tools, so tool 0 opens on 澄江縣, the county
            // just chosen in tool 1.
            EXPECT_EQ(a.eA01->currentText(), u("澄江縣"));
            probe::trigger(&a, u("取消"));
        });
        probe::trigger(&d, u("確認"));
    });
    // Tool 1 filled MHADDR, while the cancelled tool 0 left MCADDR at its stored value.
    EXPECT_EQ(f.cdCCM->MHADDR->asString(), u("澄江縣江口鎮漁人街7號"));
    EXPECT_EQ(f.cdCCM->MCADDR->asString(), u("霽嶺市雲岫區中華路一段12號5樓"));
}

TEST_F(DialogsTest, TheViewingDialogsOnlyConfirm)
{
    TCCMFrame &f = openFrame(kAcceptedCase);
    inDialog<TCCMViewManDialog>(&f, "管理權人/查詢", [&](TCCMViewManDialog &d) {
        EXPECT_EQ(d.size(), QSize(730, 250));
        EXPECT_EQ(probe::fitProblems(&d), QStringList());
        EXPECT_FALSE(probe::shown(probe::button(&d, u("取消"))));
        // In viewing mode the field is shown as a TevDBLabel, not as an editor.
        EXPECT_TRUE(qobject_cast<TevDBLabel *>(probe::fieldEditor(&d, u("MID"))));
        probe::trigger(&d, u("確認"));
    });
    inDialog<TCCMViewSBMDialog>(&f, "場所概要/查詢", [&](TCCMViewSBMDialog &d) {
        EXPECT_EQ(d.size(), QSize(730, 310));
        // The long address and licence rows fit: nothing scrolls sideways, "確認" is whole.
        EXPECT_EQ(probe::fitProblems(&d), QStringList());
        EXPECT_FALSE(probe::shown(probe::button(&d, u("取消"))));
        EXPECT_EQ(qobject_cast<QLabel *>(probe::fieldEditor(&d, u("SBMNAME")))->text(), u("松濤補習班"));
        probe::trigger(&d, u("確認"));
    });
    // The accepted case, only viewed, has nothing pending to upload.
    EXPECT_FALSE(f.CheckCanApply());
}

// An address the tool composes longer than its field is refused whole with the size message,
// never cut: the field keeps what it held.
TEST_F(DialogsTest, AnAddressLongerThanItsFieldIsRefusedNeverCut)
{
    TCCMFrame &f = openFrame(kEditingCase);
    const QString before = f.cdCCM->MCADDR->asString();
    probe::DialogScript script;
    // The script answers the size message box that the over-long address brings up.
    script.acknowledge();
    inDialog<TCCMEditManDialog>(&f, "管理權人/編輯", [&](TCCMEditManDialog &d) {
        inAddressTool(d, 0, [&](TAddrDialog &a) {
            pick(a.eA01, u("澄江縣"));
            pick(a.eA02, u("江口鎮"));
            pick(a.eA05, u("漁人街"));
            // The county, district and street take 18 bytes and the digits 35, and the characters
            // that join the parts take the total past MCADDR's 60.
            probe::type(a.eA07, u("1234567890123456789012345"));
            probe::type(a.eA09, u("1234"));
            probe::type(a.eA10, u("1234"));
            probe::type(a.eA11, u("12")); // 61 bytes in all
            probe::trigger(&a, u("確認"));
        });
        // The refused address is not written at all, not even cut to 60 bytes.
        EXPECT_EQ(qobject_cast<QLineEdit *>(probe::fieldEditor(&d, u("MCADDR")))->text(), before);
        probe::trigger(&d, u("確認"));
    });
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages().first().contains(u("最多 60 個位元組"))) << script.messages().first().toStdString();
    EXPECT_EQ(f.cdCCM->MCADDR->asString(), before);
}

// Cancelling a dialog leaves the tab's caption as it was, also for a new case without a name.
TEST_F(DialogsTest, CancellingLeavesTheTabCaptionAsItWas)
{
    // A new case has no premises name, so its caption is whatever the tab showed on opening.
    TCCMFrame &f = newFrame();
    const QString caption = tabCaption(f);
    inDialog<TCCMEditSBMDialog>(&f, "場所概要/編輯", [&](TCCMEditSBMDialog &d) {
        probe::type(probe::fieldEditor(&d, u("SBMNAME")), u("改名商行"));
        probe::trigger(&d, u("取消"));
    });
    EXPECT_EQ(tabCaption(f), caption);
    // Even a manager dialog cancelled without edits must leave the caption untouched.
    inDialog<TCCMEditManDialog>(&f, "管理權人/編輯", [&](TCCMEditManDialog &d) { probe::trigger(&d, u("取消")); });
    EXPECT_EQ(tabCaption(f), caption);
}
