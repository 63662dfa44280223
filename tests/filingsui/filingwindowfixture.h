#pragma once

// A filing module's windows against the in-process reference server (support/serverfixture.h)
// over HTTP on loopback: a main window logged in as the demo user, a fixed clock, and recorders
// in place of the reconcile dialog, the report preview, the shell and the temporary files'
// program; the menu's openers are the program's own. A module's fixture adds its server module,
// seeds it and starts the server.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "filings/family/receiptcells.h"
#include "tests/frame/framefixture.h"
#include "library/remotedata/datasetprompts.h"
#include "library/reports/preview.h"
#include "library/window/shell.h"
#include "platform/clock.h"
#include "server/core/server.h"
#include "tests/support/probe.h"
#include "tests/support/serverfixture.h"
#include "tests/support/utf8.h"

class TevRecordGridView;

namespace filingui {

inline const std::string kDemoUser = "1234王小明";
inline const std::string kOtherUser = "5678李大華";

// A file the user's program was given: its name and contents when it was opened.
struct OpenedFile {
    QString name;
    QByteArray contents;
    QString path;
};

// A memo view of a shown report, in millimetres.
struct ShownText {
    double top, left, width, height;
    QString text, style;
    int hAlign, vAlign;
};

// Expects the shown report's memo views to be `cells` in order (text, top, left and height);
// the cells' texts.
QStringList expectShownCells(const QList<ShownText> &shown, const filings::ReceiptCells &cells);

// "案件申請" of a module window's current case, the question "確認正式申請本案件" answered
// `confirm` when asked; the messages the user was shown or asked, in order.
QStringList submitCurrentCase(QWidget *window, bool confirm = true);

// Whether the action of `root` captioned `caption` is enabled, once the events have settled.
bool enabled(QWidget *root, const char *caption);

// The captions of the view's visible columns, in order.
QStringList columnCaptions(TevRecordGridView *view);

// Whether the item, group or button at `path` exists and is shown.
bool has(QWidget *root, const QString &path);
bool hasGroup(QWidget *root, const QString &path);
bool hasButton(QWidget *root, const QString &caption);

// Adds `files` (path and the kind chosen for it) through the editor's "附件/新增" and the
// upload dialog with kinds: each file with its kind, then "確認上傳".
void attachWithKinds(QWidget *editor, const QList<std::pair<QString, QString>> &files);
// The texts of a shown report, in order.
QStringList texts(const QList<ShownText> &shown);

// Files a test writes for the user to choose, in a folder of its own.
class Scratch
{
public:
    QString write(const QString &name, const QByteArray &bytes);
    // A small picture (PNG).
    QString picture(const QString &name);

private:
    QTemporaryDir m_dir;
};

class FilingWindowTest : public WindowTest
{
protected:
    FilingWindowTest();
    ~FilingWindowTest() override;

    // The main window logged in as the demo user, its menu entries opening what the program's
    // open.
    TMainForm &main();

    platform::clock::FixedClock clock;

    // What the recorders received.
    QStringList refusals;          // reconcile messages (the rows stay pending, as "略過" keeps them)
    QList<OpenedFile> openedFiles; // temporary copies handed to the user's program
    QStringList openedUrls;
    QList<QList<ShownText>> reports; // every report shown, its memo views

private:
    std::unique_ptr<DataSetPrompts> m_prompts;
    std::unique_ptr<ReportViewer> m_viewer;
    std::unique_ptr<ShellOpener> m_shell;
};

} // namespace filingui
