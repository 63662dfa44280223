/*
 * Builds and tears down the editor test fixture. The constructor replaces the reconcile prompts
 * and the opener of temporary files with recorders, seeds the demo declarations and clears the
 * remembered address; the destructor closes the windows before restoring both. main() logs in when
 * first used, and openFrame puts each case's editor on a tab of one shared page control, keyed by
 * the case id. The other helpers read the server's database with SQL, drive modal dialogs through
 * probe::whenModal and write scratch files.
 */
#include "ccmeditorfixture.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>

#include "declarations/address/addrdialog.h"
#include "declarations/address/core/addrtext.h"
#include "declarations/data/ccmrm.h"
#include "library/files.h"
#include "library/remotedata/datasetprompts.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evbutton.h"
#include "library/ui/evpagecontrol.h"
#include "library/window/frames.h"
#include "library/window/statusbar.h"
#include "platform/data/dataset.h"
#include "tests/support/probe.h"
#include "tests/support/recorders.h"
#include "tests/support/sqltext.h"

#include "tests/support/utf8.h"
#include <QLabel>
#include <QProgressBar>

namespace ccmeditor {

// The clock is fixed, so date-dependent parts of the editor, such as the offered years, come out
// the same on every run.
CcmEditorTest::CcmEditorTest() : clock(QDateTime(QDate(2026, 12, 10), QTime(9, 30)))
{
    // The prompts object that was in place is kept in m_prompts and put back by the destructor;
    // meanwhile each reconcile message is appended to `refusals` instead of being shown.
    m_prompts = DataSetPrompts::install(recorders::windowPrompts(refusals));
    // Instead of starting another program, each temporary copy is read back and recorded under its
    // file name, and returning true reports the open as done.
    SetTempFileOpener(
        [this](const QString &path) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            openedFiles.append({QFileInfo(path).fileName(), file.readAll()});
            return true;
        },
        std::chrono::milliseconds(0));
    // Every test starts from the demo cases, including kEditingCase, kReturnedCase and
    // kAcceptedCase.
    declarations.seedDemo();
    // The remembered address lives as long as the program: each test starts without one.
    for (QString *last : {&LastA01, &LastA02, &LastA03, &LastA05, &LastA07, &LastA08, &LastA09, &LastA10, &LastA11})
        last->clear();
}

CcmEditorTest::~CcmEditorTest()
{
    // The tabs and the main form are destroyed first, and settle runs the deletions they queue,
    // before the opener and prompts those windows might still call are restored.
    tabs.reset();
    form.reset();
    probe::settle();
    SetTempFileOpener({});
    DataSetPrompts::install(std::move(m_prompts));
}

TMainForm &CcmEditorTest::main()
{
    if (form)
        return *form;
    // Logs in as `user`, so a test that changes the user must do so before the first call.
    steps.loginAs(QString::fromStdString(user));
    return open();
}

TCCMFrame &CcmEditorTest::openFrame(const QString &ccmid)
{
    TClientSession &session = main();
    // One page control serves all editors of a test and is created on first need, with a first tab
    // standing where the case list is.
    if (!tabs) {
        tabs = std::make_unique<TevPageControl>();
        tabs->resize(1200, 800);
        tabs->NewTabSheet(QStringLiteral("申報案件"));
        tabs->show();
    }
    // The tab is keyed by ccmid: opening a key that is already open returns the existing tab, so
    // the same case yields the same editor.
    QWidget *tab = OpenTabSheet(tabs.get(), QStringLiteral("新案件"), ccmid, FrameClass<TCCMFrame>(session));
    probe::settle();
    auto *frame = tab->findChild<TCCMFrame *>();
    if (!frame)
        throw probe::Error(QStringLiteral("no editor on the tab of ") + ccmid);
    return *frame;
}

TCCMFrame &CcmEditorTest::newFrame()
{
    return openFrame(NewGuidString());
}

QString CcmEditorTest::tabCaption(TCCMFrame &frame) const
{
    return tabs->tabText(tabs->indexOf(frame.parentWidget()));
}

std::string CcmEditorTest::value(const std::string &query)
{
    return sqltext::value(server.database().lock().handle(), query);
}

std::string CcmEditorTest::caseValue(const QString &ccmid, const char *column)
{
    return value(std::string("SELECT ") + column + " FROM ccm_case WHERE CCMID = '" + ccmid.toStdString() + "'");
}

void CcmEditorTest::upload(TCCMFrame &frame, probe::DialogScript &script, const QStringList &paths)
{
    // The script answers the file choice with `paths`, and once the attachment dialog is modal,
    // "新增" and then "確認上傳" are pressed in it.
    script.files(paths);
    auto guard = probe::whenModal([](QDialog *dialog) {
        probe::trigger(dialog, QStringLiteral("新增"));
        probe::trigger(dialog, QStringLiteral("確認上傳"));
    });
    probe::trigger(&frame, QStringLiteral("附件/新增"));
}

ApplyCounter &CcmEditorTest::countApplies(TCCMFrame &frame)
{
    platform::data::DataSet &set = *frame.cdCCM->ClientDataSet();
    // The counter wraps the data set's current provider and takes its place, so each apply is
    // counted and then passed on to the server; m_counters keeps the counter alive for the rest of
    // the test.
    m_counters.push_back(std::make_unique<ApplyCounter>(*set.provider()));
    set.setProvider(m_counters.back().get());
    return *m_counters.back();
}

bool CcmEditorTest::progressEnded()
{
    TStatusBar *bar = main().StatusBar;
    // All three must hold: the bar at zero, its text hidden and the hint panel empty.
    return bar->ProgressBar()->value() == 0 && !bar->ProgressBar()->isTextVisible()
        && bar->HintPanel()->text().isEmpty();
}

void CcmEditorTest::inAddressTool(QDialog &d, int index, std::function<void(TAddrDialog &)> step)
{
    // Stays false if no modal dialog opened, which the final check reports.
    bool ran = false;
    auto guard = probe::whenModal([&](QDialog *shown) {
        auto *dialog = dynamic_cast<TAddrDialog *>(shown);
        // ASSERT_TRUE returns from the lambda early, so `step` never runs on a dialog of another
        // class.
        ASSERT_TRUE(dialog);
        ran = true;
        step(*dialog);
    });
    QList<TevButton *> tools;
    // Every button captioned "地址工具" under the dialog is collected, and `index` picks among them; a
    // dialog with two addresses has tools 0 and 1.
    for (TevButton *b : d.findChildren<TevButton *>())
        if (b->text() == u("地址工具"))
            tools << b;
    // Fails and returns before indexing when the dialog has too few tools.
    ASSERT_LT(index, tools.size());
    tools[index]->click();
    probe::settle();
    EXPECT_TRUE(ran);
}

void CcmEditorTest::pick(TevComboBox *combo, const QString &item)
{
    combo->showPopup();
    combo->hidePopup();
    // Lets the fetched items arrive before choosing, as a user would wait for the list.
    probe::settle();
    probe::choose(combo, item);
}

QString CcmEditorTest::scratchFile(const QString &name, const QByteArray &contents)
{
    // The file lives in the fixture's temporary folder and is closed when `file` leaves scope,
    // before the path is returned.
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(contents);
    return path;
}

} // namespace ccmeditor
