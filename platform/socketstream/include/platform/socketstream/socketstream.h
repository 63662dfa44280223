#pragma once

#include <httplib.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace platform {

// A connected socket as cpp-httplib reads and writes it. httplib reads a status or request
// line and its headers a byte at a time and a body in pieces of 4 KB; here one read takes
// whatever has arrived, up to the size of the buffer, and the pieces are handed out from
// memory. A read of at least the buffer's size, or of 16 KB, goes straight to the socket.
// Reads and writes try at once and wait, up to their timeouts, only when nothing can move;
// nothing moving for the timeout is a failed read or write. Writes never raise SIGPIPE.
class SocketStream : public httplib::Stream
{
public:
    // The buffer belongs to the caller and outlives the stream.
    SocketStream(int fd, std::span<char> buffer, int readTimeoutMs, int writeTimeoutMs)
        : fd_(fd), buffer_(buffer), readTimeout_(readTimeoutMs), writeTimeout_(writeTimeoutMs)
    {}

    // Bytes already read from the socket wait in the buffer.
    bool buffered() const { return begin_ < end_; }
    // What waits in the buffer, in place: valid until the buffer is read into again.
    std::span<const char> waiting() const { return buffer_.subspan(begin_, end_ - begin_); }
    // Takes the first n bytes of what waits as read.
    void consume(std::size_t n) { begin_ += std::min(n, end_ - begin_); }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return fd_; }

private:
    ssize_t receive(char *ptr, std::size_t size);

    int fd_;
    std::span<char> buffer_; // only [begin_, end_) is ever read
    int readTimeout_, writeTimeout_;
    std::size_t begin_ = 0, end_ = 0;
    bool wrote_ = false; // since the last read from the socket
    struct Address {
        std::string ip;
        int port = 0;
    };
    mutable std::optional<Address> remote_, local_;
};

} // namespace platform
