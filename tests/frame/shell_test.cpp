#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

#include "library/ui/evmessages.h"
#include "library/window/shell.h"
#include "tests/support/probe.h"
#include "tests/support/recorders.h"

namespace {

// Records what the shell was asked to do and answers as configured.
struct RecordingOpener : ShellOpener {
    struct Log {
        QStringList documents, urls, programs;
        QList<QStringList> arguments;
        bool answer = true;
    };
    explicit RecordingOpener(std::shared_ptr<Log> log) : log(std::move(log)) {}
    bool openDocument(const QString &path) override
    {
        log->documents << path;
        return log->answer;
    }
    bool openUrl(const QUrl &url) override
    {
        log->urls << url.toString();
        return log->answer;
    }
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        log->programs << program;
        log->arguments << arguments;
        return log->answer;
    }
    std::shared_ptr<Log> log;
};

class ShellTest : public ::testing::Test
{
protected:
    ShellTest() { previous = SetShellOpener(std::make_unique<RecordingOpener>(log)); }
    ~ShellTest() override { SetShellOpener(std::move(previous)); }

    QString makeFile(const QString &dir, const QString &name, const QByteArray &content = "pdf")
    {
        const QString path = QDir(dir).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    std::shared_ptr<RecordingOpener::Log> log = std::make_shared<RecordingOpener::Log>();
    std::unique_ptr<ShellOpener> previous;
    QTemporaryDir dir;
};

TEST_F(ShellTest, DocumentsUrlsAndProgramsGoToTheOpener)
{
    const QString doc = makeFile(dir.path(), QStringLiteral("申報 書 (1).pdf"));
    EXPECT_TRUE(ShellOpenFile(doc));
    EXPECT_EQ(log->documents, QStringList{doc}); // blanks need no quoting

    // A file with an execute bit is still a document: the desktop decides what opens it.
    const QString script = makeFile(dir.path(), QStringLiteral("附件.sh"), "#!/bin/sh\ntouch ran\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(ShellOpen(script));
    EXPECT_TRUE(ShellOpenFile(script));
    EXPECT_EQ(log->documents, (QStringList{doc, script, script}));
    EXPECT_TRUE(log->programs.isEmpty());

    // Only our own programs are started, with their arguments as given.
    const QString program = makeFile(dir.path(), QStringLiteral("UpdateCln"));
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(StartProgram(program, {QStringLiteral("http://h/UpdateISAPI.dll/bin"), QStringLiteral("fire client")}));
    EXPECT_EQ(log->programs, QStringList{program});
    EXPECT_EQ(log->arguments.value(0), (QStringList{"http://h/UpdateISAPI.dll/bin", "fire client"}));

    EXPECT_TRUE(OpenUrl(QStringLiteral("https://example.org/說明?a=1 b")));
    EXPECT_EQ(log->urls.size(), 1);
    EXPECT_FALSE(OpenUrl(QString()));
    EXPECT_EQ(log->urls.size(), 1);

    log->answer = false;
    EXPECT_FALSE(OpenUrl(QStringLiteral("https://example.org")));
}

// When no program takes the file: the question, then the save, across file systems too.
TEST_F(ShellTest, UnopenableFileIsOfferedForSaving)
{
    log->answer = false;
    QTemporaryDir other(QStringLiteral("/dev/shm/frame-test-XXXXXX")); // another file system
    struct Case {
        const char *name;
        bool yes;
        QString target; // "" = the save dialog is cancelled
        bool result;
        bool sourceKept;
        bool messageShown;
    };
    const QString sameFs = dir.filePath(QStringLiteral("saved/a.pdf"));
    QDir().mkpath(dir.filePath(QStringLiteral("saved")));
    const QString crossFs = other.isValid() ? other.filePath(QStringLiteral("b.pdf")) : QString();
    const QString existing = dir.filePath(QStringLiteral("saved/exists.pdf"));
    makeFile(dir.filePath(QStringLiteral("saved")), QStringLiteral("exists.pdf"), "old");
    const Case cases[] = {
        {"declined", false, {}, false, true, false},
        {"save cancelled", true, QString(), true, true, false},
        {"same file system", true, sameFs, false, false, false},
        {"other file system", true, crossFs, false, false, false},
        {"replacing a file", true, existing, false, false, false},
        {"unwritable target", true, dir.filePath(QStringLiteral("missing/folder/c.pdf")), true, true, true},
    };
    for (const Case &c : cases) {
        if (QString::fromUtf8(c.name) == QLatin1String("other file system") && crossFs.isEmpty())
            continue; // no second file system here
        const QString source = makeFile(dir.path(), QStringLiteral("附件 1.pdf"), "content");
        const QString startsIn = SaveFolder(); // the folder last saved into, else the documents folder
        probe::DialogScript script;
        script.answer(c.yes);
        if (c.yes)
            script.file(c.target);
        if (c.messageShown)
            script.acknowledge();
        EXPECT_EQ(ShellOpenFile(source), c.result) << c.name;
        EXPECT_EQ(QFileInfo::exists(source), c.sourceKept) << c.name;
        ASSERT_GE(script.calls().size(), 1) << c.name;
        EXPECT_EQ(script.calls().first().message, QStringLiteral("無法執行預設程式, 是否存檔 ?")) << c.name;
        if (c.yes) {
            // The save dialog proposes the file's name in the documents folder, with its
            // extension as default extension and the type text ".pdf files".
            ASSERT_GE(script.calls().size(), 2) << c.name;
            const probe::Call &save = script.calls()[1];
            EXPECT_EQ(save.kind, QStringLiteral("SaveFileName"));
            EXPECT_EQ(save.message, QStringLiteral("pdf"));
            EXPECT_EQ(save.caption, QStringLiteral(".pdf files|*.pdf"));
            EXPECT_EQ(save.fileName, QStringLiteral("附件 1.pdf"));
            EXPECT_EQ(save.folder, startsIn);
            EXPECT_FALSE(save.folder.isEmpty());
        }
        if (c.yes && !c.target.isEmpty() && !c.sourceKept) {
            QFile saved(c.target);
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << c.name;
            EXPECT_EQ(saved.readAll(), QByteArray("content")) << c.name;
        }
        if (c.messageShown) {
            EXPECT_TRUE(script.messages().last().contains(c.target)) << c.name;
        }
        QFile::remove(source);
    }
}

// The user's file at the target is replaced only by a whole new one: a move whose copy fails
// (here: a source that is no regular file, on another file system) leaves both where they were.
TEST_F(ShellTest, AFailedMoveKeepsTheUsersFile)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/frame-test-XXXXXX"));
    if (!other.isValid())
        GTEST_SKIP() << "no second file system";
    const QString source = other.filePath(QStringLiteral("pipe.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
    const QString target = makeFile(dir.path(), QStringLiteral("mine.pdf"), "the user's file");
    EXPECT_FALSE(MoveFileReplacing(source, target));
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the user's file"));
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("mine.pdf")});
}

// A save dialog starts in the folder the user last saved into in this run, while it exists; else
// in the documents folder, else in the home folder; never in the program's folder. A folder the
// caller names is the one it starts in.
TEST_F(ShellTest, ASaveDialogStartsWhereTheUserLastSavedElseInTheDocumentsFolder)
{
    QTemporaryDir home, elsewhere;
    const QString documents = home.filePath(QStringLiteral("Documents"));
    const QString chosen = elsewhere.filePath(QStringLiteral("存放"));
    ASSERT_TRUE(QDir().mkpath(documents) && QDir().mkpath(chosen));
    const QByteArray homeBefore = qgetenv("HOME"), configBefore = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    const auto startsIn = [](const QString &initialFolder, const QString &answer) {
        probe::DialogScript script;
        script.file(answer);
        SaveFileName(QStringLiteral("pdf"), QStringLiteral("PDF檔 (*.pdf)|*.pdf"), initialFolder, QString());
        return script.calls().size() == 1 ? script.calls().at(0).folder : QStringLiteral("<no dialog>");
    };
    startsIn(chosen, QDir(chosen).filePath(QStringLiteral("申報書.pdf")));
    EXPECT_EQ(startsIn({}, {}), chosen) << "where the user last saved";
    EXPECT_EQ(startsIn({}, {}), chosen) << "a cancelled dialog changes nothing";
    EXPECT_EQ(startsIn(documents, {}), documents) << "the caller's folder";
    ASSERT_TRUE(QDir(chosen).removeRecursively());
    EXPECT_EQ(startsIn({}, {}), documents) << "the last folder gone";
    ASSERT_TRUE(QDir(documents).removeRecursively());
    EXPECT_EQ(startsIn({}, {}), home.path()) << "no documents folder";
    qputenv("HOME", homeBefore);
    configBefore.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", configBefore);
}

} // namespace

