// The reference server on a disk that fills up: what it acknowledged stays, its log says
// plainly that the disk is full, and once room is made a restarted server lets everyone log
// in again. On a small file system of the test's own when it may mount one (as root), else
// with a store that can take no more pages and, after the restart, no write at all.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/core/server.h"
#include "server/declarations/declarations.h"
#include "tests/support/sqltext.h"
#include "wireclient.h"

namespace {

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

    std::string login(const std::string &cid)
    {
        return wiretest::WireClient(server->port(), cid).login(kUser, "王小明");
    }

    // An upload of a file ahead of its attachment row: "ok", or the fault as "class: message".
    std::string upload(const std::string &cid, const std::string &key)
    {
        return wiretest::WireClient(server->port(), cid)
            .upload("ICCMRM", "pCCMFiles", "CCMGUID", key, "CCMFILE",
                    std::vector<std::uint8_t>(kUpload, std::uint8_t(key[8])));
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
    // The user is told why, the log keeps the details.
    ASSERT_EQ(failed, "EServerError: 伺服器磁碟已滿，資料未存入") << "the disk never filled";
    ASSERT_GT(acknowledged, 0);
    {
        std::lock_guard lock(logMutex);
        EXPECT_NE(logged.find("THE DISK IS FULL"), std::string::npos) << logged;
    }
    EXPECT_EQ(std::stoi(count()), std::stoi(before) + acknowledged);

    // On the full disk a new session still logs in, and reads.
    const std::string second = "{5E550000-0000-4000-8000-000000000002}";
    EXPECT_EQ(login(second), "ok");

    // Some room: the next upload is stored (the failed one left nothing half-done).
    if (mounted)
        fs::remove(folder / "filler");
    else
        server->database().lock().exec("PRAGMA max_page_count = 1000000");
    EXPECT_EQ(upload(first, key(1000)), "ok");
    ++acknowledged;

    // A clean stop, a restart on a disk as full as before: everyone logs in, nothing
    // acknowledged is lost.
    if (mounted)
        std::ofstream(folder / "filler", std::ios::binary) << std::string(4 << 20, 'f');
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
