/*
 * Implements the declarations-window test fixture. The constructor installs recording prompts and
 * a recording shell opener, seeds the demo declarations and marks their notice read. The
 * destructor drops the main window, settles, then puts the previous prompts and opener back.
 * main() logs in and opens the main window once, window() opens the declarations window from the
 * menu, and locate, openCase and frameOf lead from a row in the list to that case's editor tab.
 * The other helpers read the server's database through SQL text or insert cases, pages and
 * attachments straight into it, each under a fresh braced upper-case GUID.
 */
#include "ccmwindowfixture.h"

#include <QAction>
#include <QUuid>

#include "app/openers/moduleopeners.h"
#include "declarations/data/ccmrm.h"
#include "declarations/editor/ccmframe.h"
#include "library/ui/evaction.h"
#include "library/ui/evpagecontrol.h"
#include "library/window/frames.h"
#include "tests/support/recorders.h"
#include "tests/support/sqltext.h"
#include "tests/support/utf8.h"

namespace ccmwindow {

namespace {

// Drops the milliseconds, so the fixed clock holds whole seconds: 10:15:30.742 becomes 10:15:30.
QDateTime wholeSeconds(QDateTime t)
{
    const QTime time = t.time();
    t.setTime(QTime(time.hour(), time.minute(), time.second()));
    return t;
}

// Makes an SQL string literal; the callers pass GUID keys here.
std::string quoted(const QString &text)
{
    return "'" + text.toStdString() + "'";
}

} // namespace

CcmWindowTest::CcmWindowTest() : clock(wholeSeconds(QDateTime::currentDateTime()))
{
    // The prompts and shell opener that were in place before are kept in members so the destructor
    // can reinstall them.
    m_prompts = DataSetPrompts::install(recorders::windowPrompts(refusals));
    m_shell = SetShellOpener(std::make_unique<recorders::ShellRecorder>(&opened));
    declarations.seedDemo();
    // The demo's notice is read: only the test of notices meets it.
    sql("UPDATE ccm_notice SET RNDATE = ADATE");
}

CcmWindowTest::~CcmWindowTest()
{
    // The window goes first and is settled while the recorders are still installed; only then are
    // the earlier prompts and opener restored.
    form.reset();
    probe::settle();
    SetShellOpener(std::move(m_shell));
    DataSetPrompts::install(std::move(m_prompts));
}

TMainForm &CcmWindowTest::main()
{
    // Once a form exists it is reused, so logging in and installing the openers happen only on the
    // first call.
    if (form)
        return *form;
    steps.loginAs(QString::fromStdString(user));
    TMainForm &m = open();
    InstallModuleOpeners(m);
    return m;
}

TCCMForm &CcmWindowTest::window()
{
    main().MenuButton(menuentry::Declarations)->trigger();
    probe::settle();
    // CCMForm stays null when the menu entry opened nothing, and this throws rather than
    // dereferencing it.
    if (!CCMForm)
        throw probe::Error(QStringLiteral("the declarations window did not open"));
    return *CCMForm;
}

void CcmWindowTest::locate(const QString &key)
{
    TCCMForm &w = *CCMForm;
    if (!w.cdCCMList->Locate(QStringLiteral("CCMID"), key))
        throw probe::Error(QStringLiteral("case %1 is not listed").arg(key));
    probe::settle();
}

TCCMFrame &CcmWindowTest::openCase(const QString &key)
{
    TCCMForm &w = window();
    // Tab 0 holds the case list, so it is made current before the row is located and "編輯案件" acts
    // on that row.
    w.pcCCM->setCurrentIndex(0);
    locate(key);
    probe::trigger(&w, QStringLiteral("編輯案件"));
    return frameOf(key);
}

TCCMFrame &CcmWindowTest::frameOf(const QString &key)
{
    // A missing window and a tab index without an editor both end in the same error.
    TCCMFrame *frame = CCMForm ? CCMForm->FrameAt(CCMForm->TabOf(key)) : nullptr;
    if (!frame)
        throw probe::Error(QStringLiteral("case %1 has no open editor").arg(key));
    return *frame;
}

QStringList CcmWindowTest::listedKeys()
{
    QStringList keys;
    TCCMListCDS *list = CCMForm->cdCCMList;
    for (int i = 0; i < list->RecordCount(); ++i) {
        // The reader moves the data set to row i while it lives, which is why CCMID, read without
        // an index, gives that row's key.
        platform::data::DataSet::RowReader row(*list->ClientDataSet(), i);
        keys << list->CCMID->asString();
    }
    return keys;
}

bool CcmWindowTest::enabled(const QString &caption)
{
    probe::settle();
    // Enabled states are refreshed after settling, so the answer follows the row that is current
    // now.
    TevAction::updateAll();
    return probe::action(CCMForm, caption)->isEnabled();
}

std::string CcmWindowTest::value(const std::string &query)
{
    return sqltext::value(server.database().lock().handle(), query);
}

std::string CcmWindowTest::caseValue(const QString &key, const char *column)
{
    return value(std::string("SELECT ") + column + " FROM ccm_case WHERE CCMID = " + quoted(key));
}

std::string CcmWindowTest::dumpAll()
{
    return sqltext::dump(server.database().lock().handle(),
                         {"ccm_case", "ccm_page", "ccm_atts", "ccm_files", "ccm_history", "ccm_notice"});
}

QString CcmWindowTest::storeCase(const std::string &assignments, const std::string &owner)
{
    const QString key = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    sql("INSERT INTO ccm_case (USERCCMID, CCMID, MID, MNAME, MCADDR, MHADDR, SBMNAME, SBMADDR, USELIC, AREA, "
        "USENAME, USEREAL, IYEAR, ISEQ, BDATE, EDATE, STATUS, S103, IBSTATUS, IBUSERID, ISHISTORY, MCIDKIND, ISSIM3) "
        "VALUES ('T-1', "
        + quoted(key)
        + ", 'A100131234', '王小明', '霽嶺市雲岫區中華路一段12號', "
          "'霽嶺市雲岫區中華路一段12號', '測試商店', '霽嶺市雲岫區霽光街1號', '(95)霽使字第1號', '120.000', '商店', "
          "'商店', 2026, '上半年', '2026-03-01 00:00:00.000', '2026-03-02 00:00:00.000', '符合', '001', '編輯中', '"
        + owner + "', 0, '身分證號', 1)");
    // The assignments run as a separate UPDATE, so they can replace any inserted value: "IYEAR =
    // 2025" overrides 2026.
    if (!assignments.empty())
        sql("UPDATE ccm_case SET " + assignments + " WHERE CCMID = " + quoted(key));
    return key;
}

void CcmWindowTest::storePage(const QString &key, int form, const std::string &data, const std::string &note)
{
    const QString page = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    // An empty note is stored as NULL, not as an empty string.
    sql("INSERT INTO ccm_page (CCMID, CCMCODEID, CCMDATA, CCMPAGEGUID, CCMPAGENOTE) VALUES (" + quoted(key) + ", "
        + std::to_string(form) + ", '" + data + "', " + quoted(page) + ", " + (note.empty() ? "NULL" : "'" + note + "'")
        + ")");
}

QString CcmWindowTest::storeAttachment(const QString &key, int seq, const std::string &kind, const std::string &name,
                                       const QByteArray &bytes)
{
    const QString att = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    sql("INSERT INTO ccm_atts (CCMATTSID, CCMID, CCMSEQ, CCMATTSKIND, FILENAME, EXT) VALUES (" + quoted(att) + ", "
        + quoted(key) + ", " + std::to_string(seq) + ", " + (kind.empty() ? "NULL" : "'" + kind + "'") + ", '" + name
        + "', 'png')");
    // OWNER comes from the case's IBUSERID, so no file row is added when the case is absent. The
    // bytes become a hex literal: "bytes" is X'6279746573'.
    sql("INSERT INTO ccm_files (CCMGUID, CCMFILE, OWNER) SELECT " + quoted(att) + ", X'" + bytes.toHex().toStdString()
        + "', IBUSERID FROM ccm_case WHERE CCMID = " + quoted(key));
    return att;
}

} // namespace ccmwindow
