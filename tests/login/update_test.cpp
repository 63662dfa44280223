// The automatic update against the reference server on loopback: version records and their
// comparison, downloads in pieces with the progress bar, the local version decisions, the
// whole-file replacement and a service that never ends its download.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <string>
#include <vector>

#include "frame/update/autoupdateprogress.h"
#include "frame/update/core/autoupdate.h"
#include "frame/update/core/filenames.h"
#include "frame/update/core/version.h"
#include "server/core/server.h"

namespace {

QByteArray record(const char *version)
{
    return QByteArray("\0FireFile", 9) + "Version=" + version + QByteArray(1, '\0');
}

// A failed open stops only this helper through ASSERT_TRUE; the calling test goes on with its next
// check.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A missing or unreadable file reads as an empty array, so the checks on files that must stay
// absent compare against empty bytes.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fills deterministic bytes that differ by seed. The i * 7 term alone would repeat every 256
// bytes; i / 251 shifts it. With seed 0, offsets 0 and 256 give 0 and 1792 + 1, which is 1 modulo
// 256.
QByteArray pattern(int size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + i / 251);
    return bytes;
}

// VersionIsNewer answers true when the texts differ and the wanted version is not below the local
// one when read as four numbers. An empty local version counts as older.
TEST(UpdateVersion, VersionIsNewerComparesFourNumbers)
{
    struct Case {
        const char *wanted, *local;
        bool newer;
    };
    const Case cases[] = {
        {"1.0.2.14", "1.0.2.14", false},                              // equal texts
        {"1.0.2.14", "1.0.2.9", true},                                // numbers, not text
        {"1.0.2.9", "1.0.2.14", false},       {"1.0.2.14", "", true}, // no local version: fetch
        {"7.0.7.0", "7.0.7.0", false},        {"7.0.7.0", "8.0.0.0", false},  {"7.0.10.0", "7.0.9.99", true},
        {"01.0.2.14", "1.0.2.14", true},                                      // same numbers, other form
        {"3.0.1.41495", "3.0.1.41494", true}, {"1.0.0.0.5", "1.0.0.0", true}, // parts beyond four only make the texts
                                                                              // differ
    };
    for (const Case &c : cases)
        EXPECT_EQ(VersionIsNewer(QString::fromLatin1(c.wanted), QString::fromLatin1(c.local)), c.newer)
            << c.wanted << " over " << c.local;

    // Fewer than four parts, a non-numeric part or an empty wanted version throws UpdateError,
    // even though an empty local version is accepted above.
    for (const auto &[wanted, local] : std::vector<std::pair<QString, QString>>{
             {"1.0.2", "1.0.2.14"}, {"1.0.2.14", "1.0.2"}, {"1.0.x.14", "1.0.2.14"}, {"", "1.0.0.0"}})
        EXPECT_THROW(VersionIsNewer(wanted, local), UpdateError)
            << wanted.toStdString() << " / " << local.toStdString();
}

// GetFileVersion scans the whole file for the record and returns an empty string when no valid
// four-number record is found, or when the file is missing.
TEST(UpdateVersion, GetFileVersionReadsTheEmbeddedRecord)
{
    QTemporaryDir folder;
    struct Case {
        const char *name;
        QByteArray content;
        const char *version;
    };
    // A valid record needs exactly four decimal parts of at most 65535 and a closing NUL.
    // "unterminated" is 9 + 8 + 7 = 24 bytes, with no NUL after the version.
    const Case cases[] = {
        {"record inside other bytes", pattern(5000, 1) + record("1.2.3.4") + pattern(300, 2), "1.2.3.4"},
        {"largest parts", record("65535.0.65535.7"), "65535.0.65535.7"},
        {"no record", pattern(4000, 3), ""},
        {"empty file", QByteArray(), ""},
        {"three parts", record("1.2.3"), ""},
        {"part too large", record("1.2.3.65536"), ""},
        {"letters", record("1.2.a.4"), ""},
        {"unterminated", QByteArray("\0FireFileVersion=1.2.3.4", 24), ""},
        // A broken record does not hide a good one after it.
        {"bad then good", record("9.9") + pattern(10, 4) + record("2.0.0.1"), "2.0.0.1"},
    };
    for (const Case &c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        writeFile(path, c.content);
        EXPECT_EQ(GetFileVersion(path), QString::fromLatin1(c.version)) << c.name;
    }
    EXPECT_EQ(GetFileVersion(folder.filePath(QStringLiteral("missing"))), QString());

    // What the build gives our own binaries, and a third-party module without a record.
    EXPECT_EQ(GetFileVersion(QStringLiteral(FIRE_UPDATER_PATH)), QStringLiteral(FIRE_PROJECT_VERSION));
    // The signing library reports its own version constant, not the project version.
    EXPECT_EQ(GetFileVersion(QStringLiteral(FIRE_HISECURE_PATH)), kSigningLibraryVersion);
    EXPECT_EQ(GetFileVersion(QStringLiteral("/usr/lib/softhsm/libsofthsm2.so")), QString());
}

