#include "frame/main/core/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");
constexpr int kTalkTimeoutMs = 2000;

QString baseName()
{
    return QStringLiteral("fire-client-%1").arg(::getuid());
}

// The socket's address; false when the path does not fit one.
bool addressOf(const QString &path, sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    return true;
}

// Waits until the socket is ready for `events`, at most kTalkTimeoutMs.
bool waitFor(int fd, short events)
{
    pollfd p{fd, events, 0};
    int n;
    do
        n = ::poll(&p, 1, kTalkTimeoutMs);
    while (n < 0 && errno == EINTR);
    return n == 1 && (p.revents & events);
}

// Asks the client listening at `path` to come forward: connects, writes, closes.
void askToComeForward(const QString &path)
{
    sockaddr_un address;
    if (!addressOf(path, address))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (!connected && (errno == EINPROGRESS || errno == EAGAIN) && waitFor(fd, POLLOUT)) {
        int error = 0;
        socklen_t size = sizeof error;
        connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    if (connected) {
        const char *data = kActivate.constData();
        qsizetype left = kActivate.size();
        while (left > 0) {
            const ssize_t n = ::send(fd, data, std::size_t(left), MSG_NOSIGNAL);
            if (n > 0) {
                data += n;
                left -= n;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && errno == EAGAIN && waitFor(fd, POLLOUT)) {
                continue;
            } else {
                break;
            }
        }
    }
    ::close(fd);
}

} // namespace

SingleInstance::SingleInstance(QString folder, QObject *parent) : QObject(parent), m_folder(std::move(folder)) {}

SingleInstance::~SingleInstance()
{
    delete m_listening;
    if (m_listener >= 0)
        ::close(m_listener);
}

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
    if (m_holding)
        return true;
    auto lock = std::make_unique<QLockFile>(lockPath());
    // Only a live process keeps the lock: a lock whose owner has gone is stale at once.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        m_holding = true;
        listen();
        return true;
    }
    if (lock->error() != QLockFile::LockFailedError) {
        // No lock can be made here at all (folder missing or not writable): starting
        // unguarded is better than never starting.
        qWarning("single instance: cannot create %s", qUtf8Printable(lockPath()));
        return true;
    }
    askToComeForward(socketPath());
    return false;
}

void SingleInstance::listen()
{
    sockaddr_un address;
    if (!addressOf(socketPath(), address)) {
        qWarning("single instance: the socket path %s is too long", qUtf8Printable(socketPath()));
        return;
    }
    // A socket file left by a crashed client would make bind() fail; the lock proves it is dead.
    ::unlink(address.sun_path);
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Only this user may connect: the socket is made without rights for others.
    const mode_t mask = ::umask(0077);
    const bool bound =
        m_listener >= 0 && ::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::umask(mask);
    if (!bound || ::listen(m_listener, 8) != 0) {
        qWarning("single instance: cannot listen on %s: %s", qUtf8Printable(socketPath()), std::strerror(errno));
        if (m_listener >= 0)
            ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_listening = new QSocketNotifier(qintptr(m_listener), QSocketNotifier::Read);
    connect(m_listening, &QSocketNotifier::activated, this, [this] { acceptPending(); });
}

// Each asking start writes a line and closes: its connection is read until it closes, and
// the request is answered once.
void SingleInstance::acceptPending()
{
    for (;;) {
        const int peer = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0)
            return; // none left (EAGAIN), or one that went away before it was taken
        auto *reading = new QSocketNotifier(qintptr(peer), QSocketNotifier::Read, this);
        auto received = std::make_shared<QByteArray>();
        connect(reading, &QSocketNotifier::activated, this, [this, reading, received, peer] {
            char buffer[256];
            ssize_t n;
            while ((n = ::read(peer, buffer, sizeof buffer)) > 0) {
                if (received->size() < 4096)
                    received->append(buffer, qsizetype(n));
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                return; // more to come
            // Closed by the asking start (or failed): done with this one.
            reading->setEnabled(false);
            reading->deleteLater();
            ::close(peer);
            if (received->contains(kActivate.trimmed()))
                emit activationRequested();
        });
    }
}
