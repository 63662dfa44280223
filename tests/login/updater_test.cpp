// The updater program "UpdateCln" as the client starts it: it waits for the client's lock,
// swaps the new client in and starts it; on failure the old client stays.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "frame/main/core/singleinstance.h"
#include "server/core/server.h"

namespace {

// Each client script writes "old" or "new" to a file named "ran" beside itself. This shows which
// client the updater started.
const QByteArray kOldClient = "#!/bin/sh\necho old > \"$(dirname \"$0\")/ran\"\n";
const QByteArray kNewClient = "#!/bin/sh\necho new > \"$(dirname \"$0\")/ran\"\n";

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class UpdaterTest : public ::testing::Test
{
protected:
    // The updater binary is copied into the temporary folder beside client.sh, which is where the
    // tests expect the client to be swapped.
    UpdaterTest()
    {
        server.start();
        updater = folder.filePath(QStringLiteral("UpdateCln"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(FIRE_UPDATER_PATH), updater));
        QFile::setPermissions(updater, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile client(folder.filePath(QStringLiteral("client.sh")));
        EXPECT_TRUE(client.open(QIODevice::WriteOnly));
        client.write(kOldClient);
        client.close();
        client.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString updateUrl() const
    {
        return QString::fromStdString(server.baseUrl()) + QStringLiteral("/UpdateISAPI.dll/bin");
    }

    void start(QProcess &process, const QString &url, const QString &clientName)
    {
        // The instance folder passed here is the one where the test takes the client's
        // single-instance lock.
        process.start(updater, {url, clientName, QStringLiteral("--instance-folder"), instances.path()});
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    // Polls every 20 ms until "ran" appears or the deadline passes. It then waits 50 ms more,
    // since the file can exist before the shell's echo has written to it.
    QString ranText(int waitMs)
    {
        const QDeadlineTimer deadline(waitMs);
        const QString ran = folder.filePath(QStringLiteral("ran"));
        while (!QFileInfo::exists(ran) && !deadline.hasExpired())
            QThread::msleep(20);
        QThread::msleep(50);
        return QString::fromLatin1(readWholeFile(ran)).trimmed();
    }

    fireserver::Server server;
    QTemporaryDir folder;
    QTemporaryDir instances;
    QString updater;
};

TEST_F(UpdaterTest, WaitsForTheClientThenSwapsAndStartsIt)
{
    server.putFile("client.sh", "2.0.0.0", std::string_view(kNewClient.constData(), std::size_t(kNewClient.size())));
    // The client still runs: it holds its single-instance lock.
    QLockFile clientLock(SingleInstance(instances.path()).lockPath());
    ASSERT_TRUE(clientLock.tryLock(0));

    QProcess process;
    start(process, updateUrl(), QStringLiteral("client.sh"));
    // While the lock is held, the updater must still be running after 700 ms and the old client
    // must be untouched.
    EXPECT_FALSE(process.waitForFinished(700));
    EXPECT_EQ(readWholeFile(folder.filePath(QStringLiteral("client.sh"))), kOldClient);
    clientLock.unlock();

    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(readWholeFile(folder.filePath(QStringLiteral("client.sh"))), kNewClient);
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("client.sh"))).isExecutable());
    EXPECT_EQ(ranText(5000), QStringLiteral("new"));
}

TEST_F(UpdaterTest, AFailedUpdateLeavesTheOldClient)
{
    struct Case {
        const char *name;
        QString url;
        QString client;
        int exitCode;
    };
    // A fetch that fails, whether the file is missing or the server is unreachable, exits with 3.
    // A client name that leaves the folder exits with 1. In each case the old client stays and no
    // client is started.
    const Case cases[] = {
        {"not on the server", updateUrl(), QStringLiteral("client.sh"), 3},
        {"server down", QStringLiteral("http://127.0.0.1:9/UpdateISAPI.dll/bin"), QStringLiteral("client.sh"), 3},
        {"name outside the folder", updateUrl(), QStringLiteral("../client.sh"), 1},
    };
    for (const Case &c : cases) {
        QProcess process;
        start(process, c.url, c.client);
        ASSERT_TRUE(process.waitForFinished(30000)) << c.name;
        EXPECT_EQ(process.exitCode(), c.exitCode) << c.name;
        EXPECT_EQ(readWholeFile(folder.filePath(QStringLiteral("client.sh"))), kOldClient) << c.name;
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("ran")))) << c.name;
    }
    // Started without arguments, the updater exits with 1.
    QProcess usage;
    usage.start(updater, {});
    ASSERT_TRUE(usage.waitForFinished(10000));
    EXPECT_EQ(usage.exitCode(), 1);
}

} // namespace
