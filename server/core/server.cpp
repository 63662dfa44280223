#include "fireserver/server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <span>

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

std::string faultAnswer(platform::wire::Fault fault)
{
    platform::wire::Response response;
    response.fault = std::move(fault);
    return platform::wire::encodeBody(std::move(response));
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
      http_(std::make_unique<httplib::Server>())
{
    registerQorService(*this);
    registerUpdateService(*this);
}

Server::~Server()
{
    stop();
}

std::string Server::handle(Endpoint endpoint, std::string_view body)
{
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t *>(body.data()), body.size());
    const platform::wire::Request request = platform::wire::decodeRequest(bytes);

    const Operation *operation = registry_.find(endpoint, request);
    if (!operation)
        return faultAnswer({"EUnknownOperation", request.library,
                            "未知的服務作業: " + request.library + "." + request.service + "." + request.operation});

    std::optional<Session> session;
    if (operation->access == Access::Session)
        session = sessions_.find(request.clientId);
    if (operation->access == Access::Session && !session)
        return faultAnswer({std::string(kNotLoginClass), std::string(kNotLoginLibrary), std::string(kNotLoginMessage)});

    Call call{request, session, *this};
    try {
        platform::wire::Response response;
        response.out = operation->handler(call);
        return platform::wire::encodeBody(std::move(response));
    } catch (const ServiceFault &e) {
        return faultAnswer(e.fault());
    } catch (const std::exception &e) {
        return faultAnswer({"EServerError", request.library, e.what()});
    }
}

void Server::bind()
{
    httplib::Server &http = *http_;
    http.set_payload_max_length(options_.maxBodyBytes);
    // Each client keeps its connection open between calls, and an open connection holds a
    // worker until it has been idle for the keep-alive time: hence a pool larger than the
    // library's default of one worker per core.
    http.new_task_queue = [threads = options_.threads] { return new httplib::ThreadPool(threads); };
    http.set_keep_alive_max_count(100000);
    http.set_keep_alive_timeout(5);
    // Headers and body go out in separate writes; without this, small answers wait for
    // the client's delayed acknowledgement.
    http.set_tcp_nodelay(true);

    const auto serve = [this](Endpoint endpoint) {
        return [this, endpoint](const httplib::Request &req, httplib::Response &res) {
            try {
                res.body = handle(endpoint, req.body);
                res.set_header("Content-Type", kCbor);
            } catch (const platform::wire::DecodeError &e) {
                res.status = 400;
                res.set_content(std::string("The request cannot be decoded: ") + e.what() + "\n", "text/plain");
            } catch (const std::exception &e) {
                res.status = 500;
                res.set_content(std::string("The server failed: ") + e.what() + "\n", "text/plain");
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

    port_ = options_.port == 0 ? http.bind_to_any_port(options_.bind)
                               : (http.bind_to_port(options_.bind, options_.port) ? options_.port : -1);
    if (port_ <= 0)
        throw std::runtime_error("cannot listen on " + options_.bind + ":" + std::to_string(options_.port));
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
