// Large files through the reference server: written into the store in pieces and read back a
// piece at a time (from a snapshot of the store when it is a file), byte for byte, also while
// other users' applies are written and rolled back meanwhile.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/core/server.h"
#include "server/declarations/declarations.h"
#include "wireclient.h"

namespace {

class LargeContents : public ::testing::TestWithParam<bool>
{
protected:
    LargeContents()
    {
        char dir[] = "/tmp/fire-contents-XXXXXX";
        folder = ::mkdtemp(dir);
        fireserver::Options o;
        if (GetParam())
            o.database = (folder / "fire.db").string();
        server = std::make_unique<fireserver::Server>(o);
        declarations = std::make_unique<fireserver::declarations::Declarations>(*server);
        server->start();
    }
    ~LargeContents() override
    {
        declarations.reset();
        server.reset();
        std::filesystem::remove_all(folder);
    }

    bool upload(wiretest::WireClient &c, const std::string &key, const std::vector<std::uint8_t> &bytes)
    {
        return c.upload("ICCMRM", "pCCMFiles", "CCMGUID", key, "CCMFILE", bytes) == "ok";
    }
    std::vector<std::uint8_t> read(wiretest::WireClient &c, const std::string &key)
    {
        return c.read("ICCMRM", "pCCMFiles", "CCMGUID", key);
    }

    std::filesystem::path folder;
    std::unique_ptr<fireserver::Server> server;
    std::unique_ptr<fireserver::declarations::Declarations> declarations;
};

TEST_P(LargeContents, AFileComesBackByteForByteWhileOthersWriteAndRollBack)
{
    wiretest::WireClient owner(server->port(), "{C0000000-0000-4000-8000-000000000001}");
    wiretest::WireClient other(server->port(), "{C0000000-0000-4000-8000-000000000002}");
    ASSERT_EQ(owner.login("1234王小明", "王小明"), "ok");
    ASSERT_EQ(other.login("5678李大同", "李大同"), "ok");
    std::vector<std::uint8_t> file(5 << 20);
    std::mt19937 random(11);
    for (auto &b : file)
        b = std::uint8_t(random());
    const std::string key = "{F1000000-0000-4000-8000-000000000001}";
    ASSERT_TRUE(upload(owner, key, file));

    // Meanwhile the other user stores files, and has an apply refused and rolled back (the
    // same key twice: the second row breaks the first's key).
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; !done; ++i) {
            char k[64];
            std::snprintf(k, sizeof k, "{F2000000-0000-4000-8000-%012d}", i);
            upload(other, k, std::vector<std::uint8_t>(200000, std::uint8_t(i)));
            EXPECT_FALSE(upload(other, k, std::vector<std::uint8_t>(10, 1)));
        }
    });
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(read(owner, key) == file) << "read " << i;
    done = true;
    writer.join();
    EXPECT_TRUE(read(other, key).empty()) << "another user's file";
}

INSTANTIATE_TEST_SUITE_P(Store, LargeContents, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "InAFile" : "InMemory"; });

} // namespace
