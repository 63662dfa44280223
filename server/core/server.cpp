#include "server/core/server.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <span>

#include "httpserver.h"
#include "platform/wire/cbor.h"
#include "platform/wire/message.h"

namespace fireserver {
namespace {

constexpr const char *kCbor = "application/cbor";

constexpr const char *kTutorialPage = R"(<!DOCTYPE html>
<html lang="zh-Hant"><head><meta charset="utf-8"><title>使用教學</title></head>
<body><h1>霽嶺市防火管理申報系統 使用教學</h1>
<ol>
<li>插入自然人憑證或健保卡，選擇登錄方式。</li>
<li>自然人憑證請輸入密碼；健保卡請確認讀卡機已連接。</li>
<li>登入後由上方選單開啟各項申請或申報作業。</li>
</ol></body></html>
)";

// Whatever a fault repeats of the request, its texts go out as valid UTF-8.
Server::Answer faultAnswer(platform::wire::Fault fault)
{
    platform::wire::Response response;
    fault.className = platform::wire::repairedUtf8(fault.className);
    fault.library = platform::wire::repairedUtf8(fault.library);
    fault.message = platform::wire::repairedUtf8(fault.message);
    response.fault = std::move(fault);
    return {platform::wire::encodeBody(std::move(response)), nullptr, {}};
}

// The size of a CBOR head for a count of n.
std::size_t headSize(std::uint64_t n)
{
    return n < 24 ? 1 : n <= 0xff ? 2 : n <= 0xffff ? 3 : n <= 0xffffffffu ? 5 : 9;
}

// The answer's "Result" (body.bytes, whose byte-string head ends body.head) grows by the
// stored contents it leaves out: its head says so.
void countStored(Server::Answer &answer)
{
    std::size_t total = answer.body.bytes.size();
    for (const auto &[at, contents] : answer.stored)
        total += leftOutLength(contents);
    std::string &head = answer.body.head;
    // The head always ends with the byte-string head of the bytes it announces.
    const std::size_t announced = headSize(answer.body.bytes.size());
    if (announced <= head.size())
        head.erase(head.size() - announced);
    platform::wire::cbor::BasicWriter<std::string> w;
    w.bytesHead(total);
    head += w.take();
}

// Contents are read from the snapshot and sent in pieces of this size: large enough that a
// piece costs nothing beside its bytes, small enough that many readers at once hold little.
constexpr std::size_t kPiece = 256 << 10;

// Writes what remains of the piece of the answer in which `offset` falls: of its head, of its
// Result's bytes up to the next contents left out, of those contents (a piece read from the
// snapshot, or all that remains of kept ones), or of its tail.
bool writeFrom(Server::Answer &answer, std::vector<std::uint8_t> &buffer, std::size_t offset, httplib::DataSink &sink)
{
    const auto &body = answer.body;
    if (offset < body.head.size())
        return sink.write(body.head.data() + offset, body.head.size() - offset);
    offset -= body.head.size();
    std::size_t from = 0; // in body.bytes
    for (const auto &[at, contents] : answer.stored) {
        if (offset < at - from)
            return sink.write(reinterpret_cast<const char *>(body.bytes.data()) + from + offset, at - from - offset);
        offset -= at - from;
        const std::size_t length = leftOutLength(contents);
        if (offset < length) {
            if (const auto *kept = std::get_if<KeptContents>(&contents))
                return sink.write(reinterpret_cast<const char *>(kept->bytes->data() + kept->offset + offset),
                                  length - offset);
            const auto &stored = std::get<StoredContents>(contents);
            const std::size_t n = std::min(kPiece, length - offset);
            buffer.resize(n);
            if (!answer.snapshot->read(stored, offset, buffer.data(), n))
                return false; // the row is not as it was: the answer cannot be finished
            return sink.write(reinterpret_cast<const char *>(buffer.data()), n);
        }
        offset -= length;
        from = at;
    }
    if (offset < body.bytes.size() - from)
        return sink.write(reinterpret_cast<const char *>(body.bytes.data()) + from + offset,
                          body.bytes.size() - from - offset);
    offset -= body.bytes.size() - from;
    if (offset < body.tail.size())
        return sink.write(body.tail.data() + offset, body.tail.size() - offset);
    return false;
}

} // namespace

void TestControls::refuseLogin(const std::string &userId)
{
    std::lock_guard lock(mutex_);
    refused_.insert(userId);
}

bool TestControls::isRefused(const std::string &userId) const
{
    std::lock_guard lock(mutex_);
    return refused_.count(userId) > 0;
}

std::size_t Server::Answer::size() const
{
    std::size_t n = body.size();
    for (const auto &[at, contents] : stored)
        n += leftOutLength(contents);
    return n;
}

Server::Server(Options options)
    : options_(std::move(options)), database_(options_.database),
      sessions_(database_, options_.sessions, [this](const std::string &line) { log(line); }),
      http_(std::make_unique<HttpServer>(HttpServer::Limits{.workers = options_.threads,
                                                            .idleTimeout = options_.idleTimeout,
                                                            .headTimeout = options_.headTimeout,
                                                            .progressBytes = options_.progressBytes,
                                                            .progressPeriod = options_.progressPeriod,
                                                            .maxBody = options_.maxBodyBytes,
                                                            .maxHeld = options_.maxHeldBytes,
                                                            .maxSpooled = options_.maxSpooledBytes,
                                                            .interimPeriod = options_.interimPeriod}))
{
    registerQorService(*this);
    registerUpdateService(*this);
}

