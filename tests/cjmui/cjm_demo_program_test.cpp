// What a new user meets in the diagnostic mode: the program fire-server started with its demo
// data (as scripts/run starts it), the existing-legal window opened from the menu, a case made,
// filled, given its improvement plan and filed; the department receives it through the server's
// command line and the receipt is printed. The test asserts on what the server stored, read back
// through the same command line.
#include <QFile>
#include <QRegularExpression>

#include "app/openers/moduleopeners.h"
#include "tests/filingsui/demoprogramfixture.h"
#include "filings/cjm/cjmdatasets.h"
#include "filings/cjm/ui/cjmframe.h"
#include "filings/cjm/ui/cjmnewdialog.h"
#include "filings/cjm/ui/cjmquery.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/eveditors.h"
#include "library/ui/evpagecontrol.h"

namespace {

const QString kModule = QStringLiteral("ICJMRM");

} // namespace

class CjmDemoProgram : public filingui::DemoProgramTest
{
protected:
    CjmDemoProgram() : DemoProgramTest(QStringLiteral(FIRE_SERVER_PROGRAM), kModule)
    {
        QFile(folder.filePath(QStringLiteral("diagnostic"))).open(QIODevice::WriteOnly);
    }
};

TEST_F(CjmDemoProgram, ANewUserFilesAnExistingLegalCaseFromTheDiagnosticMenu)
{
    ASSERT_FALSE(serverUrl.isEmpty()) << "fire-server did not start";
    QAction *entry = main().MenuButton(menuentry::ExistingLegal);
    ASSERT_TRUE(entry->isVisible());
    entry->trigger();
    probe::settle();
    ASSERT_FALSE(CJMQuery.isNull());
    TCJMQuery &w = *CJMQuery;
    // The demo cases: all but the received one, none of the other user's.
    EXPECT_EQ(w.cdCJMList->RecordCount(), 5);

    {
        auto guard = probe::whenModal([](QDialog *shown) {
            qobject_cast<TCJMNewDialog *>(shown)->cbPln->click();
            probe::trigger(shown, u("確認"));
        });
        probe::trigger(&w, u("新案件"));
    }
    const QString key = TabSheetID(w.pcPage->currentWidget());
    auto *frame = qobject_cast<TCJMFrame *>(w.FrameOf(key));
    ASSERT_NE(frame, nullptr);
    const auto edit = [&](const char *path, const QString &text) {
        probe::type(probe::controlOf(probe::item(frame, u(path))), text);
    };
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    probe::choose(qobject_cast<QComboBox *>(probe::controlOf(probe::item(frame, u("危險物品既設合法申請/分隊")))),
                  u("東興分隊"));
    edit("危險物品既設合法申請/場所名稱", u("東湖溶劑倉庫"));
    edit("危險物品既設合法申請/場所地址", u("霽嶺市東興區東興路18號"));
    edit("危險物品既設合法申請/管理權人", u("王小明"));
    edit("既設合法/提報日期", today);
    probe::trigger(frame, u("儲  存"));

    filingui::Scratch scratch;
    filingui::attachWithKinds(frame, {{scratch.write(u("改善計畫書.pdf"), "%PDF-1.4 plan"), u("既設合法")}});

    QString filed;
    ASSERT_NO_FATAL_FAILURE(fileFromList(w, key, "CJM", filed));
    expectHolds(filed, {"CJMSTATUS=申請中", "CJMKIND=1", "CJMNAME=東湖溶劑倉庫", "S203=105", "CDCUSERID=1234王小明"});
    EXPECT_TRUE(filed.contains(u("PDATE=") + QDate::currentDate().toString(Qt::ISODate))) << filed.toStdString();
    const QString attachments = stored(key, "CJMATTS");
    EXPECT_TRUE(attachments.contains(u("CJMATTSKIND=1; CJMATTSNAME=改善計畫書.pdf"))) << attachments.toStdString();

    // The department receives it; the user lists received cases and prints the receipt.
    QStringList texts;
    ASSERT_NO_FATAL_FAILURE(receiveAndPrint(w, w.cdCJMList, key, texts));
    EXPECT_EQ(texts.value(0), u("霽嶺市政府消防局辦理危險物品既設合法申請受理單"));
    for (const char *t : {"東湖溶劑倉庫", "既設合法", "提報日期", "東興分隊"})
        EXPECT_TRUE(texts.contains(u(t))) << t;
    EXPECT_TRUE(texts.contains(today)) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.filter(QRegularExpression(QStringLiteral("^編號：\\d{6,7}$"))).size(), 1);
}
