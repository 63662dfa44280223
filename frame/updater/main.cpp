// The updater "UpdateCln": the client starts it, detached, with the update service's address
// and the client's file name, and then ends. The updater waits until the client has let go
// of its single-instance lock, downloads the new client, swaps it in by rename and starts it.
// On any failure the old client stays as it was.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <exception>

#include "frame/main/core/singleinstance.h"
#include "frame/services/UpdateLibrary_Intf.h"
#include "frame/update/core/autoupdate.h"

namespace {

constexpr int kLockWaitMs = 60000; // how long the client may take to end

struct Arguments {
    QString updateUrl;
    QString clientFile;
    QString instanceFolder = SingleInstance::defaultFolder();
};

void fail(const QString &message)
{
    std::fprintf(stderr, "UpdateCln: %s\n", qUtf8Printable(message));
}

bool parse(const QStringList &args, Arguments &out)
{
    QStringList positional;
    for (int i = 1; i < args.size(); ++i) {
        // Where the client keeps its lock; only tests choose another place.
        if (args.at(i) == QStringLiteral("--instance-folder") && i + 1 < args.size())
            out.instanceFolder = args.at(++i);
        else
            positional << args.at(i);
    }
    if (positional.size() != 2)
        return false;
    out.updateUrl = positional.at(0);
    out.clientFile = positional.at(1);
    // Only a file of the updater's own folder may be replaced.
    return !out.clientFile.isEmpty() && !out.clientFile.contains(QLatin1Char('/'))
        && out.clientFile != QStringLiteral(".") && out.clientFile != QStringLiteral("..");
}

int run(const Arguments &args)
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString client = QDir(folder).filePath(args.clientFile);

    // The client ends right after starting us; until then it holds the lock, and a client
    // started now would find the old lock and end silently.
    SingleInstance instance(args.instanceFolder);
    QLockFile lock(instance.lockPath());
    lock.setStaleLockTime(0);
    if (!lock.tryLock(kLockWaitMs) && lock.error() == QLockFile::LockFailedError) {
        fail(QStringLiteral("the client is still running"));
        return 2;
    }

    try {
        platform::BinMessage message;
        platform::HttpChannel channel(args.updateUrl);
        TAutoUpdate update(CoUpdateService::Create(message, channel), folder);
        const QByteArray content = update.DownloadPieces(args.clientFile);
        if (content.isEmpty()) {
            fail(QStringLiteral("the update service holds no %1").arg(args.clientFile));
            return 3;
        }
        SaveFileReplacing(client, content);
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()));
        return 3;
    }
    lock.unlock();

    if (!QProcess::startDetached(client, {}, folder)) {
        fail(QStringLiteral("cannot start %1").arg(client));
        return 4;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Arguments args;
    if (!parse(QCoreApplication::arguments(), args)) {
        fail(QStringLiteral("usage: UpdateCln <update address> <client file name>"));
        return 1;
    }
    return run(args);
}
