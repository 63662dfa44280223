#include "platform/socketstream/socketstream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// A read of at least this much (or of the whole buffer) goes straight to the socket when
// nothing waits in the buffer: it is a body's bulk, not a line read a byte at a time.
constexpr std::size_t kStraight = 16 * 1024;

// 1: ready, 0: not within the time, -1: failed.
int waitFor(int fd, short events, int milliseconds)
{
    pollfd p{fd, events, 0};
    int n;
    do
        n = ::poll(&p, 1, milliseconds);
    while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

template <class Query>
void address(int fd, Query query, std::string &ip, int &port)
{
    sockaddr_storage addr{};
    socklen_t length = sizeof addr;
    if (query(fd, reinterpret_cast<sockaddr *>(&addr), &length) != 0)
        return;
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<sockaddr *>(&addr), length, host, sizeof host, service, sizeof service,
                      NI_NUMERICHOST | NI_NUMERICSERV)
        == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

} // namespace

bool SocketStream::is_readable() const
{
    return buffered() || waitFor(fd_, POLLIN, readTimeout_) > 0;
}

bool SocketStream::is_writable() const
{
    return waitFor(fd_, POLLOUT, writeTimeout_) > 0;
}

ssize_t SocketStream::read(char *ptr, size_t size)
{
    if (!buffered()) {
        if (size >= std::min(buffer_.size(), kStraight))
            return receive(ptr, size);
        const ssize_t n = receive(buffer_.data(), buffer_.size());
        if (n <= 0)
            return n;
        begin_ = 0;
        end_ = std::size_t(n);
    }
    const std::size_t n = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_.data() + begin_, n);
    begin_ += n;
    return ssize_t(n);
}

// Tries at once and waits, up to the timeout, only when the socket's buffer is full.
ssize_t SocketStream::write(const char *ptr, size_t size)
{
    for (;;) {
        const ssize_t n = ::send(fd_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            wrote_ = true;
        if (n >= 0 || errno == EINTR)
            return n >= 0 ? n : 0;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || waitFor(fd_, POLLOUT, writeTimeout_) <= 0)
            return -1;
    }
}

// A connection's addresses do not change: httplib asks for them on every request, the
// system once.
void SocketStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    if (!remote_) {
        remote_.emplace();
        address(fd_, ::getpeername, remote_->ip, remote_->port);
    }
    ip = remote_->ip;
    port = remote_->port;
}

void SocketStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    if (!local_) {
        local_.emplace();
        address(fd_, ::getsockname, local_->ip, local_->port);
    }
    ip = local_->ip;
    port = local_->port;
}

// Reads what has arrived, waiting up to the timeout only when nothing has. The first read
// after a write waits first: the answer to what was just sent cannot have arrived yet, and a
// read that finds nothing would be a system call for nothing.
ssize_t SocketStream::receive(char *ptr, std::size_t size)
{
    if (wrote_) {
        wrote_ = false;
        if (waitFor(fd_, POLLIN, readTimeout_) <= 0)
            return -1;
    }
    for (;;) {
        const ssize_t n = ::recv(fd_, ptr, size, MSG_DONTWAIT);
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || waitFor(fd_, POLLIN, readTimeout_) <= 0)
            return -1;
    }
}

} // namespace platform
