/*
 * Exercises the client's temporary copies. The tests check where the private folder is made (TEMP,
 * then TMPDIR, then /tmp), that it is owner-only with a filled-in random suffix, and how names are
 * cleaned so paths stay inside it. They check how OpenBlobAsTempFile writes, lists and, on
 * refusal, deletes copies through a replaceable opener. They also check that copies go at program
 * exit and that nothing is left when the default opener cannot open one. The fixture points TEMP
 * at its own QTemporaryDir and installs an opener that records each path and the bytes present at
 * that moment, answering m_answer.
 */
#include "library/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Each test runs in its own process (CTest), so the private folder is made under this TEMP.
class TempFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        qputenv("TEMP", QFile::encodeName(m_root.path()));
        SetTempFileOpener(
            [this](const QString &path) {
                m_opened.append(path);
                // The contents are read at open time because a later copy with the same name
                // overwrites the file.
                m_contentsSeen.append(readAll(path));
                return m_answer;
            },
            std::chrono::milliseconds(0));
    }

    void TearDown() override
    {
        DeleteTempFiles();
        // The lambda captures this. Clearing the opener keeps later callers from reaching a
        // destroyed fixture.
        SetTempFileOpener({}); // the opener above points into this fixture
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QTemporaryDir m_root;
    QStringList m_opened;
    QList<QByteArray> m_contentsSeen;
    bool m_answer = true;
};

} // namespace

TEST(TempFolder, TempThenTmpdirThenTmp)
{
    const struct {
        const char *temp, *tmpdir, *expected;
    } cases[] = {
        {"/var/a", "/var/b", "/var/a"},
        {"", "/var/b", "/var/b"},
        {nullptr, "/var/b", "/var/b"},
        {nullptr, nullptr, "/tmp"},
    };
    for (const auto &c : cases) {
        // Each case sets or unsets both variables. The second row shows that an empty TEMP falls
        // through to TMPDIR like an unset one.
        for (const auto &[name, value] : {std::pair{"TEMP", c.temp}, std::pair{"TMPDIR", c.tmpdir}}) {
            if (value)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
        EXPECT_EQ(TempFolderRoot(), QString::fromLatin1(c.expected));
    }
}

TEST_F(TempFiles, CopiesLiveInAPrivateFolderUnderTemp)
{
    const QFileInfo path(TempFilePath(QStringLiteral("申請書.pdf")));
    EXPECT_EQ(path.fileName(), QStringLiteral("申請書.pdf"));
    const QFileInfo folder(path.absolutePath());
    EXPECT_EQ(folder.absolutePath(), QFileInfo(m_root.path()).absoluteFilePath());
    EXPECT_TRUE(folder.fileName().startsWith(QStringLiteral("fire-client-")));
    // The suffix was filled in, so the name is not the literal pattern.
    EXPECT_NE(folder.fileName(), QStringLiteral("fire-client-XXXXXX"));

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.absoluteFilePath()).constData(), &info), 0);
    // Only the owner may read, write or enter the folder, and the current user owns it.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
}

TEST_F(TempFiles, NamesNeverLeaveThePrivateFolder)
{
    const QString folder = QFileInfo(TempFilePath(QStringLiteral("x"))).absolutePath();
    const struct {
        const char *name;
        const char *expected; // nullptr: a generated name
    } cases[] = {
        {"", nullptr},
        {".", nullptr},
        {"..", nullptr},
        {"???", nullptr},
        {"../../etc/passwd", "....etcpasswd"},
        {"C:\\Windows\\a.txt", "CWindowsa.txt"},
        {"a\tb\n.txt", "ab.txt"},
        {"收據.pdf", "收據.pdf"},
    };
    for (const auto &c : cases) {
        const QFileInfo path(TempFilePath(QString::fromUtf8(c.name)));
        EXPECT_EQ(path.absolutePath(), folder) << c.name;
        const QString name = path.fileName();
        if (c.expected) {
            EXPECT_EQ(name, QString::fromUtf8(c.expected)) << c.name;
        } else {
            EXPECT_FALSE(name.isEmpty() || name == u"." || name == u"..") << c.name;
            EXPECT_EQ(name.size(), 32) << c.name;
        }
    }
    // A very long name still fits one file-name component.
    const QFileInfo longName(TempFilePath(QString(300, QChar(0x6A94)) + QStringLiteral(".pdf")));
    EXPECT_LE(QFile::encodeName(longName.fileName()).size(), 255);
    EXPECT_TRUE(longName.fileName().endsWith(QStringLiteral(".pdf")));
}

