/*
 * Exercises the HTTP channel's transport path against loopback servers built here. ClosingServer
 * counts the connections its pool has closed, OddServer answers garbage or stalls on request, and
 * EncryptedServer serves https with a self-signed certificate written to a file. Each test points
 * a platform::HttpChannel at one of these servers, or at the fixture's reference server through
 * base(), and calls through the channel directly or through CoQorService. The tests check the
 * thrown TransportError's url, English cause and Chinese text, the log lines, connection reuse,
 * the stall timeout, progress events and the server-exception handler. LogLines captures Qt
 * messages for one call, and SSL_CERT_FILE stays set only while a Restore guard lives.
 */
#include "roadfixture.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/wire/errors.h"

using platform::ProgressDirection;
using platform::ProgressType;

namespace {

// An HTTP server that counts the connections it has closed, for a test to wait on: each
// connection is served and closed by one task of its pool.
class ClosingServer : public httplib::Server
{
public:
    // httplib serves connections on the pool this factory returns, so every served connection runs
    // through CountingPool. The pool holds a reference back to this server, so the closed count
    // lives here and not in the pool.
    ClosingServer()
    {
        new_task_queue = [this] { return new CountingPool(*this); };
    }
    // Returns true once at least `connections` tasks have finished, or false when `within` runs
    // out first. The predicate is checked before waiting, so closes that happened before the call
    // still count.
    bool waitUntilClosed(std::size_t connections, std::chrono::milliseconds within)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, within, [&] { return closed_ >= connections; });
    }

