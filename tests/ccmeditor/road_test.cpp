// A new user's road with a new declaration, through the declarations window: the case made,
// the premises and the manager entered with the address tool, two forms filled in, a photo and
// a floor plan attached with their kinds, uploaded, filed, accepted by the department, and the
// acceptance receipt saved. The server holds exactly what was entered.
#include "ccmeditorfixture.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>

#include "app/openers/moduleopeners.h"
#include "declarations/address/addrdialog.h"
#include "declarations/data/ccmrm.h"
#include "declarations/ebookui/ebookedtcontroler.h"
#include "declarations/editor/ccmdialogs.h"
#include "declarations/pageselect/pageselectdialog.h"
#include "declarations/window/ccmform.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/evpagecontrol.h"
#include "tests/pdf/pdftext.h"
#include "tests/support/recorders.h"

using namespace ccmeditor;

namespace {

// Copies the bytes of a QByteArray into the vector form that pdftext::File is given below.
std::vector<std::uint8_t> bytes(const QByteArray &data)
{
    return {data.begin(), data.end()};
}

} // namespace

// Fixture for the whole road. It swaps the shell opener for a recorder, so a document the program
// hands to the desktop is appended to `opened` instead of being shown.
class RoadTest : public CcmEditorTest
{
protected:
    // The opener that SetShellOpener hands back is kept in m_shell and put back in the destructor.
    // `opened` is declared above m_shell, so the list exists before the recorder that points at it
    // is installed.
    RoadTest() : m_shell(SetShellOpener(std::make_unique<recorders::ShellRecorder>(&opened))) {}
    // The form is dropped and pending events are run while the recorder is still installed, so
    // anything opened while the window closes is still recorded. The opener is restored only after
    // that.
    ~RoadTest() override
    {
        form.reset();
        probe::settle();
        SetShellOpener(std::move(m_shell));
    }

    // Opens the declarations window the way a user does, through the main menu, and returns it. It
    // throws probe::Error instead of returning a reference when CCMForm stays null.
    TCCMForm &window()
    {
        InstallModuleOpeners(main());
        // The demo's notice was read long ago.
        sql("UPDATE ccm_notice SET RNDATE = ADATE");
        // The menu action only queues the opening; the settle after it lets the window come up
        // before CCMForm is checked.
        main().MenuButton(menuentry::Declarations)->trigger();
        probe::settle();
        if (!CCMForm)
            throw probe::Error(u("the declarations window did not open"));
        return *CCMForm;
    }

    // Composes an address in the index-th address tool of `d`; no county where it is fixed.
    void composeAddress(QDialog &d, int index, const char *county, const char *district, const char *street,
                        const char *number)
    {
        // A null county both asserts that the county editor eA01 is disabled and skips picking it.
        // A county that is given must find that editor enabled.
        inAddressTool(d, index, [=](TAddrDialog &a) {
            EXPECT_EQ(a.eA01->isEnabled(), county != nullptr);
            if (county)
                pick(a.eA01, u(county));
            pick(a.eA02, u(district));
            pick(a.eA05, u(street));
            probe::type(a.eA09, u(number));
            // Confirming closes the tool, which hands the composed address back to the dialog `d`.
            probe::trigger(&a, u("確認"));
        });
    }

    // Documents the recorder saw being opened, in order; the receipt check below expects exactly
    // one, with the path that was saved.
    QList<recorders::OpenedDocument> opened;

private:
    std::unique_ptr<ShellOpener> m_shell;
};

