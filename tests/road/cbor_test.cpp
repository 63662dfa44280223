/*
 * Tests the CBOR Writer, Reader, the UTF-8 helpers and check() against one another. Bytes from
 * Writer are read back with Reader, and also with nlohmann's from_cbor to show they are standard
 * CBOR. Count placeholders from arrayOfUnknownCount are patched with setCount or setShortestCount
 * before take(). Bad input must throw DecodeError, with a message that starts with the Reader's
 * context string and names the reason. check() walks a Reader under a Subset: its first field
 * allows floats and its second limits nesting depth.
 */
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
    // Reserves the outer array's head before its items exist. The setCount call below writes 10:
    // four integers, the real, text, bytes, false, null and the map.
    const std::size_t rows = w.arrayOfUnknownCount();
    w.integer(-1);
    w.integer(23);
    w.integer(INT64_MIN);
    w.integer(INT64_MAX);
    w.real(-0.5);
    w.text("王小明");
    // The explicit length keeps the leading zero byte, where a C string would end.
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

    // The second argument is the prefix that DecodeError messages start with, as the hostile-input
    // test checks.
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
    // peek reports the next kind without consuming it. skip then consumes the whole map with its
    // key and empty array, so expectEnd finds nothing left.
    EXPECT_EQ(r.peek(), Reader::Kind::Map);
    r.skip();
    r.expectEnd();
}

// Rows counted while they are written end up as if their count had been known: the same
// bytes as array(n), nested heads inside included.
TEST(WireCbor, ShortestCountWritesTheBytesOfAKnownCount)
{
    using platform::wire::cbor::Writer;
    // The pairs 23/24, 255/256 and 65535/65536 sit on each side of the points where a CBOR head
    // changes width, so every width is compared.
    for (const std::uint64_t n : {0ull, 1ull, 23ull, 24ull, 255ull, 256ull, 65535ull, 65536ull}) {
        Writer known;
        known.text("rows");
        known.array(n);
        Writer counted;
        counted.text("rows");
        const std::size_t head = counted.arrayOfUnknownCount();
        for (std::uint64_t i = 0; i < n; ++i) {
            known.array(1);
            known.integer(std::int64_t(i));
            const std::size_t inner = counted.arrayOfUnknownCount();
            counted.integer(std::int64_t(i));
            // The inner heads lie after the outer one, so shrinking them leaves the offset held in
            // head pointing at the outer placeholder.
            counted.setShortestCount(inner, 1);
        }
        counted.setShortestCount(head, n);
        // Equality with the array(n) output shows that setShortestCount leaves no padding in
        // either the outer or the inner heads.
        EXPECT_EQ(counted.take(), known.take()) << n << " rows";
    }
}

TEST(WireCbor, HostileInputIsRefusedWithTheReadersContext)
{
    using platform::wire::cbor::Reader;
    // Forty repetitions of one head byte and a final item make the input named too deep below.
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
            // skip walks the whole body, so each case reaches the point that should refuse it.
            // Reaching ADD_FAILURE means the input was accepted.
            Reader(c.body, "test packet: ").skip();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const DecodeError &e) {
            const std::string what = e.what();
            // rfind from position 0 returns 0 only when the message starts with the reader's
            // context prefix.
            EXPECT_EQ(what.rfind("test packet: ", 0), 0u) << c.name << ": " << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << c.name << ": " << what;
        }
    }
    const Bytes big{0x1b, 0x80, 0, 0, 0, 0, 0, 0, 0}; // 2^63 does not fit a signed integer
    // integer() refuses a value above INT64_MAX, while wideInteger returns the magnitude in its n
    // field.
    EXPECT_THROW(Reader(big, "").integer(), DecodeError);
    EXPECT_EQ(Reader(big, "").wideInteger().n, std::uint64_t(1) << 63);
}