Server::~Server()
{
    stop();
}

bool Call::hold(std::size_t bytes) const
{
    return HttpServer::holdBeside(bytes);
}

Server::Answer Server::handle(Endpoint endpoint, platform::wire::Bytes body)
{
    const platform::wire::Request request = platform::wire::decodeRequest(std::move(body));

    const Operation *operation = registry_.find(endpoint, request);
    // On the business address every call but the public ones (Login, LogOut) needs a
    // session, whether the server knows the operation or not: without one a caller learns
    // nothing of the modules and operations the server offers.
    const bool needsSession = operation ? operation->access == Access::Session : endpoint == Endpoint::Business;
    std::optional<Session> session;
    if (needsSession) {
        session = sessions_.find(request.clientId);
        if (!session)
            return faultAnswer(
                {std::string(kNotLoginClass), std::string(kNotLoginLibrary), std::string(kNotLoginMessage)});
    }
    if (!operation)
        return faultAnswer({"EUnknownOperation", request.library,
                            "未知的服務作業: " + request.library + "." + request.service + "." + request.operation});

    Call call{request, session, *this};
    try {
        platform::wire::Response response;
        response.out = operation->handler(call);
        Answer answer{platform::wire::encodeBody(std::move(response)), std::move(call.snapshot),
                      std::move(call.stored)};
        if (!answer.stored.empty())
            countStored(answer);
        return answer;
    } catch (const ServiceFault &e) {
        return faultAnswer(e.fault());
    } catch (const std::exception &e) {
        // The cause (an SQL text, a file name) is for the server's log, not for the client.
        const unsigned number = ++errors_;
        const auto *store = dynamic_cast<const DatabaseError *>(&e);
        if (store && store->isDiskFull()) {
            log("error " + std::to_string(number) + " in " + request.library + "." + request.service + "."
                + request.operation + ": THE DISK IS FULL: the disk holding the database " + options_.database
                + " has no room left; nothing of this call was stored. Make room on it. (" + e.what() + ")");
            // The user learns that what they sent is not stored, and why: not a fault to report.
            return faultAnswer({"EServerError", request.library, "伺服器磁碟已滿，資料未存入"});
        }
        log("error " + std::to_string(number) + " in " + request.library + "." + request.service + "."
            + request.operation + ": " + e.what());
        return faultAnswer({"EServerError", request.library,
                            "伺服器內部錯誤，請洽系統管理員 (記錄編號 " + std::to_string(number) + ")"});
    }
}

void Server::log(const std::string &line)
{
    if (options_.log) {
        options_.log(line);
        return;
    }
    std::cerr << "fire-server: " + line + "\n" << std::flush;
}

void Server::bind()
{
    HttpServer &http = *http_;

    // The body is taken where it arrived (HttpServer::takeBody), not copied into the request.
    const auto serve = [this](Endpoint endpoint) {
        return [this, endpoint](const httplib::Request &, httplib::Response &res, const httplib::ContentReader &) {
            try {
                auto answer = std::make_shared<Answer>(handle(endpoint, HttpServer::takeBody()));
                if (answer->body.bytes.empty() && answer->stored.empty()) {
                    res.body = answer->body.joined();
                    res.set_header("Content-Type", kCbor);
                    return;
                }
                // A large answer goes out in its pieces, so that its data packet or file
                // piece is not copied into one string first, and stored contents are read
                // a piece at a time.
                auto buffer = std::make_shared<std::vector<std::uint8_t>>();
                res.set_content_provider(answer->size(), kCbor,
                                         [answer, buffer](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                                             return writeFrom(*answer, *buffer, offset, sink);
                                         });
            } catch (const platform::wire::DecodeError &e) {
                res.status = 400;
                res.set_content(std::string("The request cannot be decoded: ") + e.what() + "\n", "text/plain");
            } catch (const std::exception &e) {
                log(std::string("a request failed: ") + e.what());
                res.status = 500;
                res.set_content("The server failed\n", "text/plain");
            }
        };
    };
    http.Post(std::string(kBusinessPath), serve(Endpoint::Business));
    http.Post(std::string(kUpdatePath), serve(Endpoint::Update));
    http.Post(std::string(kUpdateSslPath), serve(Endpoint::Update));
    http.Get(std::string(kTutorialPath), [](const httplib::Request &, httplib::Response &res) {
        res.set_content(kTutorialPage, "text/html; charset=utf-8");
    });
    http.set_error_handler([](const httplib::Request &req, httplib::Response &res) {
        if (!res.body.empty())
            return;
        if (res.status == 404)
            res.set_content("No such address: " + req.path + "\n", "text/plain");
        else if (res.status == 413)
            res.set_content("The request is too large\n", "text/plain");
        else
            res.set_content("HTTP status " + std::to_string(res.status) + "\n", "text/plain");
    });

    port_ = http.bindTo(options_.bind, options_.port);
}

int Server::start()
{
    bind();
    // The socket listens from bind() on, so clients may connect before the thread runs; but
    // a stop() that came before the listen loop had begun would be lost and leave the loop
    // running for ever, so return only once it runs.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([this, ended] {
        http_->listen_after_bind();
        *ended = true;
    });
    while (!http_->is_running() && !*ended)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    return port_;
}

void Server::run()
{
    bind();
    http_->listen_after_bind();
}

void Server::stop()
{
    http_->stop();
    if (thread_.joinable())
        thread_.join();
}

std::string Server::baseUrl() const
{
    return "http://" + options_.bind + ":" + std::to_string(port_);
}

} // namespace fireserver
