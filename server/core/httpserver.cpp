#include "httpserver.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/socketstream/socketstream.h"

namespace fireserver {
namespace {

using Clock = std::chrono::steady_clock;

// How long a worker that has nothing else to do waits on its connection for the next
// request before it parks the connection. A client calling in turn is then answered by the
// worker that waits for it, without a hand-over between threads; a worker that has work
// waiting parks its connection at once.
constexpr auto kLinger = std::chrono::milliseconds(100);

void closeSocket(int fd)
{
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

// Answers are built in the workers, each on its own malloc arena, and nearly all of a large
// answer's memory is free again once it has gone out. glibc gives an arena's free top back to
// the kernel once it passes its trim threshold (128 KiB, or twice the largest block it has
// mapped and unmapped), so every large answer faulted its pages in afresh, one by one: on a
// declaration's open that cost more than its query and encoding. Each arena keeps up to
// 4 MiB free instead, and only blocks above that size are mapped on their own.
void keepAnswerMemory()
{
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr int kKept = 4 << 20;
        ::mallopt(M_MMAP_THRESHOLD, kKept);
        ::mallopt(M_TRIM_THRESHOLD, kKept);
    });
}

int milliseconds(time_t sec, time_t usec)
{
    return int(sec * 1000 + usec / 1000);
}

} // namespace

// Connections waiting for their next request, watched by one epoll thread.
class HttpServer::IdleSet
{
public:
    // `resume` gets a connection whose next request has arrived.
    IdleSet(const Limits &limits, std::function<void(int)> resume)
        : limits_(limits), resume_(std::move(resume)), epoll_(::epoll_create1(EPOLL_CLOEXEC)),
          wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        if (epoll_ < 0 || wake_ < 0)
            throw std::runtime_error(std::string("cannot watch idle connections: ") + std::strerror(errno));
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = wake_;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &e);
        thread_ = std::thread([this] { run(); });
    }

    ~IdleSet()
    {
        stop();
        ::close(wake_);
        ::close(epoll_);
    }

    // Takes the connection, or returns false (stopped, or full) and the caller closes it.
    bool park(int fd)
    {
        std::lock_guard lock(mutex_);
        if (stopped_ || parked_.size() >= limits_.maxIdle)
            return false;
        epoll_event e{};
        e.events = EPOLLIN | EPOLLRDHUP;
        e.data.fd = fd;
        if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e) != 0)
            return false;
        parked_[fd] = Clock::now() + limits_.idleTimeout;
        return true;
    }

    // Closes every parked connection and takes no more; returns once the thread has ended.
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            if (stopped_)
                return;
            stopped_ = true;
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(wake_, &one, sizeof one);
        thread_.join();
        std::lock_guard lock(mutex_);
        for (const auto &[fd, deadline] : parked_)
            closeSocket(fd);
        parked_.clear();
    }

private:
    void run()
    {
        std::array<epoll_event, 64> events;
        auto nextSweep = Clock::now() + kSweep;
        for (;;) {
            const int n = ::epoll_wait(epoll_, events.data(), int(events.size()), int(kSweep.count()));
            std::vector<int> ready;
            {
                std::lock_guard lock(mutex_);
                if (stopped_)
                    return;
                for (int i = 0; i < n; ++i) {
                    const int fd = events[std::size_t(i)].data.fd;
                    if (fd == wake_ || parked_.erase(fd) == 0)
                        continue;
                    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
                    // A request, or the client's close: the worker reads either.
                    ready.push_back(fd);
                }
                const auto now = Clock::now();
                if (now >= nextSweep) {
                    for (auto it = parked_.begin(); it != parked_.end();) {
                        if (it->second > now) {
                            ++it;
                            continue;
                        }
                        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, it->first, nullptr);
                        closeSocket(it->first);
                        it = parked_.erase(it);
                    }
                    nextSweep = now + kSweep;
                }
            }
            for (const int fd : ready)
                resume_(fd);
        }
    }

    static constexpr std::chrono::milliseconds kSweep{200};

    const Limits &limits_;
    std::function<void(int)> resume_;
    int epoll_;
    int wake_;
    std::mutex mutex_;
    std::unordered_map<int, Clock::time_point> parked_;
    bool stopped_ = false;
    std::thread thread_;
};

