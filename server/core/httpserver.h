#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace fireserver {

// The HTTP side of the reference server: cpp-httplib's request handling on a pool of
// workers, except that a kept-alive connection holds a worker only while it has a request to
// serve. A worker that finds no next request within a moment hands the connection to an
// idle set (one epoll thread), where it holds nothing but its socket until its next request
// arrives (then it goes back to the pool) or it has been idle for the idle timeout (then it
// is closed). So idle connections, however many, never keep a call waiting for a worker.
class HttpServer : public httplib::Server
{
public:
    struct Limits {
        std::size_t workers = 32;
        std::chrono::milliseconds idleTimeout{30000};
        std::size_t maxIdle = 10000; // connections beyond it are closed rather than kept
    };

    explicit HttpServer(Limits limits);
    ~HttpServer() override;

    // Binds like bind_to_port (port 0: any free one) without sharing the port with another
    // socket, and with a listen backlog for many clients at once. Returns the port, or
    // throws with the reason.
    int bindTo(const std::string &host, int port);

private:
    class IdleSet;
    class Workers;

    bool process_and_close_socket(socket_t sock) override;

    Limits limits_;
    std::atomic<Workers *> workers_{nullptr};
};

} // namespace fireserver
