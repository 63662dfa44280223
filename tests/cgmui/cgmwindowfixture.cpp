/*
 * Provides the helpers shared by the fire-prevention window tests: demo case keys, a fixture that
 * seeds the demo data and starts the server, the menu openers, and ways to open the window, open a
 * case's editor, list the listed keys, insert a case and read one of its columns. openCase builds
 * on window(), which opens the window through the main form's menu button. openCase then shows the
 * list tab, rereads the list, locates the key and triggers "編輯案件" to get the frame. Because
 * addCase inserts rows by SQL alone, a case it adds becomes visible only through that reread in
 * openCase.
 */
#include "cgmwindowfixture.h"

#include <QAction>

#include "filings/board/pcboardform.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/evmessages.h"
#include "library/ui/evpagecontrol.h"

namespace cgmui {

QString demoId(int n)
{
    // The number is zero-padded to 12 decimal digits inside a fixed key; for example, 61 gives a
    // key ending in "-000000000061".
    return QStringLiteral("{0C6D0000-5EED-4C9A-8F00-%1}").arg(n, 12, 10, QLatin1Char('0'));
}

std::string id(int n)
{
    return demoId(n).toStdString();
}

CgmWindowTest::CgmWindowTest()
{
    // Seeding comes first, so the server starts with the demo data already in place.
    cgm.seedDemo();
    server.start();
}

void CgmWindowTest::InstallOpeners(TMainForm &form)
{
    // Each menu entry shows its MDI form and keeps it in the matching global pointer, which
    // window() then reads.
    form.SetModuleOpener(TMainForm::FirePrevention, [] { TMainForm::ShowMDIForm<TCGMQuery>(CGMQuery); });
    form.SetModuleOpener(TMainForm::Bulletin, [] { TMainForm::ShowMDIForm<TPCBoardForm>(PCBoardForm); });
}

TCGMQuery &CgmWindowTest::window()
{
    // The window is opened the way a user opens it, through the fire-prevention menu button.
    main().MenuButton(TMainForm::FirePrevention)->trigger();
    probe::settle();
    if (!CGMQuery)
        throw probe::Error(QStringLiteral("the fire-prevention window did not open"));
    return *CGMQuery;
}

TCGMFrame &CgmWindowTest::openCase(const QString &key)
{
    TCGMQuery &w = window();
    // The case-list tab is made current and the list is reread, so that cases just inserted by SQL
    // are listed.
    w.pcPage->setCurrentIndex(0);
    w.ReadCaseList();
    if (!w.cdCGMList->Locate(QStringLiteral("CGMID"), key))
        throw probe::Error(QStringLiteral("case %1 is not listed").arg(key));
    // Triggering "編輯案件" opens the located case, or shows its tab again if it is already open.
    // FrameOf then finds the editor by key.
    probe::trigger(&w, QStringLiteral("編輯案件"));
    auto *frame = qobject_cast<TCGMFrame *>(w.FrameOf(key));
    if (!frame)
        throw probe::Error(QStringLiteral("case %1 has no open editor").arg(key));
    return *frame;
}

QStringList CgmWindowTest::listedKeys()
{
    QStringList keys;
    TBaseGenCDS *list = CGMQuery->cdCGMList;
    for (int i = 0; i < list->RecordCount(); ++i) {
        // The row reader is not used by name; creating it points the data set at row i, so that
        // FieldByName reads that row.
        platform::data::DataSet::RowReader row(*list->ClientDataSet(), i);
        keys << list->FieldByName(QStringLiteral("CGMID")).asString();
    }
    return keys;
}

QString CgmWindowTest::addCase(int n, int kind, const char *status, const char *name)
{
    const QString key = demoId(n);
    // The row is owned by kDemoUser, the user the main window logs in as, and ISHISTORY is '0'.
    // The status and name come from the arguments.
    sql("INSERT INTO CGM (CGMID, CGMSTATUS, CGMKIND, CGMNAME, CDCUSERID, ISHISTORY) VALUES ('" + key.toStdString()
        + "', '" + status + "', '" + std::to_string(kind) + "', '" + name + "', '" + kDemoUser + "', '0')");
    return key;
}

std::string CgmWindowTest::caseValue(const QString &key, const char *column)
{
    // Reads a single column of one CGM row, as the text that value() returns.
    return value(std::string("SELECT ") + column + " FROM CGM WHERE CGMID = '" + key.toStdString() + "'");
}

} // namespace cgmui
