#pragma once

// The declarations window against the in-process reference server over HTTP on loopback: the
// declarations with their demo cases, a main window logged in as the demo user with the
// program's own menu openers, a fixed clock, and recorders in place of the reconcile dialog and
// of the desktop's opener of documents.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "declarations/window/ccmform.h"
#include "tests/frame/framefixture.h"
#include "platform/clock.h"
#include "server/declarations/department.h"
#include "tests/support/probe.h"
#include "tests/support/recorders.h"
#include "tests/support/utf8.h"

class TCCMFrame;

namespace ccmwindow {

inline const QString kEditingCase = QStringLiteral("{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7F258}");  // 霽光商行
inline const QString kReturnedCase = QStringLiteral("{3E9A5B17-6C2D-4E81-B0F4-A7D3C5E1F962}"); // 北湖小吃店
inline const QString kAcceptedCase = QStringLiteral("{0B6F4C22-8E1D-4A7B-9C35-D2E4F6A8B013}"); // 松濤補習班

class CcmWindowTest : public FrameTest
{
protected:
    CcmWindowTest();
    ~CcmWindowTest() override;

    // The main window, logged in as `user`.
    TMainForm &main();
    // The declarations window, opened from the menu (the notices dialog, when one comes, is
    // for the test to handle).
    TCCMForm &window();
    // Goes to `key` in the list; throws when it is not listed.
    void locate(const QString &key);
    // Opens `key` from the list with "編輯案件"; its editor.
    TCCMFrame &openCase(const QString &key);
    TCCMFrame &frameOf(const QString &key);
    // The keys the list shows, in order.
    QStringList listedKeys();
    // Whether the action of this caption is enabled now.
    bool enabled(const QString &caption);

    fireserver::declarations::Department &department() { return declarations.department(); }
    // The first column of the query's first row ("<null>", "<none>" without a row).
    std::string value(const std::string &query);
    std::string caseValue(const QString &key, const char *column);
    // Every stored row of the declarations' tables, to show that nothing changed.
    std::string dumpAll();
    // A declaration of `owner` stored directly: demo-like and complete unless the columns say
    // otherwise ("COLUMN = value" assignments in SQL, applied after the insert).
    QString storeCase(const std::string &assignments = {}, const std::string &owner = "1234王小明");
    // A page of form `form` with `data` on `key`.
    void storePage(const QString &key, int form, const std::string &data, const std::string &note = {});
    // An attachment of `kind` with its file.
    QString storeAttachment(const QString &key, int seq, const std::string &kind, const std::string &name,
                            const QByteArray &bytes = QByteArrayLiteral("bytes"));
    QString scratchPath(const QString &name) const { return folder.filePath(name); }

    platform::clock::FixedClock clock;
    std::string user = "1234王小明";
    QStringList refusals; // reconcile messages (the rows stay pending)
    QList<recorders::OpenedDocument> opened;

private:
    std::unique_ptr<DataSetPrompts> m_prompts;
    std::unique_ptr<ShellOpener> m_shell;
};

} // namespace ccmwindow
