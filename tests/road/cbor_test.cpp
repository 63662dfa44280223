#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>

#include "platform/wire/cbor.h"

// The CBOR codec that the messages and the data packets share.
using namespace platform::wire;
using nlohmann::json;

TEST(WireCbor, WriterAndReaderAgreeOnEveryKind)
{
    using platform::wire::cbor::Reader;
    using platform::wire::cbor::Writer;
    Writer w;
    const std::size_t rows = w.arrayOfUnknownCount();
    w.integer(-1);
    w.integer(23);
    w.integer(INT64_MIN);
    w.integer(INT64_MAX);
    w.real(-0.5);
    w.text("王小明");
    w.bytes(std::string_view("\x00\xff", 2));
    w.boolean(false);
    w.null();
    w.map(1);
    w.text("k");
    w.array(0);
    w.setCount(rows, 10);
    const Bytes bytes = w.take();
    // nlohmann reads the same items: the writer's CBOR is standard
    EXPECT_EQ(json::from_cbor(bytes)[0], -1);

    Reader r(bytes, "test: ");
    ASSERT_EQ(r.array(), 10u);
    EXPECT_EQ(r.integer(), -1);
    EXPECT_EQ(r.integer(), 23);
    EXPECT_EQ(r.integer(), INT64_MIN);
    EXPECT_EQ(r.integer(), INT64_MAX);
    EXPECT_EQ(r.real(), -0.5);
    EXPECT_EQ(r.text(), "王小明");
    EXPECT_EQ(r.bytes().size(), 2u);
    EXPECT_FALSE(r.boolean());
    EXPECT_TRUE(r.null());
    EXPECT_EQ(r.peek(), Reader::Kind::Map);
    r.skip();
    r.expectEnd();
}

TEST(WireCbor, HostileInputIsRefusedWithTheReadersContext)
{
    using platform::wire::cbor::Reader;
    Bytes deep(40, 0x81);
    deep.push_back(0x00);
    struct Case {
        const char *name;
        Bytes body;
        const char *reason;
    } cases[] = {
        {"huge length", Bytes{0x5b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "truncated"},
        {"truncated head", Bytes{0x19, 0x01}, "truncated"},
        {"indefinite", Bytes{0x9f, 0xff}, "indefinite"},
        {"tag", Bytes{0xc1, 0x01}, "tags"},
        {"half float", Bytes{0xf9, 0x3c, 0x00}, "floating-point"},
        {"too deep", deep, "deeply"},
        {"empty", Bytes{}, "truncated"},
    };
    for (const Case &c : cases) {
        try {
            Reader(c.body, "test packet: ").skip();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const DecodeError &e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("test packet: ", 0), 0u) << c.name << ": " << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << c.name << ": " << what;
        }
    }
    const Bytes big{0x1b, 0x80, 0, 0, 0, 0, 0, 0, 0}; // 2^63 does not fit a signed integer
    EXPECT_THROW(Reader(big, "").integer(), DecodeError);
    EXPECT_EQ(Reader(big, "").wideInteger().n, std::uint64_t(1) << 63);
}
