// Large files through the reference server: written into the store in pieces and read back a
// piece at a time (from a snapshot of the store when it is a file), byte for byte, also while
// other users' applies are written and rolled back meanwhile.
#include <gtest/gtest.h>

#include <httplib.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fireserver/declarations/declarations.h"
#include "fireserver/server.h"
#include "platform/text/cp950.h"
#include "platform/wire/cbor.h"
#include "platform/wire/message.h"

namespace {

namespace wire = platform::wire;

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

    wire::Response call(const wire::Request &request)
    {
        const wire::Bytes body = wire::encode(request);
        httplib::Client http("127.0.0.1", server->port());
        http.set_read_timeout(60);
        const auto res = http.Post(std::string(fireserver::kBusinessPath), std::string(body.begin(), body.end()),
                                   "application/cbor");
        if (!res || res->status != 200) {
            ADD_FAILURE() << "HTTP " << (res ? res->status : -1);
            return {};
        }
        return wire::decodeResponse(
            std::span(reinterpret_cast<const std::uint8_t *>(res->body.data()), res->body.size()));
    }

    void login(const std::string &cid, const std::string &user)
    {
        wire::Request r{"QorLibrary", "QorService", "Login", cid, {}};
        r.params.push_back({"UserID", wire::Value::ansi(platform::cp950::fromUtf8(user))});
        r.params.push_back({"UserName", wire::Value::unicode(user.substr(4))});
        ASSERT_FALSE(call(r).fault);
    }

    // The apply answer's "committed".
    bool upload(const std::string &cid, const std::string &key, const std::vector<std::uint8_t> &bytes)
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
        delta.bytes(bytes);
        wire::Request r{"DataModules", "ICCMRM", "Apply", cid, {}};
        r.params.push_back({"ProviderName", wire::Value::unicode("pCCMFiles")});
        r.params.push_back({"MaxErrors", wire::Value::integer(0)});
        r.params.push_back({"Delta", wire::Value::binary(delta.take())});
        const wire::Response answer = call(r);
        if (answer.fault) {
            ADD_FAILURE() << answer.fault->message;
            return false;
        }
        wire::cbor::Reader reader(answer.out.at(0).value.binaryBytes(), "apply answer");
        const std::size_t n = reader.map();
        for (std::size_t i = 0; i < n; ++i) {
            if (reader.text() == "committed")
                return reader.boolean();
            reader.skip();
        }
        return false;
    }

    // The file of `key` as the provider answers it.
    std::vector<std::uint8_t> read(const std::string &cid, const std::string &key)
    {
        wire::cbor::Writer params;
        params.array(1);
        params.array(3);
        params.text("CCMGUID");
        params.text("string");
        params.text(key);
        wire::Request r{"DataModules", "ICCMRM", "Open", cid, {}};
        r.params.push_back({"ProviderName", wire::Value::unicode("pCCMFiles")});
        r.params.push_back({"Params", wire::Value::binary(params.take())});
        const wire::Response answer = call(r);
        if (answer.fault) {
            ADD_FAILURE() << answer.fault->message;
            return {};
        }
        // {"columns": [...], "rows": [[token, CCMGUID, CCMFILE, ...]]}
        wire::cbor::Reader reader(answer.out.at(0).value.binaryBytes(), "rows");
        reader.map();
        reader.text();
        reader.skip();
        reader.text();
        if (reader.array() != 1)
            return {};
        reader.array();
        reader.bytes();
        reader.text();
        const auto file = reader.bytes();
        return {file.begin(), file.end()};
    }

    std::filesystem::path folder;
    std::unique_ptr<fireserver::Server> server;
    std::unique_ptr<fireserver::declarations::Declarations> declarations;
};

TEST_P(LargeContents, AFileComesBackByteForByteWhileOthersWriteAndRollBack)
{
    const std::string owner = "{C0000000-0000-4000-8000-000000000001}";
    const std::string other = "{C0000000-0000-4000-8000-000000000002}";
    login(owner, "1234王小明");
    login(other, "5678李大同");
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
