/*
 * Fixture code for the public hazardous-materials window tests. The constructor seeds the demo
 * cases and then starts the server. `window()` opens the window through the main form's menu
 * button, whose opener `InstallOpeners` registers. `select`, `openCase` and `listedKeys` then work
 * on that window's case list. `addCase` and `caseValue` bypass the window and read or write the
 * server's CHM table directly with SQL.
 */
#include "chmwindowfixture.h"

#include <QAction>

#include "server/filings/family/demoseeder.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/evpagecontrol.h"

namespace chmui {

// Gives the same demo key as `id(n)`, as a QString for the UI side.
QString demoId(int n)
{
    return QString::fromStdString(id(n));
}

std::string id(int n)
{
    return fireserver::filings::DemoSeeder::id(1, n);
}

ChmWindowTest::ChmWindowTest()
{
    // Seeding comes before `start()`, so the demo cases exist before the server is running.
    chm.seedDemo();
    server.start();
}

void ChmWindowTest::InstallOpeners(TMainForm &form)
{
    form.SetModuleOpener(TMainForm::PublicHazard, [] { TMainForm::ShowMDIForm<TCHMQuery>(CHMQuery); });
}

TCHMQuery &ChmWindowTest::window()
{
    main().MenuButton(TMainForm::PublicHazard)->trigger();
    probe::settle();
    // `CHMQuery` is set only by the opener's `ShowMDIForm`, so a null pointer here means the menu
    // action opened nothing.
    if (!CHMQuery)
        throw probe::Error(QStringLiteral("the public hazardous-materials window did not open"));
    return *CHMQuery;
}

void ChmWindowTest::select(const QString &key)
{
    TCHMQuery &w = window();
    if (!w.cdCHMList->Locate(QStringLiteral("CHMID"), key))
        throw probe::Error(QStringLiteral("case %1 is not listed").arg(key));
    probe::settle();
}

TCHMFrame &ChmWindowTest::openCase(const QString &key)
{
    TCHMQuery &w = window();
    // Returns to the list tab and rereads it before locating, so a case inserted with SQL after
    // the window opened is found.
    w.pcPage->setCurrentIndex(0);
    w.ReadCaseList();
    select(key);
    probe::trigger(&w, QStringLiteral("編輯案件"));
    auto *frame = qobject_cast<TCHMFrame *>(w.FrameOf(key));
    if (!frame)
        throw probe::Error(QStringLiteral("case %1 has no open editor").arg(key));
    return *frame;
}

QStringList ChmWindowTest::listedKeys()
{
    QStringList keys;
    TBaseGenCDS *list = CHMQuery->cdCHMList;
    for (int i = 0; i < list->RecordCount(); ++i) {
        // The reader stays in scope for the loop body so that `FieldByName` reads row `i`.
        platform::data::DataSet::RowReader row(*list->ClientDataSet(), i);
        keys << list->FieldByName(QStringLiteral("CHMID")).asString();
    }
    return keys;
}

QString ChmWindowTest::addCase(int n, int kind, const char *status, const char *name)
{
    const QString key = demoId(n);
    // New cases are never archived (`ISHISTORY` '0') and always belong to `kDemoUser`, so the demo
    // user's list shows them.
    sql("INSERT INTO CHM (CHMID, CHMSTATUS, CHMKIND, CHMNAME, CDCUSERID, ISHISTORY) VALUES ('" + key.toStdString()
        + "', '" + status + "', '" + std::to_string(kind) + "', '" + name + "', '" + kDemoUser + "', '0')");
    return key;
}

std::string ChmWindowTest::caseValue(const QString &key, const char *column)
{
    return value(std::string("SELECT ") + column + " FROM CHM WHERE CHMID = '" + key.toStdString() + "'");
}

} // namespace chmui