TEST_F(TempFiles, OpenedCopiesAreListedAndRefusedOnesDeleted)
{
    ASSERT_TRUE(OpenBlobAsTempFile(QByteArray("first"), QStringLiteral("plan.pdf")));
    ASSERT_TRUE(OpenBlobAsTempFile(QByteArray("second"), QStringLiteral("plan.pdf")));
    ASSERT_EQ(m_opened.size(), 2);
    // The same name gives the same path, so the second copy overwrites the first. The list still
    // gains one entry per successful open, which puts the path in it twice.
    EXPECT_EQ(m_opened[0], m_opened[1]); // the same name is the same path
    EXPECT_EQ(m_contentsSeen, (QList<QByteArray>{"first", "second"}));
    EXPECT_EQ(readAll(m_opened[0]), QByteArray("second"));
    EXPECT_EQ(TempFileList(), (QStringList{m_opened[0], m_opened[0]}));

    m_answer = false;
    // A refused open returns false after the opener has seen the bytes. Its copy is then deleted
    // and is not added to the list.
    EXPECT_FALSE(OpenBlobAsTempFile(QByteArray("third"), QStringLiteral("other.doc")));
    EXPECT_EQ(m_contentsSeen.last(), QByteArray("third"));
    EXPECT_FALSE(QFile::exists(m_opened.last()));
    EXPECT_EQ(TempFileList().size(), 2);

    const QString folder = QFileInfo(m_opened[0]).absolutePath();
    DeleteTempFiles();
    EXPECT_FALSE(QFile::exists(m_opened[0]));
    EXPECT_TRUE(TempFileList().isEmpty());
    // Clean-up empties the list and removes the private folder itself.
    EXPECT_FALSE(QFileInfo::exists(folder));

    // After a clean-up the next copy gets a fresh private folder.
    m_answer = true;
    // The first copy after clean-up makes a new private folder.
    ASSERT_TRUE(OpenBlobAsTempFile(QByteArray("again"), QStringLiteral("plan.pdf")));
    EXPECT_EQ(readAll(m_opened.last()), QByteArray("again"));
}

TEST(TempFilesAtExit, CopiesGoWhenTheProgramEnds)
{
    QTemporaryDir root;
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TEMP"), root.path());
    helper.setProcessEnvironment(env);
    // The helper runs in its own process so the clean-up at its exit can be seen from here. It
    // prints one line for each copy: the path, a space, and 1 or 0 for whether the file existed
    // then.
    helper.start(QStringLiteral(EXIT_HELPER), {});
    ASSERT_TRUE(helper.waitForFinished(30'000));
    ASSERT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();

    const QStringList lines = QString::fromUtf8(helper.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    for (const QString &line : lines) {
        // Everything before the last space is the path, so a path that contains spaces stays
        // whole.
        const QString path = line.section(u' ', 0, -2);
        EXPECT_TRUE(path.startsWith(root.path())) << line.toStdString();
        EXPECT_EQ(line.section(u' ', -1), QStringLiteral("1")) << "the copy existed while the program ran";
        EXPECT_FALSE(QFile::exists(path)) << line.toStdString();
    }
    // An empty root shows that the private folder went as well.
    EXPECT_TRUE(QDir(root.path()).isEmpty());
}

TEST(TempFilesDefaultOpener, WithoutADesktopNothingOpensAndNothingStays)
{
    QTemporaryDir root;
    qputenv("TEMP", QFile::encodeName(root.path()));
    // No opener is installed in this test, so the default one is used. With no desktop it fails,
    // and the copy is neither listed nor left on disk.
    EXPECT_FALSE(OpenBlobAsTempFile(QByteArray("x"), QStringLiteral("a.pdf")));
    EXPECT_TRUE(TempFileList().isEmpty());
    DeleteTempFiles();
    EXPECT_TRUE(QDir(root.path()).isEmpty());
}
