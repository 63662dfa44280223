#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/wire/message.h"

namespace fireserver {

// The HTTP side of the reference server: cpp-httplib's request handling on a pool of
// workers, except that a worker only ever serves a request that has arrived whole. Bytes of
// a request that is still coming, and kept-alive connections between requests, wait in one
// set watched by one epoll thread, which reads what arrives without blocking, scanning each
// byte once, and hands a connection to the pool once its request is complete. So neither idle
// connections nor clients that send slowly, however many, keep a call waiting for a worker.
// A request's head must arrive within a bounded time of its first byte, and its body must
// keep coming at a least rate (see Limits); one that does not is answered 408 and closed. An
// answer must go out at the same least rate, else it is cut off; one that waits for its
// reader holds no worker (the pool starts another meanwhile), and waits in a temporary file
// rather than in memory. The memory requests hold, from their first byte until their
// handlers are done, is bounded in all, counted as it arrives (twice: held, and decoded),
// with room kept for small requests; a large request waits at its head for room for its
// body, a progress period at most, and a request whose bytes come without room is answered
// 503. An idle connection is closed after the idle timeout.
class HttpServer : public httplib::Server
{
public:
    struct Limits {
        std::size_t workers = 32;
        std::chrono::milliseconds idleTimeout{30000};
        std::chrono::milliseconds headTimeout{10000}; // the request line and headers, from the first byte
        // Once the headers are in, a request that brings fewer than progressBytes in a
        // progressPeriod is answered 408; an answer of which fewer leave is cut off.
        std::size_t progressBytes = 16u << 10;
        std::chrono::milliseconds progressPeriod{20000};
        std::size_t maxBody = 64u << 20;  // larger bodies are answered 413
        std::size_t maxHeld = 256u << 20; // what requests hold until served, all connections together
        std::size_t maxWaiting = 10000;   // connections beyond it are closed rather than kept
        // What answers that wait for their readers in temporary files take of the disk together.
        std::size_t maxSpooled = std::size_t(4) << 30;
        // How often a handler that keeps its caller waiting (InterimAnswers) says so.
        std::chrono::milliseconds interimPeriod{15000};
    };

    explicit HttpServer(Limits limits);
    ~HttpServer() override;

    // Binds like bind_to_port (port 0: any free one) without sharing the port with another
    // socket, and with a listen backlog for many clients at once. Returns the port, or
    // throws with the reason.
    int bindTo(const std::string &host, int port);

    // The body of the request the calling worker is serving, taken by its handler (once):
    // the memory it arrived in, not a copy. The request holds none.
    static platform::wire::Bytes takeBody();
    // Holds n more bytes of the budget of requests, as a large request's, for the request the
    // calling worker serves, until it has been served: what its handler makes from it beyond
    // what its bytes count. False when the budget has no room, or the worker serves none.
    static bool holdBeside(std::size_t n);

    struct Arrival;
    class Budget;

private:
    class Waiting;
    class Workers;

    bool process_and_close_socket(socket_t sock) override;
    void serve(int sock, Arrival arrival);

    Limits limits_;
    std::unique_ptr<Budget> budget_;
    std::atomic<Workers *> workers_{nullptr};
};

} // namespace fireserver
