#pragma once

// The fire-prevention windows against the in-process reference server over HTTP on loopback:
// the module "ICGMRM" with its demo data (two users' cases in every status), a main window
// logged in as the demo user, a fixed clock, and recorders in place of the reconcile dialog,
// the report preview, the shell and the temporary files' program.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "filings/cgm/cgmdatasets.h"
#include "filings/cgm/ui/cgmframe.h"
#include "filings/cgm/ui/cgmquery.h"
#include "fireserver/filings/cgm.h"
#include "framefixture.h"
#include "grids/evgrid.h"
#include "library/data/datasetprompts.h"
#include "platform/clock.h"
#include "probe/probe.h"
#include "reports/preview.h"
#include "ui/evbutton.h"
#include "window/shell.h"

class TCodeRep;

namespace cgmui {

inline const std::string kDemoUser = "1234王小明";
inline const std::string kOtherUser = "5678李大華";

// The demo cases by number ("{0C6D0000-5EED-4C9A-8F00-000000000007}").
QString demoId(int n);
std::string id(int n);
QString u(const char *utf8);

// A file the user's program was given: its name and contents when it was opened.
struct OpenedFile
{
    QString name;
    QByteArray contents;
    QString path;
};

// A memo view of a shown report, in millimetres.
struct ShownText
{
    double top, left, width, height;
    QString text, style;
    int hAlign, vAlign;
};

class CgmWindowTest : public ::testing::Test
{
protected:
    CgmWindowTest();
    ~CgmWindowTest() override;

    // The main window logged in as the demo user, the module openers installed as the
    // program installs them.
    TMainForm &main();
    // The fire-prevention window, opened from the menu.
    TCGMQuery &window();
    // Reads the list, goes to `key` and opens its tab; the editor on it.
    TCGMFrame &openCase(const QString &key);
    // The list's keys in order.
    QStringList listedKeys();

    // A case of the demo user made on the server, "編輯中" unless said otherwise.
    QString addCase(int n, int kind, const char *status = "編輯中", const char *name = "測試場所");

    void sql(const std::string &text) { server.database().lock().exec(text); }
    std::string value(const std::string &query);
    std::string caseValue(const QString &key, const char *column);

    fireserver::Server server;
    fireserver::filings::CgmModule cgm{server};
    platform::clock::FixedClock clock;
    QTemporaryDir folder;
    StubSteps steps;
    std::unique_ptr<TMainForm> form;

    // What the recorders received.
    QStringList refusals;           // reconcile messages (the rows stay pending, as "略過" keeps them)
    QList<OpenedFile> openedFiles;  // temporary copies handed to the user's program
    QStringList openedUrls;
    QList<QList<ShownText>> reports; // every report shown, its memo views

private:
    std::unique_ptr<DataSetPrompts> m_prompts;
    std::unique_ptr<ReportViewer> m_viewer;
    std::unique_ptr<ShellOpener> m_shell;
};

} // namespace cgmui
