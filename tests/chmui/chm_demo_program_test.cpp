// What a new user meets: the program fire-server started with its demo data (as scripts/run
// starts it), the public hazardous-materials window opened from the menu, a case made, filled,
// given its required attachment, stored and filed; the department receives it through the
// server's command line and the receipt is printed. The test asserts on what the server stored,
// read back through the same command line.
#include <QRegularExpression>

#include "chmwindowfixture.h"
#include "app/openers/moduleopeners.h"
#include "tests/filingsui/demoprogramfixture.h"
#include "filings/chm/ui/chmnewdialog.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/eveditors.h"
#include "library/ui/evpagecontrol.h"

namespace {

const QString kProgram = QStringLiteral(FIRE_SERVER_PROGRAM);

} // namespace

class ChmDemoProgram : public filingui::DemoProgramTest
{
protected:
    ChmDemoProgram() : DemoProgramTest(kProgram, QStringLiteral("ICHMRM")) {}
};

TEST_F(ChmDemoProgram, ANewUserOpensTheWindowFromTheMenuAndFilesACase)
{
    ASSERT_FALSE(serverUrl.isEmpty()) << "fire-server did not start";
    main().MenuButton(menuentry::PublicHazard)->trigger();
    probe::settle();
    ASSERT_FALSE(CHMQuery.isNull());
    TCHMQuery &w = *CHMQuery;
    // The demo cases: all but the received one, none of the other user's.
    EXPECT_EQ(w.cdCHMList->RecordCount(), 5);

    {
        auto guard = probe::whenModal([](QDialog *shown) {
            qobject_cast<TCHMNewDialog *>(shown)->cbSDB->click(); // "危害風險標示板"
            probe::trigger(shown, u("確認"));
        });
        probe::trigger(&w, u("新案件"));
    }
    const QString key = TabSheetID(w.pcPage->currentWidget());
    auto *frame = qobject_cast<TCHMFrame *>(w.FrameOf(key));
    ASSERT_NE(frame, nullptr);
    const auto edit = [&](const char *path, const QString &text) {
        probe::type(probe::controlOf(probe::item(frame, u(path))), text);
    };
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    probe::choose(qobject_cast<QComboBox *>(probe::controlOf(probe::item(frame, u("公共危險物品申請案件/分隊")))),
                  u("東興分隊"));
    edit("公共危險物品申請案件/場所名稱", u("東湖化學品倉庫"));
    edit("公共危險物品申請案件/場所地址", u("霽嶺市東興區東興路12號"));
    edit("危害風險標示板/提報日期", today);
    edit("危害風險標示板/最後更新日期", today);
    probe::trigger(frame, u("儲  存"));

    filingui::Scratch scratch;
    filingui::attachWithKinds(frame, {{scratch.write(u("標示板照片.pdf"), "%PDF-1.4 board"), u("危害風險標示板")}});

    QString filed;
    ASSERT_NO_FATAL_FAILURE(fileFromList(w, key, "CHM", filed));
    expectHolds(filed,
                {"CHMSTATUS=申請中", "CHMKIND=4096", "CHMNAME=東湖化學品倉庫", "S203=105", "CDCUSERID=1234王小明"});
    EXPECT_TRUE(stored(key, "CHMATTS").contains(u("CHMATTSKIND=3; CHMATTSNAME=標示板照片.pdf")));

    // The department receives it; the user lists received cases and prints the receipt.
    QStringList texts;
    ASSERT_NO_FATAL_FAILURE(receiveAndPrint(w, w.cdCHMList, key, texts));
    EXPECT_TRUE(texts.contains(u("東湖化學品倉庫")));
    EXPECT_TRUE(texts.contains(u("東興分隊")));
    EXPECT_EQ(texts.filter(QRegularExpression(QStringLiteral("^編號：\\d{6,7}$"))).size(), 1);
}
