#include "frame/main/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");
constexpr int kTalkTimeoutMs = 2000;

QString baseName()
{
    return QStringLiteral("fire-client-%1").arg(::getuid());
}

} // namespace

SingleInstance::SingleInstance(QString folder, QObject *parent) : QObject(parent), m_folder(std::move(folder)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder()
{
    // Qt makes the runtime folder private (0700) and checks its owner; the shared temp folder
    // would let other users take or block the name.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath() + QLatin1Char('/') + baseName();
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return folder;
}

QString SingleInstance::lockPath() const
{
    return m_folder + QLatin1Char('/') + baseName() + QStringLiteral(".lock");
}

QString SingleInstance::socketPath() const
{
    return m_folder + QLatin1Char('/') + baseName() + QStringLiteral(".sock");
}

bool SingleInstance::CheckOneInstance()
{
    if (m_server)
        return true;
    auto lock = std::make_unique<QLockFile>(lockPath());
    // Only a live process keeps the lock: a lock whose owner has gone is stale at once.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        listen();
        return true;
    }
    if (lock->error() != QLockFile::LockFailedError) {
        // No lock can be made here at all (folder missing or not writable): starting
        // unguarded is better than never starting.
        qWarning("single instance: cannot create %s", qUtf8Printable(lockPath()));
        return true;
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (socket.waitForConnected(kTalkTimeoutMs)) {
        socket.write(kActivate);
        socket.waitForBytesWritten(kTalkTimeoutMs);
        socket.disconnectFromServer();
    }
    return false;
}

void SingleInstance::listen()
{
    // A socket file left by a crashed client would make listen() fail; the lock proves it is dead.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath()))
        qWarning("single instance: cannot listen on %s: %s", qUtf8Printable(socketPath()),
                 qUtf8Printable(m_server->errorString()));
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server->nextPendingConnection()) {
            // The asking start writes and disconnects at once: read on either signal, answer once.
            auto check = [this, peer] {
                if (peer->property("answered").toBool() || !peer->bytesAvailable())
                    return;
                if (peer->readAll().contains(kActivate.trimmed())) {
                    peer->setProperty("answered", true);
                    emit activationRequested();
                }
            };
            connect(peer, &QLocalSocket::readyRead, this, check);
            connect(peer, &QLocalSocket::disconnected, this, [peer, check] {
                check();
                peer->deleteLater();
            });
        }
    });
}
