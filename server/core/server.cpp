#include "fireserver/server.h"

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
platform::wire::Body faultAnswer(platform::wire::Fault fault)
{
    platform::wire::Response response;
    fault.className = platform::wire::repairedUtf8(fault.className);
    fault.library = platform::wire::repairedUtf8(fault.library);
    fault.message = platform::wire::repairedUtf8(fault.message);
    response.fault = std::move(fault);
    return platform::wire::encodeBody(std::move(response));
}

// Writes what remains of the piece of `body` in which `offset` falls.
bool writeFrom(const platform::wire::Body &body, std::size_t offset, httplib::DataSink &sink)
{
    const std::string_view pieces[] = {
        body.head, std::string_view(reinterpret_cast<const char *>(body.bytes.data()), body.bytes.size()), body.tail};
    for (const std::string_view piece : pieces) {
        if (offset < piece.size())
            return sink.write(piece.data() + offset, piece.size() - offset);
        offset -= piece.size();
    }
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

Server::Server(Options options)
    : options_(std::move(options)), database_(options_.database), sessions_(database_),
      http_(std::make_unique<HttpServer>(HttpServer::Limits{options_.threads, options_.idleTimeout}))
{
    registerQorService(*this);
    registerUpdateService(*this);
}

Server::~Server()
{
    stop();
}

platform::wire::Body Server::handle(Endpoint endpoint, std::string_view body)
{
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t *>(body.data()), body.size());
    const platform::wire::Request request = platform::wire::decodeRequest(bytes);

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
        return platform::wire::encodeBody(std::move(response));
    } catch (const ServiceFault &e) {
        return faultAnswer(e.fault());
    } catch (const std::exception &e) {
        // The cause (an SQL text, a file name) is for the server's log, not for the client.
        const unsigned number = ++errors_;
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
    http.set_payload_max_length(options_.maxBodyBytes);

    const auto serve = [this](Endpoint endpoint) {
        return [this, endpoint](const httplib::Request &req, httplib::Response &res) {
            try {
                auto body = std::make_shared<platform::wire::Body>(handle(endpoint, req.body));
                if (body->bytes.empty() && body->tail.empty()) {
                    res.body = std::move(body->head);
                    res.set_header("Content-Type", kCbor);
                    return;
                }
                // A large answer goes out in its pieces, so that its data packet or file
                // piece is not copied into one string first.
                res.set_content_provider(body->size(), kCbor,
                                         [body](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                                             return writeFrom(*body, offset, sink);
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