// The SSL path is chosen by a case-sensitive search for "https" anywhere in the base address, not
// only in the scheme. LocalFileName drops a ".exe" ending but keeps ".dll".
TEST(UpdateVersion, UpdatePathFollowsTheBaseAddress)
{
    struct Case {
        const char *base, *url;
    };
    const Case cases[] = {
        {"http://host", "http://host/UpdateISAPI.dll/bin"},
        {"https://host", "https://host/UpdateSSLAPI.dll/Bin"},
        {"HTTPS://host", "HTTPS://host/UpdateISAPI.dll/bin"},                  // the test is case-sensitive
        {"http://https.example", "http://https.example/UpdateSSLAPI.dll/Bin"}, // anywhere
    };
    for (const Case &c : cases)
        EXPECT_EQ(UpdateServiceUrl(QString::fromLatin1(c.base)), QString::fromLatin1(c.url)) << c.base;
    EXPECT_EQ(LocalFileName(QStringLiteral("UpdateCln.exe")), QStringLiteral("UpdateCln"));
    EXPECT_EQ(LocalFileName(QStringLiteral("HiSecure.dll")), QStringLiteral("HiSecure.dll"));
    EXPECT_EQ(LocalFileName(QStringLiteral("HiCOSPKCS11.dll")), QStringLiteral("HiCOSPKCS11.dll"));
}

// gtest builds a new fixture for each test, so every test gets its own started loopback server and
// an empty temporary folder.
class UpdateServerTest : public ::testing::Test
{
protected:
    UpdateServerTest() { server.start(); }
    QString base() const { return QString::fromStdString(server.baseUrl()); }
    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }

    fireserver::Server server;
    QTemporaryDir folder;
};

