/*
 * Tests the guard that lets one client run per folder. The first SingleInstance to call
 * CheckOneInstance on a folder holds it, and repeat calls keep returning true. Each later instance
 * on that folder gets false and makes the holder emit activationRequested. A lock left by a
 * process that has ended is taken over. A folder that cannot be used does not stop startup, and
 * the default folder is closed to other users.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>

#include "frame/main/core/singleinstance.h"

namespace {

TEST(SingleInstance, SecondStartAsksTheFirstToComeForward)
{
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    ASSERT_TRUE(first.CheckOneInstance());
    EXPECT_TRUE(first.CheckOneInstance()); // asking again keeps it

    for (int start = 1; start <= 2; ++start) {
        SingleInstance second(folder.path());
        EXPECT_FALSE(second.CheckOneInstance()) << start;
        // The request may already have been counted before wait runs, and wait only sees new
        // emissions, so the count is checked first to avoid a 3000 ms timeout.
        EXPECT_TRUE(asked.count() >= start || asked.wait(3000)) << start;
        // Each refused start adds exactly one request: after start n the count is n, never more.
        EXPECT_EQ(asked.count(), start);
    }
}

TEST(SingleInstance, ALockLeftByACrashedClientIsTakenOver)
{
    QTemporaryDir folder;
    SingleInstance probeInstance(folder.path());
    // A process that has ended holds the lock, as after a crash; its socket file is left too.
    QProcess gone;
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForFinished());
    // After the process ends Qt may report pid 0, so 999999 stands in as a pid that no running
    // process has.
    const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
    {
        QFile lock(probeInstance.lockPath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // Lock lines are pid, client name, and this machine's host name, so the holder looks local
        // and only its dead pid marks the lock as stale.
        lock.write(QByteArray::number(deadPid) + "\nfire-client\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        QFile socket(probeInstance.socketPath());
        ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    }
    SingleInstance restarted(folder.path());
    EXPECT_TRUE(restarted.CheckOneInstance());
    // The spy starts after restarted has claimed the lock, so the only request it can see is the
    // one from later.
    QSignalSpy asked(&restarted, &SingleInstance::activationRequested);
    SingleInstance later(folder.path());
    EXPECT_FALSE(later.CheckOneInstance());
    EXPECT_TRUE(asked.count() == 1 || asked.wait(3000));
}

TEST(SingleInstance, AFolderWithoutRoomForTheLockDoesNotKeepTheClientFromStarting)
{
    QTemporaryDir folder;
    // The folder does not exist, so no lock can be written there.
    SingleInstance unguarded(folder.filePath(QStringLiteral("missing/folder")));
    EXPECT_TRUE(unguarded.CheckOneInstance());
}

TEST(SingleInstance, DefaultFolderIsPrivateToTheUser)
{
    const QString folder = SingleInstance::defaultFolder();
    ASSERT_FALSE(folder.isEmpty());
    const QFile::Permissions perms = QFile::permissions(folder);
    // Others may neither read nor write it, and the group may not write.
    EXPECT_FALSE(perms & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::WriteGroup))
        << folder.toStdString();
    EXPECT_NE(folder, QStringLiteral("/tmp"));
}

} // namespace