// On a desktop with no program for a document or an address, what the user asked for ends in a
// message that names the file or the address; where the desktop takes it, nothing is said.
TEST_F(ShellTest, WhatNoProgramTakesIsToldWithWhereToFindIt)
{
    const QString saved = makeFile(dir.path(), QStringLiteral("檢修 申報書.pdf"));
    const QString url = QStringLiteral("https://www.jiling-fire.example/forms/fire-prevention.html");
    struct Case {
        const char *name;
        std::function<bool()> action;
        QString where; // what the message must name
    };
    const Case cases[] = {
        {"saved document", [&] { return ShellOpenOrTell(saved); }, saved},
        {"web address", [&] { return OpenUrlOrTell(url); }, url},
    };
    for (const Case &c : cases) {
        {
            recorders::NoDesktopPrograms bare;
            probe::DialogScript script;
            script.acknowledge();
            EXPECT_FALSE(c.action()) << c.name;
            ASSERT_EQ(script.calls().size(), 1) << c.name;
            EXPECT_EQ(script.calls().first().kind, QStringLiteral("ShowMessageDialog")) << c.name;
            EXPECT_TRUE(script.messages().first().contains(c.where)) << script.messages().first().toStdString();
        }
        EXPECT_TRUE(QFileInfo::exists(saved)) << c.name; // the file stays for the user
        probe::DialogScript quiet;                       // the recorder takes everything
        EXPECT_TRUE(c.action()) << c.name;
        EXPECT_TRUE(quiet.calls().isEmpty()) << c.name;
    }
}