// The pool of workers with the idle set beside it; the server makes one per listen and shuts
// it down when the listen ends. Beside its queue it keeps a signal that is readable while a
// job waits with no worker free to take it, or the pool is shutting down: a worker lingering
// on a quiet connection watches it and gives way.
class HttpServer::Workers : public httplib::TaskQueue
{
public:
    explicit Workers(HttpServer &server)
        : idle(server.limits_,
               [this, &server](int fd) { enqueue([&server, fd] { server.process_and_close_socket(fd); }); }),
          signal_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        if (signal_ < 0)
            throw std::runtime_error(std::string("cannot start the workers: ") + std::strerror(errno));
        for (std::size_t i = 0; i < server.limits_.workers; ++i)
            threads_.emplace_back([this] { run(); });
    }

    ~Workers() override
    {
        shutdown();
        ::close(signal_);
    }

    void enqueue(std::function<void()> job) override
    {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            if (free_ == 0)
                raise();
        }
        ready_.notify_one();
    }

    void shutdown() override
    {
        idle.stop();
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            raise();
        }
        ready_.notify_all();
        for (std::thread &t : threads_)
            t.join();
        threads_.clear();
    }

    int signal() const { return signal_; }

    IdleSet idle;

private:
    void raise()
    {
        if (raised_)
            return;
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(signal_, &one, sizeof one);
        raised_ = true;
    }

    void run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ++free_;
                ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                --free_;
                if (jobs_.empty())
                    return; // stopping, and nothing left to do
                job = std::move(jobs_.front());
                jobs_.pop_front();
                if (jobs_.empty() && raised_ && !stopping_) {
                    std::uint64_t count;
                    [[maybe_unused]] const auto n = ::read(signal_, &count, sizeof count);
                    raised_ = false;
                }
            }
            job();
        }
    }

    int signal_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::size_t free_ = 0;
    bool raised_ = false;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

HttpServer::HttpServer(Limits limits) : limits_(limits)
{
    keepAnswerMemory();
    new_task_queue = [this] {
        auto *workers = new Workers(*this);
        workers_ = workers;
        return workers;
    };
    // Never SO_REUSEPORT (cpp-httplib's default on Linux), which would let a second server
    // listen on the same port and take half the calls.
    set_socket_options([](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
}

HttpServer::~HttpServer() = default;

int HttpServer::bindTo(const std::string &host, int port)
{
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        // cpp-httplib does not say why; binding a socket of our own does.
        std::string reason = "the address cannot be used";
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(std::uint16_t(port));
        const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe >= 0 && ::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) == 1) {
            const int yes = 1;
            ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            if (::bind(probe, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
                reason = errno == EADDRINUSE ? "the port is in use by another program" : std::strerror(errno);
        }
        if (probe >= 0)
            ::close(probe);
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + reason);
    }
    // cpp-httplib listens with a backlog of 5; a crowd connecting at once would wait for
    // the kernel's retries.
    ::listen(svr_sock_, SOMAXCONN);
    return bound;
}

bool HttpServer::process_and_close_socket(socket_t sock)
{
    const int yes = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // The request line and headers are read a byte at a time. Bytes left in the buffer are a
    // request the client sent before it had the answer to the last one.
    std::array<char, 4096> buffer;
    platform::SocketStream stream(sock, buffer, milliseconds(read_timeout_sec_, read_timeout_usec_),
                                  milliseconds(write_timeout_sec_, write_timeout_usec_));
    Workers *workers = workers_;
    while (svr_sock_ != INVALID_SOCKET && workers) {
        if (!stream.buffered()) {
            // The next request, unless other work or the pool's end comes first.
            pollfd wait[2] = {{sock, POLLIN, 0}, {workers->signal(), POLLIN, 0}};
            int n;
            do
                n = ::poll(wait, 2, int(kLinger.count()));
            while (n < 0 && errno == EINTR);
            if (n < 0)
                break;
            if (wait[0].revents == 0) {
                if (workers->idle.park(sock))
                    return true;
                break;
            }
        }
        // The answer's status line, headers and body pieces leave in full segments, not one
        // small segment per write; uncorking sends the rest at once.
        int cork = 1;
        ::setsockopt(sock, IPPROTO_TCP, TCP_CORK, &cork, sizeof cork);
        bool closed = false;
        const bool served = process_request(stream, false, closed, nullptr);
        cork = 0;
        ::setsockopt(sock, IPPROTO_TCP, TCP_CORK, &cork, sizeof cork);
        if (!served || closed)
            break;
    }
    closeSocket(sock);
    return true;
}

} // namespace fireserver