private:
    // A httplib::ThreadPool of 8 workers whose enqueue wraps each connection's task.
    class CountingPool : public httplib::ThreadPool
    {
    public:
        explicit CountingPool(ClosingServer &server) : httplib::ThreadPool(8), server_(server) {}
        // The count is raised only after serveAndClose returns, that is, once httplib has finished
        // with that connection and closed it.
        void enqueue(std::function<void()> serveAndClose) override
        {
            httplib::ThreadPool::enqueue([this, serveAndClose = std::move(serveAndClose)] {
                serveAndClose();
                server_.closedOne();
            });
        }

    private:
        ClosingServer &server_;
    };

    // The increment is made under the lock and notify_all comes after the lock is released, so a
    // woken waiter's predicate sees the new count.
    void closedOne()
    {
        {
            std::lock_guard lock(mutex_);
            ++closed_;
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_; changed_ is signalled after each increment.
    std::size_t closed_ = 0;
};

// A misbehaving server on loopback: answers garbage, or stalls until released.
class OddServer
{
public:
    // Two POST routes are registered, the server is bound to a free loopback port, and it is
    // served on its own thread. With keep-alive and read timeouts of 1 second, the server drops a
    // kept connection after one idle second; the reconnection test waits for that through
    // waitUntilClosed.
    OddServer()
    {
        // Answers 200 with an HTML body, which the channel cannot decode as a message.
        http_.Post("/garbage", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html>Service Unavailable</html>", "text/html");
        });
        // Holds the request open until the destructor sets release_, or for at most 30 seconds,
        // and then answers "late".
        http_.Post("/stall", [this](const httplib::Request &, httplib::Response &res) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(30), [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        http_.set_keep_alive_timeout(1);
        http_.set_read_timeout(1);
        // Binding here, not on the thread, makes port_ known before url() is first called.
        port_ = http_.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until stop(), so it runs on thread_.
        thread_ = std::thread([this] { http_.listen_after_bind(); });
    }
    // Releases any handler still waiting on /stall first, so it returns at once instead of after
    // up to 30 seconds. Then the server is stopped before its thread is joined, since join would
    // otherwise wait on a listen that never ends.
    ~OddServer()
    {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        http_.stop();
        thread_.join();
    }
    std::string url(const char *path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Waits up to 10 seconds for the server to have closed `connections` connections in all.
    bool waitUntilClosed(std::size_t connections)
    {
        return http_.waitUntilClosed(connections, std::chrono::seconds(10));
    }

private:
    // thread_ runs http_.listen_after_bind(), and the destructor body joins it before any member
    // is destroyed.
    ClosingServer http_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

// A certificate for 127.0.0.1 signed by its own key.
X509 *selfSignedCertificate(EVP_PKEY *key)
{
    X509 *cert = X509_new();
    X509_set_version(cert, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_NAME *name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Passing the same certificate as issuer and subject sets up the extension context for a
    // self-signed certificate.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION *altName = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(cert, altName, -1);
    // X509_add_ext keeps its own copy, so the local extension is freed here.
    X509_EXTENSION_free(altName);
    X509_sign(cert, key, EVP_sha256());
    return cert;
}

// An https server on loopback that answers "/echo" and counts the connections it was
// called on. Its certificate is written to a file a client can be told to trust.
class EncryptedServer
{
public:
    // The initializers run in member order, key_ then certificate_ then https_, and each uses the
    // one before. The PEM file is written before the server listens, so a client given its path
    // can trust the server from its first call.
    explicit EncryptedServer(const std::string &certificateFile)
        : key_(EVP_EC_gen("P-256")), certificate_(selfSignedCertificate(key_)), https_(certificate_, key_)
    {
        FILE *out = std::fopen(certificateFile.c_str(), "w");
        PEM_write_X509(out, certificate_);
        std::fclose(out);
        https_.Post("/echo", [this](const httplib::Request &req, httplib::Response &res) {
            {
                std::lock_guard lock(mutex_);
                // Records the client's source port. Calls over one kept connection share a port,
                // so the set's size counts distinct connections.
                ports_.insert(req.remote_port);
            }
            res.set_content("answer to " + req.body, "application/cbor");
        });
        // Answers the channel refuses however they come.
        https_.Post("/headers", [](const httplib::Request &, httplib::Response &res) {
            // 100 << 10 gives a header of 102400 bytes, larger than the channel accepts.
            res.set_header("X-Padding", std::string(100 << 10, 'p'));
            res.set_content("ok", "application/cbor");
        });
        https_.Post("/gzip", [](const httplib::Request &, httplib::Response &res) {
            // The declared Content-Encoding alone is what the channel is expected to refuse.
            res.set_header("Content-Encoding", "gzip");
            res.set_content(
                std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00", 20),
                "application/cbor");
        });
        port_ = https_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { https_.listen_after_bind(); });
    }
    // The certificate and key are freed only after the server built from them has stopped and its
    // thread has been joined.
    ~EncryptedServer()
    {
        https_.stop();
        thread_.join();
        X509_free(certificate_);
        EVP_PKEY_free(key_);
    }
    std::string url(const char *path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
    // The number of distinct client ports that reached /echo.
    std::size_t connections()
    {
        std::lock_guard lock(mutex_);
        return ports_.size();
    }

private:
    EVP_PKEY *key_;
    X509 *certificate_;
    httplib::SSLServer https_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::set<int> ports_;
};

// A port nobody listens on: bound without listening, then closed again.
int closedPort()
{
    // Binding to port 0 makes the kernel choose a free loopback port, and getsockname reads it
    // back. Closing the socket without listening leaves nothing on that port, so a connect to it
    // is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace

// The log's lines while it lives, as Qt's message handler receives them.
class LogLines
{
public:
    // Installs take as Qt's handler and keeps the previous one. The shared store is cleared, so
    // only messages from this object's lifetime are seen; a second live LogLines would clear the
    // first's lines.
    LogLines() : previous_(qInstallMessageHandler(&LogLines::take)) { lines().clear(); }
    // Puts back whichever handler was installed before this object.
    ~LogLines() { qInstallMessageHandler(previous_); }
    static std::vector<std::string> &lines()
    {
        static std::vector<std::string> taken;
        return taken;
    }

private:
    // Keeps only the text of every message, whatever its type; while installed, messages do not
    // reach the previous handler.
    static void take(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        lines().push_back(text.toStdString());
    }
    QtMessageHandler previous_;
};

// The user reads what failed in Chinese, under the caption that names the address; the log keeps
// the cause in English.
TEST_F(RoadTest, TransportFailuresNameTheAddressAndTheCause)
{
    // Four failures, each expected as a TransportError: a refused connection, a 404 from the
    // reference server, a 200 whose body cannot be decoded, and a non-http scheme. The cause is
    // matched as a substring, so "onnect" matches both "connect" and "Connect".
    OddServer odd;
    struct Case {
        const char *name;
        std::string url;
        const char *cause;
        const char *shown;
    } cases[] = {
        {"closed port", "http://127.0.0.1:" + std::to_string(closedPort()) + "/VeltraQorSvrISAPI.dll/bin", "onnect",
         "無法連線到伺服器"},
        {"unknown path", base() + "/VeltraQorSvrISAPI.dll/Bin", "HTTP status 404", "伺服器沒有這個位址（HTTP 404）"},
        {"answer not a message", odd.url("/garbage"), "cannot be decoded", "伺服器的回應無法解讀"},
        {"not an http address", "ftp://127.0.0.1/VeltraQorSvrISAPI.dll/bin", "not an http or https address",
         "不是 http 或 https 位址"},
    };
    for (const Case &k : cases) {
        platform::BinMessage message;
        platform::HttpChannel channel(QString::fromStdString(k.url));
        // Created per case after the channel, so each case's count sees only the lines logged by
        // its own call.
        const LogLines log;
        try {
            CoQorService::Create(message, channel)->LogOut();
            ADD_FAILURE() << k.name << ": no exception";
        } catch (const platform::TransportError &e) {
            EXPECT_EQ(e.url(), k.url) << k.name;
            EXPECT_NE(e.cause().find(k.cause), std::string::npos) << k.name << ": " << e.cause();
            EXPECT_TRUE(shownInChinese(e, k.shown)) << k.name;
            const std::vector<std::string> logged = LogLines::lines();
            // The URL and the cause must appear together in exactly one log line, so a failure
            // logged again at each level would fail this check.
            EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                                    [&](const std::string &line) {
                                        return line.find(k.url) != std::string::npos
                                            && line.find(e.cause()) != std::string::npos;
                                    }),
                      1)
                << k.name << ": the cause is logged once";
        }
    }
}

TEST_F(RoadTest, AnEncryptedServerIsReachedOnlyWhenItsCertificateIsTrusted)
{
    // The certificate file lives in a temporary directory that is removed at the end of the test.
    // The first channel runs before SSL_CERT_FILE is set, so the self-signed certificate is not in
    // the trust store and the call fails on it.
    QTemporaryDir dir;
    const std::string certificate = dir.filePath(QStringLiteral("server.pem")).toStdString();
    EncryptedServer https(certificate);
    const platform::wire::Bytes body{'h', 'i'};
    {
        platform::HttpChannel channel(QString::fromStdString(https.url("/echo")));
        try {
            channel.post(body);
            ADD_FAILURE() << "a certificate the system does not trust was accepted";
        } catch (const platform::TransportError &e) {
            EXPECT_NE(e.cause().find("certificate"), std::string::npos) << e.cause();
            EXPECT_TRUE(shownInChinese(e, "伺服器的憑證不受信任"));
        }
    }

    // OpenSSL takes the trusted certificates from this file instead of the system's.
    ::setenv("SSL_CERT_FILE", certificate.c_str(), 1);
    // Unsets the variable when the scope ends, even when an assertion returns early, so later
    // tests use the system's trust store again.
    struct Restore {
        ~Restore() { ::unsetenv("SSL_CERT_FILE"); }
    } restore;
    platform::HttpChannel channel(QString::fromStdString(https.url("/echo")));
    // Two posts go through the same channel. Because EncryptedServer counts distinct source ports,
    // a count of 1 shows that the connection was kept between the calls.
    for (int call = 0; call < 2; ++call) {
        const auto answer = channel.post(body);
        EXPECT_EQ(std::string(answer.begin(), answer.end()), "answer to hi") << call;
    }
    EXPECT_EQ(https.connections(), 1u) << "both calls went over one connection";
}

// The channel's bounds hold over an encrypted connection too, and the connection serves the
// next call.
TEST_F(RoadTest, AnEncryptedAnswerIsBoundedAlike)
{
    QTemporaryDir dir;
    const std::string certificate = dir.filePath(QStringLiteral("server.pem")).toStdString();
    EncryptedServer https(certificate);
    ::setenv("SSL_CERT_FILE", certificate.c_str(), 1);
    struct Restore {
        ~Restore() { ::unsetenv("SSL_CERT_FILE"); }
    } restore;
    const platform::wire::Bytes body{'h', 'i'};
    // Default-constructed; each call below sets its own target with setTargetUrl.
    platform::HttpChannel channel;
    // "/headers" sends a 102400-byte header and "/gzip" a gzip-encoded body; each must fail with
    // its own cause. The final /echo call on the same channel shows that a refused answer leaves
    // the channel usable.
    for (const auto &[path, cause] :
         {std::pair{"/headers", "headers are larger"}, {"/gzip", "Content-Encoding: gzip"}}) {
        channel.setTargetUrl(QString::fromStdString(https.url(path)));
        try {
            channel.post(body);
            ADD_FAILURE() << path << " was taken";
        } catch (const platform::TransportError &e) {
            EXPECT_NE(e.cause().find(cause), std::string::npos) << path << ": " << e.cause();
        }
    }
    channel.setTargetUrl(QString::fromStdString(https.url("/echo")));
    const auto answer = channel.post(body);
    EXPECT_EQ(std::string(answer.begin(), answer.end()), "answer to hi");
}

TEST_F(RoadTest, TheChannelConnectsAgainWhenTheServerClosedOrTheAddressChanged)
{
    OddServer odd; // closes a connection left idle for a second
    // The first post opens a connection, and the server drops it after one idle second.
    // waitUntilClosed(1) confirms the drop before the second post, which must reconnect instead of
    // failing on the dead socket.
    platform::HttpChannel channel(QString::fromStdString(odd.url("/garbage")));
    const platform::wire::Bytes body{'x'};
    EXPECT_FALSE(channel.post(body).empty());
    ASSERT_TRUE(odd.waitUntilClosed(1)) << "the server keeps an idle connection";
    EXPECT_FALSE(channel.post(body).empty()) << "after the server closed the kept connection";

    // After the target moves to the reference server, the call must reach the new address and not
    // the connection kept to odd.
    channel.setTargetUrl(QString::fromStdString(base() + std::string(fireserver::kBusinessPath)));
    platform::BinMessage message;
    EXPECT_NO_THROW(CoQorService::Create(message, channel)->LogOut());
}

TEST_F(RoadTest, AStalledServerIsGivenUp)
{
    OddServer odd;
    platform::BinMessage message;
    platform::HttpChannel channel(QString::fromStdString(odd.url("/stall")));
    // /stall holds for up to 30 seconds, so the 1-second stall timeout must end the call first.
    // The expected Chinese text names that 1 second, and OddServer's destructor then releases the
    // handler.
    channel.setStallTimeout(std::chrono::seconds(1));
    try {
        CoQorService::Create(message, channel)->LogOut();
        FAIL() << "no exception";
    } catch (const platform::TransportError &e) {
        EXPECT_NE(e.cause().find("stalled"), std::string::npos) << e.cause();
        EXPECT_TRUE(shownInChinese(e, "傳輸停頓：伺服器停止回應，1 秒內沒有收到任何資料"));
    }
}

TEST_F(RoadTest, ReceivingProgressRunsFromStartToDoneWithTheAnswerSize)
{
    // UpdateChunk asks for all 250000 bytes in one chunk. The receiving total is expected to
    // exceed 250000 because the answer holds those bytes plus the rest of the message.
    server.putFile("f.bin", "1.0.0.0", std::string(250000, 'x'));
    auto c = client();
    struct Event {
        ProgressType type;
        ProgressDirection direction;
        qint64 transferred, total;
    };
    std::vector<Event> events;
    c->updateChannel.setProgressHandler([&](ProgressType t, ProgressDirection d, qint64 n, qint64 total) {
        events.push_back({t, d, n, total});
    });
    int pos = 0;
    c->update->UpdateChunk(QStringLiteral("f.bin"), pos, 250000);

    // Events are split by direction. Each direction must run Start, then InProgress events
    // carrying the Start's total, then Done with transferred equal to that total.
    std::vector<Event> receiving, sending;
    for (const Event &e : events)
        (e.direction == ProgressDirection::Receiving ? receiving : sending).push_back(e);
    ASSERT_GE(receiving.size(), 2u);
    EXPECT_EQ(receiving.front().type, ProgressType::Start);
    EXPECT_GT(receiving.front().total, 250000);
    EXPECT_EQ(receiving.back().type, ProgressType::Done);
    EXPECT_EQ(receiving.back().transferred, receiving.front().total);
    qint64 last = 0;
    // Bounds of 1 and size - 1 skip the Start and Done events; with exactly two events, no
    // InProgress event is checked.
    for (std::size_t i = 1; i + 1 < receiving.size(); ++i) {
        EXPECT_EQ(receiving[i].type, ProgressType::InProgress);
        EXPECT_EQ(receiving[i].total, receiving.front().total);
        EXPECT_GE(receiving[i].transferred, last);
        last = receiving[i].transferred;
    }
    ASSERT_GE(sending.size(), 2u);
    EXPECT_EQ(sending.front().type, ProgressType::Start);
    EXPECT_EQ(sending.back().type, ProgressType::Done);
    EXPECT_EQ(sending.back().transferred, sending.front().total);
    EXPECT_GT(sending.front().total, 0);
    // Sending ends before receiving starts: the status bar shows one direction at a time.
    EXPECT_LT(&*std::find_if(events.begin(), events.end(),
                             [](const Event &e) {
                                 return e.direction == ProgressDirection::Sending && e.type == ProgressType::Done;
                             }),
              &*std::find_if(events.begin(), events.end(),
                             [](const Event &e) { return e.direction == ProgressDirection::Receiving; }));
}

TEST_F(RoadTest, AFailingProgressHandlerEndsTheCallWithItsException)
{
    auto c = client();
    // The handler's exception reaches the caller as the same std::runtime_error, not wrapped in a
    // TransportError.
    c->channel.setProgressHandler(
        [](ProgressType, ProgressDirection, qint64, qint64) { throw std::runtime_error("cancelled by the user"); });
    EXPECT_THROW(c->qor->LogOut(), std::runtime_error);
    // A handler that calls through the same channel while it transfers is refused.
    c->channel.setProgressHandler([&](ProgressType t, ProgressDirection, qint64, qint64) {
        if (t == ProgressType::InProgress)
            c->qor->LogOut();
    });
    EXPECT_THROW(c->qor->LogOut(), platform::TransportError);
    c->channel.setProgressHandler({});
    EXPECT_NO_THROW(c->qor->LogOut()) << "the channel works again";
}

TEST_F(RoadTest, ServerExceptionHandlerMayLogInAgainOnTheSameMessage)
{
    // dropSessions makes the server forget the login, so PrintCCM fails with ENotLogin, and the
    // handler is offered that error exactly once. Without a re-login and with raise left true, the
    // call throws ENotLogin. With a re-login and raise set false, it throws CallAborted, and a
    // session for the client id exists again.
    declarations.seedDemo();
    const QString ccmid = QString::fromLatin1(kAcceptedDemoCase);
    auto c = client();

    struct Case {
        const char *name;
        bool loginAgain;    // the handler logs in again, as the main window does
        bool keepRaising;   // the handler's answer
        bool expectAborted; // the call ends with CallAborted instead of ENotLogin
    } cases[] = {
        {"re-login failed", false, true, false},
        {"re-login succeeded", true, false, true},
    };
    for (const Case &k : cases) {
        server.dropSessions();
        int offered = 0;
        c->message.setServerExceptionHandler([&](const platform::ServerException &e, bool &raise) {
            ++offered;
            EXPECT_NE(dynamic_cast<const ENotLogin *>(&e), nullptr) << k.name;
            EXPECT_STREQ(e.what(), kNotLoginText);
            // Still not logged in: the nested error is raised, not offered again.
            EXPECT_THROW(c->qor->PreViewCCM(ccmid), ENotLogin) << k.name;
            if (k.loginAgain)
                c->qor->Login(QStringLiteral("1234王小明"), QStringLiteral("王小明"));
            raise = k.keepRaising;
        });
        if (k.expectAborted)
            EXPECT_THROW(c->qor->PrintCCM(ccmid), platform::CallAborted) << k.name;
        else
            EXPECT_THROW(c->qor->PrintCCM(ccmid), ENotLogin) << k.name;
        EXPECT_EQ(offered, 1) << k.name;
        // True exactly when the handler logged in again, since dropSessions removed the earlier
        // session.
        EXPECT_EQ(bool(server.sessions().find(c->message.clientIdText().toStdString())), k.loginAgain) << k.name;
    }
    c->message.setServerExceptionHandler({});
    // The session restored by the second case serves this call after the handler is removed.
    EXPECT_FALSE(c->qor->PrintCCM(ccmid).isEmpty()) << "the restored session serves the next call";
}
