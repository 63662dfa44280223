// The reference server on a disk that fills up: what it acknowledged stays, its log says
// plainly that the disk is full, and once room is made a restarted server lets everyone log
// in again. On a small file system of the test's own when it may mount one (as root), else
// with a store that can take no more pages and, after the restart, no write at all.
#include <gtest/gtest.h>

#include <httplib.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fireserver/declarations/declarations.h"
#include "fireserver/server.h"
#include "platform/text/cp950.h"
#include "platform/wire/cbor.h"
#include "platform/wire/message.h"
#include "support/sqltext.h"

namespace {

namespace wire = platform::wire;
namespace fs = std::filesystem;

constexpr const char *kUser = "1234王小明";
constexpr std::size_t kUpload = 512 << 10;

class FullDisk : public ::testing::Test
{
protected:
    FullDisk()
    {
        char dir[] = "/tmp/fire-fulldisk-XXXXXX";
        folder = ::mkdtemp(dir);
        mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16m") == 0;
        if (mounted) {
            // Room to make later: a file that takes some of the small disk.
            std::ofstream(folder / "filler", std::ios::binary) << std::string(3 << 20, 'f');
        }
    }
    ~FullDisk() override
    {
        server.reset();
        if (mounted)
            ::umount2(folder.c_str(), MNT_DETACH);
        fs::remove_all(folder);
    }

    void startServer()
    {
        fireserver::Options o;
        o.database = (folder / "fire.db").string();
        o.log = [this](const std::string &line) {
            std::lock_guard lock(logMutex);
            logged += line + "\n";
        };
        server = std::make_unique<fireserver::Server>(o);
        declarations = std::make_unique<fireserver::declarations::Declarations>(*server);
    }
    void stopServer()
    {
        declarations.reset();
        server.reset();
    }

    wire::Response call(const wire::Request &request)
    {
        const wire::Bytes body = wire::encode(request);
        httplib::Client http("127.0.0.1", server->port());
        http.set_read_timeout(30);
        const auto res = http.Post(std::string(fireserver::kBusinessPath), std::string(body.begin(), body.end()),
                                   "application/cbor");
        if (!res || res->status != 200) {
            ADD_FAILURE() << "HTTP " << (res ? res->status : -1);
            return {};
        }
        return wire::decodeResponse(
            std::span(reinterpret_cast<const std::uint8_t *>(res->body.data()), res->body.size()));
    }

    // A login on a session of its own; the fault's class, or "ok".
    std::string login(const std::string &cid)
    {
        wire::Request r{"QorLibrary", "QorService", "Login", cid, {}};
        r.params.push_back({"UserID", wire::Value::ansi(platform::cp950::fromUtf8(kUser))});
        r.params.push_back({"UserName", wire::Value::unicode("王小明")});
        const wire::Response answer = call(r);
        return answer.fault ? answer.fault->className : "ok";
    }

    // An upload of a file ahead of its attachment row: "ok" when it was committed.
    std::string upload(const std::string &cid, const std::string &key)
    {
        wire::cbor::Writer delta;
        delta.array(1);
        delta.map(3);
        delta.text("id");
        delta.integer(1);
        delta.text("op");
        delta.text("insert");
        delta.text("values");
        delta.array(2);
        delta.array(2);
        delta.text("CCMGUID");
        delta.text(key);
        delta.array(2);
        delta.text("CCMFILE");
        delta.bytes(std::vector<std::uint8_t>(kUpload, std::uint8_t(key[8])));
        wire::Request r{"DataModules", "ICCMRM", "Apply", cid, {}};
        r.params.push_back({"ProviderName", wire::Value::unicode("pCCMFiles")});
        r.params.push_back({"MaxErrors", wire::Value::integer(0)});
        r.params.push_back({"Delta", wire::Value::binary(delta.take())});
        const wire::Response answer = call(r);
        if (answer.fault)
            return answer.fault->className;
        const auto &packet = answer.out.at(0).value.binaryBytes();
        return std::string(packet.begin(), packet.end()).find("committed\xf5") != std::string::npos ? "ok" : "refused";
    }

    std::string count() { return sqltext::value(server->database().lock().handle(), "SELECT count(*) FROM ccm_files"); }

    static std::string key(int n)
    {
        char k[64];
        std::snprintf(k, sizeof k, "{D15CF011-0000-4000-8000-%012d}", n);
        return k;
    }

    fs::path folder;
    bool mounted = false;
    std::mutex logMutex;
    std::string logged;
    std::unique_ptr<fireserver::Server> server;
    std::unique_ptr<fireserver::declarations::Declarations> declarations;
};

TEST_F(FullDisk, WhatWasAcknowledgedStaysAndEveryoneLogsInAfterARestart)
{
    if (!mounted)
        std::cerr << "no small file system may be mounted here: the disk is simulated\n";
    startServer();
    const std::string before = count();
    if (!mounted) {
        // The store takes a few more pages, then none.
        const auto db = server->database().lock();
        const std::string pages = sqltext::value(db.handle(), "PRAGMA page_count");
        db.exec("PRAGMA max_page_count = " + std::to_string(std::stoi(pages) + 64));
    }
    server->start();
    const std::string first = "{5E550000-0000-4000-8000-000000000001}";
    ASSERT_EQ(login(first), "ok");

    // Uploads until the disk is full: the one that does not fit fails, and says so in the log.
    int acknowledged = 0;
    std::string failed;
    for (int i = 0; i < 100 && failed.empty(); ++i) {
        const std::string result = upload(first, key(i));
        if (result == "ok")
            ++acknowledged;
        else
            failed = result;
    }
    ASSERT_EQ(failed, "EServerError") << "the disk never filled";
    ASSERT_GT(acknowledged, 0);
    {
        std::lock_guard lock(logMutex);
        EXPECT_NE(logged.find("THE DISK IS FULL"), std::string::npos) << logged;
    }
    EXPECT_EQ(std::stoi(count()), std::stoi(before) + acknowledged);

    // On the full disk a new session still logs in, and reads.
    const std::string second = "{5E550000-0000-4000-8000-000000000002}";
    EXPECT_EQ(login(second), "ok");

    // Some room, a clean stop, a restart: everyone logs in, nothing acknowledged is lost.
    if (mounted)
        fs::remove(folder / "filler");
    stopServer();
    startServer();
    if (!mounted)
        server->database().lock().exec("PRAGMA query_only = 1"); // still no room for any write
    server->start();
    EXPECT_EQ(login("{5E550000-0000-4000-8000-000000000003}"), "ok");
    EXPECT_EQ(login(first), "ok");
    EXPECT_EQ(std::stoi(count()), std::stoi(before) + acknowledged);
}

} // namespace
