// What a new user meets: the program fire-server started with its demo data (as scripts/run
// starts it), the flammable high-pressure gas window opened from the menu. The demo user logged
// in with a citizen certificate: the technicians and the storage certificate are closed to them.
// A case for the existing-legal plan and the installers is made, its installers imported from a
// spreadsheet written by python3-xlwt, its required attachments added, and filed; the department
// receives it through the server's command line and the receipt is printed. The test asserts on
// what the server stored, read back through the same command line.
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include "cimwindowfixture.h"
#include "app/openers/moduleopeners.h"
#include "tests/filingsui/demoprogramfixture.h"
#include "filings/cim/ui/cimnewdialog.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/eveditors.h"
#include "library/ui/evpagecontrol.h"

class CimDemoProgram : public filingui::DemoProgramTest
{
protected:
    CimDemoProgram() : DemoProgramTest(QStringLiteral(FIRE_SERVER_PROGRAM), QStringLiteral("ICIMRM")) {}
};

TEST_F(CimDemoProgram, ACitizenOpensTheWindowFromTheMenuImportsInstallersAndFilesACase)
{
    ASSERT_FALSE(serverUrl.isEmpty()) << "fire-server did not start";
    main().MenuButton(menuentry::HighPressureGas)->trigger();
    probe::settle();
    ASSERT_FALSE(CIMQuery.isNull());
    TCIMQuery &w = *CIMQuery;
    EXPECT_EQ(w.windowTitle(), u("可燃性高壓氣體申請案件"));
    // The demo cases: all but the received one, none of the other user's.
    EXPECT_EQ(w.cdCIMList->RecordCount(), 5);

    {
        auto guard = probe::whenModal([](QDialog *shown) {
            auto *dialog = qobject_cast<TCIMNewDialog *>(shown);
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(dialog->cbMan->isEnabled());
            EXPECT_FALSE(dialog->cbSto->isEnabled());
            dialog->cbPln->click();
            dialog->cbIns->click();
            probe::trigger(shown, u("確認"));
        });
        probe::trigger(&w, u("新案件"));
    }
    const QString key = TabSheetID(w.pcPage->currentWidget());
    auto *frame = qobject_cast<TCIMFrame *>(w.FrameOf(key));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->gvCIMMan, nullptr);
    EXPECT_EQ(frame->gvCIMSto, nullptr);
    const auto control = [&](const char *path) { return probe::controlOf(probe::item(frame, u(path))); };
    probe::choose(qobject_cast<QComboBox *>(control("可燃性高壓氣體申請案件/分隊")), u("東興分隊"));
    probe::type(control("可燃性高壓氣體申請案件/場所名稱"), u("東湖熱水器行"));
    probe::type(control("可燃性高壓氣體申請案件/場所地址"), u("霽嶺市東興區東興路12號"));
    probe::type(control("既設合法/提報日期"), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));

    QTemporaryDir files;
    const QString sheet = cimui::writeXlwtSheet(
        files.filePath(u("承裝技術士.xls")),
        QJsonArray{QJsonArray{u("證照號碼"), u("姓名"), u("生效日期"), u("任職日期"), u("複訓日期"), u("備註")},
                   QJsonArray{u("承裝字第D0321號"), u("周明德"), cimui::dateCell(2024, 2, 29), u("2025/01/02")},
                   QJsonArray{u("承裝字第D0322號"), u("許文華")}});
    {
        probe::DialogScript script;
        script.file(sheet).answer(true);
        probe::trigger(frame, u("燃氣熱水器承裝業技術士/匯入"));
    }
    probe::trigger(frame, u("儲  存"));

    filingui::Scratch scratch;
    filingui::attachWithKinds(frame,
                              {{scratch.write(u("改善計畫書.pdf"), "%PDF-1.4 plan"), u("改善計畫書")},
                               {scratch.write(u("證照.pdf"), "%PDF-1.4 licence"), u("技術士證照")}});

    QString filed;
    ASSERT_NO_FATAL_FAILURE(fileFromList(w, key, "CIM", filed));
    expectHolds(filed, {"CIMSTATUS=申請中", "CIMKIND=10", "CIMNAME=東湖熱水器行", "S203=105", "CDCUSERID=1234王小明"});
    const QString installers = stored(key, "CIMINS");
    EXPECT_EQ(installers.count(QChar(u'\n')), 1) << installers.toStdString();
    EXPECT_TRUE(installers.contains(u("GIADATE=2024-02-29 00:00:00.000; GIMEMO=; GINAME=周明德; GINO=承裝字第D0321號")))
        << installers.toStdString();
    EXPECT_TRUE(installers.contains(u("GINAME=許文華; GINO=承裝字第D0322號"))) << installers.toStdString();

    // The department receives it; the user lists received cases and prints the receipt.
    QStringList texts;
    ASSERT_NO_FATAL_FAILURE(receiveAndPrint(w, w.cdCIMList, key, texts));
    for (const char *t : {"霽嶺市政府消防局辦理可燃性高壓氣體申請受理單", "東湖熱水器行", "既設合法",
                          "燃氣熱水器承裝業技術士", "東興分隊"})
        EXPECT_TRUE(texts.contains(u(t))) << t;
    EXPECT_FALSE(texts.contains(u("安全技術人員")));
}
