/*
 * Tests the wire message layer. Requests and answers are encoded to CBOR and decoded back
 * unchanged for each value type, and an answer's binary values can be handed out as spans into the
 * received body. Malformed bodies must be refused with a DecodeError whose text names the cause.
 * Parameters are looked up by name and type, and server faults map to exception classes registered
 * per library and class name. Many bodies are built through nlohmann::json so the decoder sees
 * input that encode itself would never write.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/wire/errors.h"
#include "platform/wire/message.h"

using namespace platform::wire;
using nlohmann::json;

namespace {

// Lets tests craft bodies that encode cannot produce, such as wrong types, missing keys or another
// version.
Bytes cbor(const json &j)
{
    return json::to_cbor(j);
}

} // namespace

TEST(WireMessage, RequestsAndAnswersRoundTripWithEveryType)
{
    // The parameters cover each value type at its edges: ansi bytes that are not UTF-8, both ends
    // of the 32-bit range, an empty binary and an empty name. The minimum is written as
    // -2147483647 - 1 because the literal 2147483648 does not fit an int before it is negated.
    const Request request{"UpdateLibrary",
                          "UpdateService",
                          "UpdateChunk",
                          "{5A2E7C91-3D4B-4F60-8B1A-2C9D0E7F6A35}",
                          {{"FileName", Value::ansi(std::string_view("\xa4\xfd.dll"))},
                           {"UserName", Value::unicode("王小明")},
                           {"StartPos", Value::integer(-2147483647 - 1)},
                           {"Count", Value::integer(2147483647)},
                           {"Flag", Value::boolean(true)},
                           {"Blob", Value::binary({0, 1, 2, 255})},
                           {"Empty", Value::binary({})},
                           {"", Value::unicode(" A.X = 1")}}};
    EXPECT_EQ(decodeRequest(encode(request)), request);

    // A 100000-byte binary checks that long byte strings survive; a fault of nullopt marks a
    // successful answer.
    const Response ok{{{"Result", Value::binary(Bytes(100000, 7))}, {"StartPos", Value::integer(0)}}, std::nullopt};
    EXPECT_EQ(decodeResponse(encode(ok)), ok);

    const Response error{{}, Fault{"ENotLogin", "QorLibrary", "使用者未登入"}};
    EXPECT_EQ(decodeResponse(encode(error)), error);
}

TEST(WireMessage, AnAnswersBinaryValuesCanBeReadWhereTheyLie)
{
    const Response ok{{{"Result", Value::binary(Bytes(100000, 7))},
                       {"Name", Value::ansi(std::string_view("piece"))},
                       {"Small", Value::binary(Bytes{1, 2, 3})},
                       {"StartPos", Value::integer(0)}},
                      std::nullopt};
    const Bytes body = encode(ok);
    // After the call, this one stale span pointing at the body's first byte must be gone, and the
    // size check of 4 below proves there is one entry per out value.
    std::vector<std::span<const std::uint8_t>> binaries{{body.data(), 1}}; // replaced, not added to
    const Response read = decodeResponse(body, binaries);
    ASSERT_EQ(read.out.size(), 4u);
    ASSERT_EQ(binaries.size(), 4u);
    EXPECT_EQ(Bytes(binaries[0].begin(), binaries[0].end()), Bytes(100000, 7));
    // The span must lie inside body, so the bytes are read where they lie and not copied; body
    // must outlive binaries.
    EXPECT_TRUE(binaries[0].data() >= body.data() && binaries[0].data() + binaries[0].size() <= body.data() + body.size());
    // A binary handed out as a span leaves its decoded Value with no bytes of its own.
    EXPECT_TRUE(read.out[0].value.binaryBytes().empty());
    EXPECT_TRUE(binaries[1].empty()); // an ansi value is copied as before
    EXPECT_EQ(read.out[1].value, ok.out[1].value);
    // Even a 3-byte binary goes to its span, so no size lets small binaries be copied instead.
    EXPECT_EQ(Bytes(binaries[2].begin(), binaries[2].end()), (Bytes{1, 2, 3}));
    EXPECT_EQ(read.out[3].value.integerValue(), 0);

    const Response error{{}, Fault{"ENotLogin", "QorLibrary", "使用者未登入"}};
    // An error answer has no out values, so the same vector comes back empty.
    EXPECT_EQ(decodeResponse(encode(error), binaries), error);
    EXPECT_TRUE(binaries.empty());
}

TEST(WireMessage, AnsiAndBinaryAreByteStringsAndParametersKeepTheirOrder)
{
    // Names are given out of order, B before A, so the check below shows the given order is kept,
    // not sorted.
    const Request request{
        "L", "S", "O", "{X}", {{"B", Value::ansi(std::string_view("b"))}, {"A", Value::unicode("a")}}};
    const json j = json::from_cbor(encode(request));
    ASSERT_EQ(j["params"].size(), 2u);
    EXPECT_EQ(j["params"][0][0], "B");
    EXPECT_EQ(j["params"][0][1], "ansi");
    // Ansi goes out as a CBOR byte string while unicode is a text string, so ansi bytes never have
    // to be UTF-8.
    EXPECT_TRUE(j["params"][0][2].is_binary());
    EXPECT_EQ(j["params"][1][0], "A");
    EXPECT_TRUE(j["params"][1][2].is_string());
    EXPECT_EQ(j["v"], kProtocolVersion);
}

TEST(WireMessage, MalformedBodiesAreRefusedWithAReason)
{
    // A valid request; each case changes or drops one key of it, so each refusal can be pinned to
    // that one change.
    const json good = {{"v", 1},
                       {"lib", "L"},
                       {"svc", "S"},
                       {"op", "O"},
                       {"cid", "{5A2E7C91-3D4B-4F60-8B1A-2C9D0E7F6A35}"},
                       {"params", json::array()}};
    const auto with = [&](const char *key, json value) {
        json j = good;
        j[key] = std::move(value);
        return cbor(j);
    };
    const auto without = [&](const char *key) {
        json j = good;
        j.erase(key);
        return cbor(j);
    };
    const Bytes whole = cbor(good);
    // Cutting the last 3 bytes leaves the final value short.
    const Bytes truncated(whole.begin(), whole.end() - 3);
    // A nesting depth of 100000 must be refused with a reason mentioning depth rather than by
    // running out of stack.
    Bytes deep(100000, 0x81); // an array in an array in an array ...
    deep.push_back(0x00);

    struct Case {
        const char *name;
        Bytes body;
        const char *reason;
    } cases[] = {
        {"empty", {}, "empty"},
        {"not CBOR", Bytes{'h', 'e', 'l', 'l', 'o'}, "CBOR"},
        {"truncated", truncated, "truncated"},
        {"not a map", cbor(json::array({1, 2})), "not a map"},
        {"other version", with("v", 2), "version"},
        {"no operation", without("op"), "\"op\""},
        {"library not text", with("lib", 5), "\"lib\""},
        {"parameter not a triple", with("params", json::array({json::array({"A", "unicode"})})), "[name, type, value]"},
        {"unknown type", with("params", json::array({json::array({"A", "float", 1})})), "unknown type"},
        {"floating point", with("params", json::array({json::array({"A", "integer", 1.5})})), "floating-point"},
        {"tagged value", Bytes{0xa1, 0x61, 'v', 0xc1, 0x01}, "tags"},
        {"indefinite length", Bytes{0xbf, 0x61, 'v', 0x01, 0xff}, "indefinite"},
        {"huge announced length", Bytes{0x5b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "truncated"},
        {"trailing bytes",
         [&] {
             // One extra byte after a complete message must be refused, so stopping at the first
             // complete value is not enough.
             Bytes b = cbor(good);
             b.push_back(0);
             return b;
         }(),
         "trailing"},
        {"type mismatch", with("params", json::array({json::array({"A", "ansi", "text"})})), "does not hold"},
        {"integer too large", with("params", json::array({json::array({"A", "integer", 2147483648LL})})), "32-bit"},
        {"integer too small", with("params", json::array({json::array({"A", "integer", -2147483649LL})})), "32-bit"},
        {"nested too deeply", deep, "deeply"},
        {"operation not UTF-8", with("op", std::string("Log\xffin")), "UTF-8"},
        {"parameter value not UTF-8",
         with("params", json::array({json::array({"UserName", "unicode", std::string("\xa4\xfd")})})), "UTF-8"},
        {"a key given twice",
         [] {
             // {"v": 1, "lib": .., "svc": .., "op": "LogOut", "cid": .., "params": [], "op": "LogOut"}
             Bytes b{0xa7};
             // Writes a text string with a one-byte length, which fits every key here; building
             // bytes by hand lets the map hold "op" twice, which a JSON object could not.
             const auto text = [&b](std::string_view t) {
                 b.push_back(std::uint8_t(0x78));
                 b.push_back(std::uint8_t(t.size()));
                 b.insert(b.end(), t.begin(), t.end());
             };
             text("v");
             b.push_back(0x01);
             for (const char *key : {"lib", "svc", "op"}) {
                 text(key);
                 text("LogOut");
             }
             text("cid");
             text("{5A2E7C91-3D4B-4F60-8B1A-2C9D0E7F6A35}");
             text("params");
             b.push_back(0x80);
             text("op");
             text("LogOut");
             return b;
         }(),
         "twice"},
        {"cid not a GUID", with("cid", "C"), "GUID"},
        {"cid without braces", with("cid", "5A2E7C91-3D4B-4F60-8B1A-2C9D0E7F6A35"), "GUID"},
        {"cid one digit short", with("cid", "{5A2E7C91-3D4B-4F60-8B1A-2C9D0E7F6A3}"), "GUID"},
        {"cid not hexadecimal", with("cid", "{5A2E7C91-3D4B-4F60-8B1A-2C9D0E7F6A3G}"), "GUID"},
        {"cid hyphens elsewhere", with("cid", "{5A2E7C913-D4B-4F60-8B1A-2C9D0E7F6A35}"), "GUID"},
    };
    // Each case must throw DecodeError whose message contains its reason fragment; a body that
    // decodes at all fails the test.
    for (const Case &c : cases) {
        try {
            decodeRequest(c.body);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const DecodeError &e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(WireMessage, AnswersNeedEitherOutValuesOrACompleteError)
{
    // Each body breaks one rule: ok true without out, ok false without error, an error without a
    // message, and an ok that is not a boolean.
    const Bytes cases[] = {
        cbor({{"v", 1}, {"ok", true}}),
        cbor({{"v", 1}, {"ok", false}}),
        cbor({{"v", 1}, {"ok", false}, {"error", {{"class", "E"}, {"lib", "L"}}}}),
        cbor({{"v", 1}, {"ok", "yes"}, {"out", json::array()}}),
    };
    for (const Bytes &body : cases)
        EXPECT_THROW(decodeResponse(body), DecodeError) << json::from_cbor(body).dump();
}

TEST(WireMessage, ParametersAreReadByNameAndType)
{
    const Params params{{"StartPos", Value::integer(5)}, {"FileName", Value::ansi(std::string_view("a"))}};
    // requireParam throws ParameterError both when the name is absent and when the type differs;
    // the typed accessors throw it on a mismatch too.
    EXPECT_EQ(requireParam(params, "StartPos", Type::Integer).integerValue(), 5);
    EXPECT_THROW(requireParam(params, "Count", Type::Integer), ParameterError);
    EXPECT_THROW(requireParam(params, "FileName", Type::Unicode), ParameterError);
    EXPECT_THROW(params[0].value.booleanValue(), ParameterError);
}

TEST(ServerExceptions, CarryTheServerPrefixOnceAndMapRegisteredClasses)
{
    // makeServerException hands the exception back through a base pointer, so raise is what throws
    // it as its own type for EXPECT_THROW to catch as Refused.
    struct Refused : platform::ServerException {
        using ServerException::ServerException;
        [[noreturn]] void raise() const override { throw *this; }
    };
    platform::registerServerException("TestLibrary", "ERefused",
                                      [](Fault f) { return std::make_unique<Refused>(std::move(f)); });

    const auto mapped = platform::makeServerException({"ERefused", "TestLibrary", "不可"});
    // The message carries the server prefix once, even for a registered class.
    EXPECT_STREQ(mapped->what(), "An exception was raised on the server: 不可");
    EXPECT_THROW(mapped->raise(), Refused);

    // Same class name from another library is not the registered type.
    const auto other = platform::makeServerException({"ERefused", "OtherLibrary", "x"});
    EXPECT_EQ(dynamic_cast<Refused *>(other.get()), nullptr);
    EXPECT_THROW(other->raise(), platform::ServerException);

    // After unregistering, the same library and class map to the base type again.
    platform::unregisterServerException("TestLibrary", "ERefused");
    EXPECT_EQ(dynamic_cast<Refused *>(platform::makeServerException({"ERefused", "TestLibrary", ""}).get()), nullptr);
}