// Runs the whole road in one test, because each step needs the state the step before it stored on
// the server.
TEST_F(RoadTest, ANewDeclarationIsEnteredFiledAcceptedAndItsReceiptSaved)
{
    TCCMForm &w = window();
    probe::trigger(&w, u("新案件"));
    // The new case is opened in a tab that becomes current, so the current index finds its frame.
    TCCMFrame &f = *w.FrameAt(w.pcCCM->currentIndex());
    const QString id = f.CaseID();
    // The same key as std::string, for the department calls and the SQL strings built below.
    const std::string key = id.toStdString();

    // The premises, their address from the tool.
    inDialog<TCCMEditSBMDialog>(&f, "場所概要/編輯", [&](TCCMEditSBMDialog &d) {
        probe::type(probe::fieldEditor(&d, u("SBMNAME")), u("雲岫書店"));
        // No county is passed because the premises dialog keeps it fixed. The stored SBMADDR is
        // still expected to be "霽嶺市北湖區加昌街9號", with the county put in front of the district, street
        // and number.
        composeAddress(d, 0, nullptr, "北湖區", "加昌街", "9");
        probe::type(probe::fieldEditor(&d, u("BUFLOOR")), u("2"));
        probe::type(probe::fieldEditor(&d, u("BDFLOOR")), u("1"));
        probe::type(probe::fieldEditor(&d, u("CCMFLOOR")), u("1至2樓"));
        probe::type(probe::fieldEditor(&d, u("USENAME")), u("商店"));
        probe::type(probe::fieldEditor(&d, u("USEREAL")), u("書店"));
        probe::type(probe::fieldEditor(&d, u("USELIC")), u("(110)霽使字第0456號"));
        probe::type(probe::fieldEditor(&d, u("IDNO")), u("霽商字第87654321號"));
        probe::choose(qobject_cast<QComboBox *>(probe::fieldEditor(&d, u("SKIND"))), u("加強磚造"));
        probe::type(probe::fieldEditor(&d, u("AREA")), u("132.25"));
        probe::trigger(&d, u("確認"));
    });
    // Confirming the premises renames the tab after SBMNAME.
    EXPECT_EQ(w.pcCCM->tabText(w.pcCCM->currentIndex()), u("案件:雲岫書店"));

    // The manager: an ID number ending in the user's four digits, two addresses.
    inDialog<TCCMEditManDialog>(&f, "管理權人/編輯", [&](TCCMEditManDialog &d) {
        // This ID passes CheckIDNo and ends in the user's four digits, 1234. The manager's name is
        // never typed here, yet the server row is expected to hold MNAME 王小明 and MCIDKIND 身分證號.
        probe::type(probe::fieldEditor(&d, u("MID")), u("A110001234"));
        probe::type(probe::fieldEditor(&d, u("MBIRTHDAY")), u("1980/02/29"));
        probe::choose(qobject_cast<QComboBox *>(probe::fieldEditor(&d, u("MSEX"))), u("男"));
        // Tool 0 fills MCADDR and tool 1 fills MHADDR, as the stored row shows, for example
        // "澄江縣澄江市中正路3號".
        composeAddress(d, 0, "澄江縣", "澄江市", "中正路", "3");
        composeAddress(d, 1, "霽嶺市", "雲岫區", "文化街", "15");
        probe::type(probe::fieldEditor(&d, u("MTEL")), u("02-27559876"));
        probe::type(probe::fieldEditor(&d, u("MMOBIL")), u("0911222333"));
        probe::type(probe::fieldEditor(&d, u("MEMAIL")), u("book@example.com"));
        probe::trigger(&d, u("確認"));
    });

    // The inspection.
    probe::choose(qobject_cast<QComboBox *>(probe::fieldEditor(&f, u("IYEAR"))), u("2026"));
    probe::choose(qobject_cast<QComboBox *>(probe::fieldEditor(&f, u("ISEQ"))), u("下半年"));
    probe::type(probe::fieldEditor(&f, u("BDATE")), u("2026/11/02"));
    probe::type(probe::fieldEditor(&f, u("EDATE")), u("2026/11/06"));
    // The squad is picked by the text it shows, but the stored S103 is expected to be "002".
    probe::choose(qobject_cast<QComboBox *>(probe::fieldEditor(&f, u("S103"))), u("北湖分隊"));
    probe::choose(qobject_cast<QComboBox *>(probe::fieldEditor(&f, u("STATUS"))), u("符合"));
    probe::type(probe::fieldEditor(&f, u("FMETHOD")), u("設備均正常"));

    // Two forms, chosen and filled in.
    inDialog<TCCMPageSelectDialog>(&f, "消防設備檢查表/新增", [&](TCCMPageSelectDialog &d) {
        // Each form's row is located in the code list by CCMCODEID and moved over with "加入>>".
        // Locate must succeed, or the form is not in the list.
        for (int form : {61, 40}) {
            ASSERT_TRUE(d.cdCCMCode->Locate(u("CCMCODEID"), form));
            probe::trigger(&d, u("加入>>"));
        }
        probe::trigger(&d, u("確認"));
    });
    // Two page rows, one for each form added.
    ASSERT_EQ(f.cdCCMPage->RecordCount(), 2);
    const struct {
        int form;
        QStringList values; // by number, from 1
    } fills[] = {{61, {u("○"), u("○"), u("Ｘ")}}, {40, {u("ABC乾粉"), u("2026/12")}}};
    for (const auto &fill : fills) {
        ASSERT_TRUE(f.cdCCMPage->Locate(u("CCMCODEID"), fill.form));
        inDialog<TCCMPageEditDialog>(&f, "消防設備檢查表/編輯", [&](TCCMPageEditDialog &d) {
            probe::type(probe::fieldEditor(&d, u("CCMPAGENOTE")), u("1F-門市"));
            // Controls are numbered from 1, so value n is taken from index n - 1. A combo box gets
            // a choice and any other control gets typing.
            for (int n = 1; n <= fill.values.size(); ++n) {
                QWidget *control = d.EBookControler->Control(n);
                if (auto *combo = qobject_cast<QComboBox *>(control))
                    probe::choose(combo, fill.values[n - 1]);
                else
                    probe::type(control, fill.values[n - 1]);
            }
            probe::trigger(&d, u("確認"));
        });
    }

    // A photo and a floor plan, with their kinds.
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    photo.save(folder.filePath(u("門市照片.png")));
    const QByteArray plan("%PDF-1.4 floor plan", 19);
    {
        probe::DialogScript script;
        // The script answers the upload's dialogs. It is destroyed at the end of the block, before
        // the kinds are set.
        upload(f, script, {folder.filePath(u("門市照片.png")), scratchFile(u("一樓平面圖.pdf"), plan)});
    }
    // Each attachment row is located by its name, and the kind action whose text matches is
    // triggered on it. The stored kinds are expected to be 21 for 檢查照片 and 31 for 平面圖.
    for (const auto &[name, kind] : {std::pair{"門市照片", "檢查照片"}, std::pair{"一樓平面圖", "平面圖"}}) {
        ASSERT_TRUE(f.cdCCMAtts->Locate(u("FILENAME"), u(name)));
        for (TevAction *a : f.KindActions)
            if (a->text() == u(kind))
                a->trigger();
    }
    // Uploading stores the case, its pages and its attachments; an empty `refusals` means the
    // server refused none of them.
    probe::trigger(&f, u("上  傳"));
    EXPECT_TRUE(refusals.isEmpty()) << refusals.join('\n').toStdString();

    // The tab closes without a question: everything is stored.
    {
        probe::DialogScript script;
        // The script has no answers prepared for this close. After it only one tab is left, the
        // list.
        EXPECT_TRUE(w.pcCCM->CloseTab(w.pcCCM->currentIndex()));
    }
    EXPECT_EQ(w.pcCCM->count(), 1);

    // Filed.
    ASSERT_TRUE(w.cdCCMList->Locate(u("CCMID"), id));
    {
        probe::DialogScript script;
        // The one call expected is the confirmation, answered yes. A message listing failed checks
        // would count as a second call.
        script.answer(true);
        probe::trigger(&w, u("申報掛件"));
        EXPECT_EQ(script.calls().size(), 1) << script.messages().join('\n').toStdString();
    }
    // Filing moves the stored status to 申報中.
    EXPECT_EQ(caseValue(id, "IBSTATUS"), "申報中");

    // Accepted by the department, within the window's period; the receipt saved.
    department().setNow("2026-12-10 10:00:00.000");
    department().accept(key);
    // After the reread with ed6 ticked, Locate must find the case, which is now accepted.
    probe::tick(w.ed6, true);
    probe::trigger(&w, u("重新讀取"));
    ASSERT_TRUE(w.cdCCMList->Locate(u("CCMID"), id));
    const QString receipt = folder.filePath(u("受理單.pdf"));
    {
        probe::DialogScript script;
        // The save dialog is answered with `receipt`, so the PDF is written there and then handed
        // to the recorded opener.
        script.file(receipt);
        probe::trigger(&w, u("受理單"));
    }
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].path, receipt);
    QFile saved(receipt);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The squeezed text is searched, so the layout of the PDF's words does not affect the match;
    // the address is the one composed in the address tool.
    const std::string text = pdftext::squeezed(pdftext::File(bytes(saved.readAll())).text());
    for (const char *shown : {"雲岫書店", "霽嶺市北湖區加昌街9號"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;

    // The server holds what was entered.
    EXPECT_EQ(
        caseValue(id,
                  "SBMNAME || '|' || SBMADDR || '|' || BUFLOOR || '|' || BDFLOOR || '|' || CCMFLOOR || '|' || "
                  "USENAME || '|' || USEREAL || '|' || USELIC || '|' || IDNO || '|' || SKIND || '|' || AREA"),
        "雲岫書店|霽嶺市北湖區加昌街9號|2|1|1至2樓|商店|書店|(110)霽使字第0456號|霽商字第87654321號|加強磚造|132.25");
    // Each query joins its columns with '|' so that one comparison checks them all. substr(..., 1,
    // 10) keeps the date part, so 1980/02/29 as typed is expected back as 1980-02-29.
    EXPECT_EQ(caseValue(id,
                        "MID || '|' || MNAME || '|' || substr(MBIRTHDAY, 1, 10) || '|' || MSEX || '|' || MCADDR || "
                        "'|' || MHADDR || '|' || MTEL || '|' || MMOBIL || '|' || MEMAIL || '|' || MCIDKIND"),
              "A110001234|王小明|1980-02-29|男|澄江縣澄江市中正路3號|霽嶺市雲岫區文化街15號|02-27559876|0911222333|"
              "book@example.com|身分證號");
    // After acceptance the row holds 已受理. IBUSERID is the user's four digits followed by the
    // manager's name, 1234王小明, and S103 is the code "002" of the squad that was picked.
    EXPECT_EQ(
        caseValue(id,
                  "IYEAR || '|' || ISEQ || '|' || substr(BDATE, 1, 10) || '|' || substr(EDATE, 1, 10) || '|' || "
                  "S103 || '|' || STATUS || '|' || FMETHOD || '|' || IBSTATUS || '|' || IBUSERID || '|' || ISSIM3"),
        "2026|下半年|2026-11-02|2026-11-06|002|符合|設備均正常|已受理|1234王小明|1");
    // Pages are joined in insertion order (rowid). Each CRLF in CCMDATA becomes ';', so
    // "1=○\r\n2=○\r\n3=Ｘ\r\n" reads "1=○;2=○;3=Ｘ;".
    EXPECT_EQ(
        value("SELECT group_concat(CCMCODEID || ':' || CCMPAGENOTE || ':' || replace(CCMDATA, char(13, 10), ';'), ' ') "
              "FROM (SELECT * FROM ccm_page WHERE CCMID = '"
              + key + "' ORDER BY rowid)"),
        "61:1F-門市:1=○;2=○;3=Ｘ; 40:1F-門市:1=ABC乾粉;2=2026/12;");
    // Attachment 0 is the declaration PDF stored when the case was filed, with kind 00. The two
    // uploads follow as 1 and 2, ordered by CCMSEQ.
    EXPECT_EQ(value("SELECT group_concat(CCMSEQ || ':' || CCMATTSKIND || ':' || FILENAME || '.' || EXT, ' ') FROM "
                    "(SELECT * FROM ccm_atts WHERE CCMID = '"
                    + key + "' ORDER BY CCMSEQ)"),
              "0:00:檢修申報申請書.pdf 1:31:一樓平面圖.pdf 2:21:門市照片.png");
    // The file row belonging to the plan's attachment is found through CCMGUID = CCMATTSID. Its
    // upper-case hex must equal the hex of the 19 bytes that were written.
    EXPECT_EQ(value("SELECT hex(CCMFILE) FROM ccm_files F JOIN ccm_atts A ON F.CCMGUID = A.CCMATTSID WHERE A.CCMID = '"
                    + key + "' AND A.FILENAME = '一樓平面圖'"),
              plan.toHex().toUpper().toStdString());
}
