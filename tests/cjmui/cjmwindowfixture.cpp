/*
 * Drives the existing-legal window for UI tests. Construction seeds the demo cases, starts the
 * server and turns the diagnostic mode on; setDiagnostic keys that mode on a marker file in the
 * test folder. window() opens the window from the main menu on every call and fails if none
 * appeared, and select and openCase build on it to reach one case's editor. addCase and caseValue
 * reach the CJM table with SQL built by concatenation, so the text passed in must not hold a
 * single quote.
 */
#include "cjmwindowfixture.h"

#include <QFile>

#include "server/filings/family/demoseeder.h"
#include "library/remotedata/basegencds.h"
#include "app/openers/moduleopeners.h"
#include "library/ui/evpagecontrol.h"

namespace cjmui {

QString demoId(int n)
{
    return QString::fromStdString(id(n));
}

std::string id(int n)
{
    return fireserver::filings::DemoSeeder::id(3, n);
}

CjmWindowTest::CjmWindowTest()
{
    // Seeding comes before start so the server already has the demo cases when it first answers.
    cjm.seedDemo();
    server.start();
    setDiagnostic(true);
}

void CjmWindowTest::setDiagnostic(bool on)
{
    // Only the file's presence counts: opening it for writing creates it empty, and remove deletes
    // it.
    QFile marker(folder.filePath(QStringLiteral("diagnostic")));
    if (on)
        marker.open(QIODevice::WriteOnly);
    else
        marker.remove();
}

void CjmWindowTest::InstallOpeners(TMainForm &form)
{
    InstallModuleOpeners(form);
}

TCJMQuery &CjmWindowTest::window()
{
    main().MenuButton(TMainForm::ExistingLegal)->trigger();
    probe::settle();
    if (!CJMQuery)
        throw probe::Error(QStringLiteral("the existing-legal window did not open"));
    return *CJMQuery;
}

void CjmWindowTest::select(const QString &key)
{
    TCJMQuery &w = window();
    if (!w.cdCJMList->Locate(QStringLiteral("CJMID"), key))
        throw probe::Error(QStringLiteral("case %1 is not listed").arg(key));
    probe::settle();
}

TCJMFrame &CjmWindowTest::openCase(const QString &key)
{
    TCJMQuery &w = window();
    w.pcPage->setCurrentIndex(0);
    w.ReadCaseList();
    select(key);
    probe::trigger(&w, QStringLiteral("編輯案件"));
    auto *frame = qobject_cast<TCJMFrame *>(w.FrameOf(key));
    if (!frame)
        throw probe::Error(QStringLiteral("case %1 has no open editor").arg(key));
    return *frame;
}

QStringList CjmWindowTest::listedKeys()
{
    QStringList keys;
    // This reads CJMQuery without checking it, so window() must have opened the window first.
    TBaseGenCDS *list = CJMQuery->cdCJMList;
    for (int i = 0; i < list->RecordCount(); ++i) {
        platform::data::DataSet::RowReader row(*list->ClientDataSet(), i);
        keys << list->FieldByName(QStringLiteral("CJMID")).asString();
    }
    return keys;
}

QString CjmWindowTest::addCase(int n, int kind, const char *status, const char *name)
{
    const QString key = demoId(n);
    sql("INSERT INTO CJM (CJMID, CJMSTATUS, CJMKIND, CJMNAME, CDCUSERID, ISHISTORY) VALUES ('" + key.toStdString()
        + "', '" + status + "', '" + std::to_string(kind) + "', '" + name + "', '" + kDemoUser + "', '0')");
    return key;
}

std::string CjmWindowTest::caseValue(const QString &key, const char *column)
{
    return value(std::string("SELECT ") + column + " FROM CJM WHERE CJMID = '" + key.toStdString() + "'");
}

} // namespace cjmui