// Pieces of 102400 bytes; the bar moves one step per piece and ends at its maximum.
TEST_F(UpdateServerTest, DownloadsInPiecesWithTheBar)
{
    struct Case {
        const char *name;
        int size;
        bool extraEmptyPiece;
        std::vector<int> positions;
    };
    // The bar positions are the piece ends, with the last one cut at the file size: 250000 bytes
    // gives 102400, 204800 and 250000. An extra empty piece from the server reports the final
    // position once more.
    const Case cases[] = {
        {"three pieces", 250000, false, {102400, 204800, 250000}},
        {"exact fit", 204800, false, {102400, 204800}},
        {"exact fit with empty piece", 204800, true, {102400, 204800, 204800}},
        {"one byte", 1, false, {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case stores its file under its own name, so one server serves all four sizes.
        server.controls().setExtraEmptyChunk(c.extraEmptyPiece);
        const QByteArray content = pattern(c.size, char(c.size));
        server.putFile(c.name, "1.0.0.0", std::string_view(content.constData(), std::size_t(content.size())));
        const QString target = path(c.name);
        // An old file is written first, so the checks show that the download replaced it.
        writeFile(target, "old");

        TAutoUpdateProgress update(base(), folder.path());
        std::vector<int> positions;
        int maximum = -1;
        // OnPiece is called once per received piece with the live bar, so the test records what
        // the user would see at each step.
        update.OnPiece = [&](const QProgressBar &bar) {
            positions.push_back(bar.value());
            maximum = bar.maximum();
        };
        update.UpdateFile(target);
        EXPECT_EQ(positions, c.positions);
        EXPECT_EQ(maximum, c.size);
        EXPECT_EQ(readFile(target), content);
        // The replaced file must be executable, because downloads include program binaries.
        EXPECT_TRUE(QFileInfo(target).isExecutable());

        // The plain variant fetches the same bytes.
        writeFile(target, "old");
        TAutoUpdate plain(base(), folder.path());
        plain.UpdateFile(target);
        EXPECT_EQ(readFile(target), content);
    }
    // The extra-empty-piece setting is switched off again after the loop.
    server.controls().setExtraEmptyChunk(false);
}

// Events keep flowing while a file downloads (the window paints, timers run), but a click on a
// menu or button and a window close wait until the file is in place.
TEST_F(UpdateServerTest, TheProgressWindowPumpsEventsButNoUserInput)
{
    // 250000 bytes make three pieces of 102400, which the pieces == 3 check relies on.
    const QByteArray content = pattern(250000, 7);
    server.putFile("input.bin", "1.0.0.0", std::string_view(content.constData(), std::size_t(content.size())));
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("登出"), &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    int timerRuns = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++timerRuns; });
    // A zero-interval timer counts loop turns, so timerRuns > 0 proves that events were processed
    // during the download.
    timer.start(0);

    TAutoUpdateProgress update(base(), folder.path());
    int pieces = 0;
    update.OnPiece = [&](const QProgressBar &) {
        // The input is posted only at the first piece, so the next pieces' event processing has to
        // deal with it.
        if (++pieces != 1)
            return;
        const QPointF centre = QPointF(button->rect().center());
        QCoreApplication::postEvent(button,
                                    new QMouseEvent(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre),
                                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(button,
                                    new QMouseEvent(QEvent::MouseButtonRelease, centre, button->mapToGlobal(centre),
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        // The close event is posted to the window behind the update, not to the progress form.
        QCoreApplication::postEvent(&window, new QCloseEvent);
        QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
    };
    update.UpdateFile(path("input.bin"));
    EXPECT_EQ(readFile(path("input.bin")), content);
    EXPECT_EQ(pieces, 3);
    EXPECT_GT(timerRuns, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(window.isVisible());
    // After the download, a final event pass shows that the click, key and close were discarded
    // and not merely queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 0); // dropped, not merely delayed into the next step of the login
    EXPECT_TRUE(window.isVisible());
}

TEST_F(UpdateServerTest, NothingToFetchLeavesTheFileAlone)
{
    // A zero-length file on the server and a name the server lacks must both leave the local file
    // untouched, in both variants.
    server.putFile("empty.bin", "1.0.0.0", "");
    for (const char *name : {"empty.bin", "unknown.bin"}) {
        writeFile(path(name), "keep me");
        TAutoUpdateProgress progress(base(), folder.path());
        int pieces = 0;
        progress.OnPiece = [&](const QProgressBar &) { ++pieces; };
        progress.UpdateFile(path(name));
        EXPECT_EQ(pieces, 0) << name;
        EXPECT_EQ(readFile(path(name)), QByteArray("keep me")) << name;
        TAutoUpdate plain(base(), folder.path());
        plain.UpdateFile(path(name));
        EXPECT_EQ(readFile(path(name)), QByteArray("keep me")) << name;
    }
}

// The card libraries: the local version decides; a file without a record is fetched at every
// login.
TEST_F(UpdateServerTest, UpdateToVersionDecidesLocally)
{
    struct Case {
        const char *name;
        QByteArray local; // empty: no local file
        const char *least;
        bool fetched;
    };
    const Case cases[] = {
        {"same version", record("7.0.7.0"), "7.0.7.0", false},    {"newer local", record("7.1.0.0"), "7.0.7.0", false},
        {"older by number", record("1.0.2.9"), "1.0.2.14", true}, {"no record", pattern(100, 5), "3.0.1.41495", true},
        {"missing", QByteArray(), "3.0.1.41495", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.putFile(c.name, "0.0.0.1", "served");
        // An empty local content means no file is written at all.
        if (!c.local.isEmpty())
            writeFile(path(c.name), c.local);
        TAutoUpdate update(base(), folder.path());
        update.UpdateToVersion(QString::fromLatin1(c.name), QString::fromLatin1(c.least));
        EXPECT_EQ(readFile(path(c.name)) == "served", c.fetched);
    }
    // Fetched again at the next login, since what came has no record either.
    server.putFile("no record", "0.0.0.2", "served again");
    TAutoUpdate again(base(), folder.path());
    again.UpdateToVersion(QStringLiteral("no record"), QStringLiteral("3.0.1.41495"));
    EXPECT_EQ(readFile(path("no record")), QByteArray("served again"));
    // A bad version text is the update's error.
    writeFile(path("bad"), record("1.0.0.0"));
    // A malformed least version ("1.0") reaches VersionIsNewer and comes out as UpdateError.
    EXPECT_THROW(again.UpdateToVersion(QStringLiteral("bad"), QStringLiteral("1.0")), UpdateError);
}

TEST_F(UpdateServerTest, IsNewerSendsTheLocalVersion)
{
    server.putFile("tool", "2.0.0.0", "x");
    struct Case {
        QByteArray local;
        bool newer;
    };
    const Case cases[] = {{record("1.9.9.9"), true}, {record("2.0.0.0"), false}, {pattern(10, 1), true}};
    for (const Case &c : cases) {
        writeFile(path("tool"), c.local);
        TAutoUpdate update(base(), folder.path());
        EXPECT_EQ(update.IsNewer(path("tool")), c.newer) << GetFileVersion(path("tool")).toStdString();
    }
    TAutoUpdate update(base(), folder.path());
    // A name that the server does not know reports no newer version.
    EXPECT_FALSE(update.IsNewer(path("not on the server")));
}

// A server whose download position does not move would keep the loop running for ever.
struct StuckService : IUpdateService {
    int next = 0; // what StartPos becomes after each piece
    int calls = 0;
    bool UpdateCheck(const QString &, const QString &) override { return true; }
    QByteArray UpdateClient(const QString &) override { return {}; }
    // The size is larger than one piece, so the loop does not end on size alone.
    int UpdateSize(const QString &) override { return 500000; }
    QByteArray UpdateChunk(const QString &, int &StartPos, int Count) override
    {
        ++calls;
        StartPos = next;
        return QByteArray(Count, 'x');
    }
};

// Three endings are checked. A position of 0 ends after one piece. A position that advances once
// and then stands still fails. A position that stands at 102400 from the start also fails. Each
// failure takes two calls.
TEST(UpdateDownload, AStuckServerEndsWithAnError)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("lib"));
    writeFile(target, "old");
    {
        // A position of 0 is a proper end after one piece.
        auto ending = std::make_shared<StuckService>();
        TAutoUpdate update(ending, folder.path());
        update.UpdateFile(target);
        // The file is one piece of 102400 bytes, not the announced 500000, because a position of 0
        // ends the download.
        EXPECT_EQ(readFile(target).size(), 102400);
        writeFile(target, "old");
    }
    {
        // 0 -> 1 advances, then 1 -> 1 does not: the download stops with an error.
        auto creeping = std::make_shared<StuckService>();
        creeping->next = 1;
        TAutoUpdate update(creeping, folder.path());
        EXPECT_THROW(update.UpdateFile(target), UpdateError);
        EXPECT_EQ(creeping->calls, 2);
        // On failure the old file stays, and the final entry check shows no temporary file left in
        // the folder.
        EXPECT_EQ(readFile(target), QByteArray("old"));
    }
    auto standing = std::make_shared<StuckService>();
    standing->next = 102400; // never moves past the first piece
    TAutoUpdateProgress progress(standing, folder.path());
    EXPECT_THROW(progress.UpdateFile(target), UpdateError);
    EXPECT_EQ(standing->calls, 2);
    EXPECT_EQ(readFile(target), QByteArray("old"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("lib")});
}

TEST(UpdateDownload, ReplacementSwapsTheWholeFile)
{
    QTemporaryDir folder;
    const QString other = folder.filePath(QStringLiteral("module.so"));
    const QString link = folder.filePath(QStringLiteral("HiCOSPKCS11.dll"));
    writeFile(other, "the module");
    ASSERT_TRUE(QFile::link(other, link));

    // The link name is replaced by a regular file. The module it pointed to keeps its bytes.
    SaveFileReplacing(link, "downloaded");
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(link), QByteArray("downloaded"));
    EXPECT_EQ(readFile(other), QByteArray("the module")); // never written through the link
    const QFileDevice::Permissions mode = QFileInfo(link).permissions();
    EXPECT_TRUE(mode & QFileDevice::ExeOwner);
    EXPECT_TRUE(mode & QFileDevice::ExeOther);
    // Two entries remain: module.so and the new file under the link's name.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2); // no temporary left

    // An open reader of the old file keeps the old bytes.
    QFile reader(other);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    SaveFileReplacing(other, "new module");
    EXPECT_EQ(reader.readAll(), QByteArray("the module"));
    EXPECT_EQ(readFile(other), QByteArray("new module"));

    // A folder that does not exist makes the save throw UpdateError.
    EXPECT_THROW(SaveFileReplacing(folder.filePath(QStringLiteral("no/such/folder/file")), "x"), UpdateError);
}

} // namespace

namespace {

TEST(UpdateProgressWindow, LookAndClampedPosition)
{
    // The form factory returns an already shown window that the caller owns. The bar factory
    // parents the bar to that form.
    const std::unique_ptr<QWidget> form = NewUpdateProgressForm();
    QProgressBar *bar = NewUpdateProgressBar(form.get());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("系統更新中..."));
    EXPECT_EQ(form->size(), QSize(400, 100));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(255, 251, 240));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(bar->parentWidget(), form.get());

    struct Case {
        int position, maximum, next;
    };
    // ProgressAfterPiece adds one piece of 102400 and caps the sum at the maximum: 204800 + 102400
    // = 307200 becomes 250000, and a maximum of 0 stays 0.
    const Case cases[] = {
        {0, 250000, 102400}, {204800, 250000, 250000}, {250000, 250000, 250000}, {0, 1, 1}, {0, 0, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(ProgressAfterPiece(c.position, c.maximum), c.next) << c.position << "/" << c.maximum;
}

} // namespace
