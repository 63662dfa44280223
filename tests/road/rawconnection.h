#pragma once

// A TCP connection of a test's own to the reference server, speaking HTTP/1.1 by hand, for
// the requests whose framing matters.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

namespace fireserver::testing {

// A TCP connection of our own to the server, speaking HTTP/1.1 by hand.
class RawConnection
{
public:
    // `receiveBuffer`: the size of the socket's receive buffer, when not the system's.
    explicit RawConnection(int port, int receiveBuffer = 0)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ >= 0 && receiveBuffer > 0)
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(std::uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = -1;
        }
    }
    ~RawConnection()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawConnection(RawConnection &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    RawConnection(const RawConnection &) = delete;

    bool ok() const { return fd_ >= 0; }

    static std::string post(const std::string &path, const std::string &body)
    {
        return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/cbor\r\nContent-Length: "
            + std::to_string(body.size()) + "\r\n\r\n" + body;
    }

    bool send(std::string_view bytes)
    {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }

    // Whether the server has begun to answer (bytes wait to be read) within the time; reads
    // nothing.
    bool answering(int timeoutMs)
    {
        pollfd p{fd_, POLLIN, 0};
        return !pending_.empty() || ::poll(&p, 1, timeoutMs) > 0;
    }

    // The next answer's status and body; status 0 when the server closed the connection
    // or said nothing within the time.
    std::pair<int, std::string> answer(int timeoutMs = 5000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const std::size_t end = pending_.find("\r\n\r\n");
            if (end != std::string::npos) {
                const std::size_t at = pending_.find("Content-Length: ");
                const std::size_t length = at < end ? std::stoul(pending_.substr(at + 16)) : 0;
                if (pending_.size() >= end + 4 + length) {
                    const int status = std::stoi(pending_.substr(9, 3));
                    std::string content = pending_.substr(end + 4, length);
                    pending_.erase(0, end + 4 + length);
                    return {status, content};
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            pollfd p{fd_, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
                return {0, {}};
            char buffer[64 << 10];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0)
                return {0, {}};
            pending_.append(buffer, std::size_t(n));
        }
    }

    // Reads at most `atMost` bytes of what the server sends, waiting up to the time for
    // the first of them; how many came (0: none, or the server closed).
    std::size_t pull(std::size_t atMost, int timeoutMs = 5000)
    {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return 0;
        std::string buffer(atMost, '\0');
        const ssize_t n = ::recv(fd_, buffer.data(), atMost, 0);
        if (n <= 0)
            return 0;
        pending_.append(buffer.data(), std::size_t(n));
        return std::size_t(n);
    }

    // Whether the server has closed the connection (waits up to the time for it).
    bool closedByServer(int timeoutMs)
    {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        char c;
        return ::recv(fd_, &c, 1, MSG_PEEK) == 0;
    }

private:
    int fd_ = -1;
    std::string pending_;
};

} // namespace fireserver::testing