TEST(WireCbor, Utf8IsCheckedAsRfc3629DefinesItAndRepairedForEchoes)
{
    struct Case {
        const char *name;
        std::string text;
        bool valid;
    } cases[] = {
        {"empty", "", true},
        {"ascii longer than a word", "plain ASCII text of some length", true},
        {"two, three and four bytes", "é王小明😀", true},
        {"highest code point", "\xf4\x8f\xbf\xbf", true},
        {"lone continuation", "a\x80z", false},
        {"overlong slash", "\xc0\xaf", false},
        {"overlong three bytes", "\xe0\x80\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"past U+10FFFF", "\xf4\x90\x80\x80", false},
        {"cut at the end", "王\xe5\xb0", false},
        {"code page 950 bytes", "\xa4\xfd\xa4\x40", false},
        {"invalid after eight ASCII", "12345678\xff", false},
    };
    for (const Case &c : cases) {
        // Each string must get its expected verdict. The repaired copy must be valid whatever the
        // input, and valid input must pass through repair unchanged.
        EXPECT_EQ(validUtf8(c.text), c.valid) << c.name;
        const std::string repaired = repairedUtf8(c.text);
        EXPECT_TRUE(validUtf8(repaired)) << c.name;
        if (c.valid) {
            EXPECT_EQ(repaired, c.text) << c.name;
        }
    }
    // The single bad byte becomes one replacement sequence, and the ASCII on each side stays.
    EXPECT_EQ(repairedUtf8("a\xffz"), "a\xef\xbf\xbdz");
}

TEST(WireCbor, CheckRefusesBadTextsRepeatedKeysAndFloatsOutsideTheirSubset)
{
    using platform::wire::cbor::Reader;
    using platform::wire::cbor::Subset;
    using platform::wire::cbor::Writer;
    // make runs a writing lambda on a fresh Writer and returns its bytes, so each case body is
    // built inline.
    const auto make = [](auto write) {
        Writer w;
        write(w);
        return w.take();
    };
    struct Case {
        const char *name;
        Bytes body;
        Subset subset;
        const char *reason; // nullptr: accepted
    } cases[] = {
        {"text in an array",
         make([](Writer &w) {
             w.array(1);
             w.text("ok\xff");
         }),
         {},
         "UTF-8"},
        {"a key",
         make([](Writer &w) {
             w.map(1);
             w.text("\xc0\xaf");
             w.null();
         }),
         {},
         "UTF-8"},
        {"a key twice",
         make([](Writer &w) {
             w.map(3);
             w.text("op");
             w.text("Login");
             w.text("v");
             w.integer(1);
             w.text("op");
             w.text("LogOut");
         }),
         {},
         "twice"},
        {"the same key in two maps",
         make([](Writer &w) {
             // Keys must be unique only within one map, so the same key in two sibling maps is
             // accepted.
             w.array(2);
             w.map(1);
             w.text("k");
             w.null();
             w.map(1);
             w.text("k");
             w.null();
         }),
         {},
         nullptr},
        {"a float in a message", make([](Writer &w) { w.real(1.5); }), {false, 32}, "floating-point"},
        {"a float in a packet", make([](Writer &w) { w.real(1.5); }), {true, 32}, nullptr},
        {"a byte string may hold anything",
         make([](Writer &w) { w.bytes(std::string_view("\xff\xfe")); }),
         {},
         nullptr},
        {"deeper than the subset",
         make([](Writer &w) {
             // Three nested arrays against a depth limit of 1 must be refused as too deep.
             w.array(1);
             w.array(1);
             w.array(0);
         }),
         {false, 1},
         "deeply"},
    };
    for (const Case &c : cases) {
        Reader r(c.body, "test: ");
        try {
            // check walks one item and everything inside it, and expectEnd then requires that
            // nothing follows. Whether a throw was expected depends on the case's reason.
            platform::wire::cbor::check(r, c.subset);
            r.expectEnd();
            EXPECT_EQ(c.reason, nullptr) << c.name << ": accepted";
        } catch (const DecodeError &e) {
            // A case meant to be accepted that throws stops here, since there is no reason to
            // search for.
            ASSERT_NE(c.reason, nullptr) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}
