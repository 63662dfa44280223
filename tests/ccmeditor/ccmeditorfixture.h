#pragma once

// The declaration editor and its dialogs against the in-process reference server over HTTP on
// loopback: the declarations with their demo cases, a main window logged in as the demo user,
// a fixed clock, the editor on a keyed tab of a page control as the case window holds it, and
// recorders in place of the reconcile dialog and of the program that opens temporary copies.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "declarations/editor/ccmframe.h"
#include "tests/frame/framefixture.h"
#include "platform/clock.h"
#include "server/declarations/department.h"
#include "tests/support/probe.h"

#include "platform/data/provider.h"
#include "tests/support/utf8.h"

class TAddrDialog;
class TevComboBox;
class TevPageControl;
class DataSetPrompts;

namespace ccmeditor {

inline const QString kEditingCase = QStringLiteral("{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7F258}");
inline const QString kReturnedCase = QStringLiteral("{3E9A5B17-6C2D-4E81-B0F4-A7D3C5E1F962}");
inline const QString kAcceptedCase = QStringLiteral("{0B6F4C22-8E1D-4A7B-9C35-D2E4F6A8B013}");

// A file the user's program was given: its name and contents when it was opened.
struct OpenedFile {
    QString name;
    QByteArray contents;
};

// Counts what a data set applies, passing everything on to the server.
class ApplyCounter : public platform::data::Provider
{
public:
    explicit ApplyCounter(platform::data::Provider &next) : m_next(next) {}
    int applies = 0;
    platform::data::OpenResult open(const platform::data::OpenRequest &request) override
    {
        return m_next.open(request);
    }
    platform::data::ApplyResult apply(const platform::data::ApplyRequest &request) override
    {
        ++applies;
        return m_next.apply(request);
    }

private:
    platform::data::Provider &m_next;
};

class CcmEditorTest : public FrameTest
{
protected:
    CcmEditorTest();
    ~CcmEditorTest() override;

    // The main window, logged in (as the demo user unless `user` is set before).
    TMainForm &main();
    // An editor for `ccmid` on a new keyed tab, as the case window opens it.
    TCCMFrame &openFrame(const QString &ccmid);
    // A new case's editor (a fresh key).
    TCCMFrame &newFrame();
    // The caption of the tab the editor stands on.
    QString tabCaption(TCCMFrame &frame) const;

    fireserver::declarations::Department &department() { return declarations.department(); }
    void sql(const std::string &text) { server.database().lock().exec(text); }
    std::string value(const std::string &query);
    std::string caseValue(const QString &ccmid, const char *column);
    // Uploads files through the editor's "新增" of its attachments, the file choice answered by
    // `script`.
    void upload(TCCMFrame &frame, probe::DialogScript &script, const QStringList &paths);
    // Counts the applies of the editor's case (with its pages and attachments) from now on.
    ApplyCounter &countApplies(TCCMFrame &frame);
    // The status bar's progress is over: no count shown, no hint.
    bool progressEnded();
    // Presses `button` under `owner` and runs `step` in the dialog it shows, which must be a Dialog.
    template <class Dialog>
    void inDialog(QWidget *owner, const char *button, std::function<void(Dialog &)> step)
    {
        bool ran = false;
        auto guard = probe::whenModal([&](QDialog *shown) {
            auto *dialog = dynamic_cast<Dialog *>(shown);
            ASSERT_TRUE(dialog) << shown->metaObject()->className();
            ran = true;
            step(*dialog);
        });
        probe::trigger(owner, u(button));
        EXPECT_TRUE(ran) << button;
    }
    // Presses a dialog's "地址工具" (the index-th) and runs `step` in the address dialog.
    void inAddressTool(QDialog &d, int index, std::function<void(TAddrDialog &)> step);
    // Drops a postal list down (it fills itself) and chooses `item`, as a user does.
    static void pick(TevComboBox *combo, const QString &item);
    // A file in the test's scratch folder.
    QString scratchFile(const QString &name, const QByteArray &contents);

    platform::clock::FixedClock clock;
    std::string user = "1234王小明";
    std::unique_ptr<TevPageControl> tabs;
    QStringList refusals;          // reconcile messages (the rows stay pending)
    QList<OpenedFile> openedFiles; // temporary copies handed to the user's program

private:
    std::unique_ptr<DataSetPrompts> m_prompts;
    std::vector<std::unique_ptr<ApplyCounter>> m_counters;
};

} // namespace ccmeditor
