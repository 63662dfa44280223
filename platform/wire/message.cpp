/*
 * Encodes requests and answers as CBOR maps and decodes them into Request and Response.
 * cbor::check() walks a body whole, without floats, before any field is read. Members then records
 * where each known key's value lies, and get() opens a fresh reader there, so fields are read in
 * any order. Parameters travel as [name, type name, value] triples. encodeBody and
 * decodeRequest(Bytes &&) keep the largest binary value in a single buffer.
 */
#include "platform/wire/message.h"

#include <array>
#include <limits>
#include <optional>

#include "platform/wire/cbor.h"

namespace platform::wire {
namespace {

using cbor::Reader;
using Kind = cbor::Reader::Kind;

// Keys of the CBOR maps; docs/protocol.md lists them.
constexpr const char *kVersion = "v";
constexpr const char *kLibrary = "lib";
constexpr const char *kService = "svc";
constexpr const char *kOperation = "op";
constexpr const char *kClient = "cid";
constexpr const char *kParams = "params";
constexpr const char *kOk = "ok";
constexpr const char *kOut = "out";
constexpr const char *kError = "error";
constexpr const char *kClass = "class";
constexpr const char *kMessage = "message";

// Starts every reader error. It views a literal, so it outlives any reader as Reader requires;
// kMaxDepth bounds both check() and the skips in Members.
constexpr std::string_view kNotAMessage = "not a CBOR message of this protocol: ";
constexpr int kMaxDepth = 32;

// The body as a reader at its one item, once the whole body was found well formed: so a
// malformed body is reported as such whatever fields it holds, and the fields read later
// are valid UTF-8 with no key given twice.
Reader document(std::span<const std::uint8_t> body)
{
    // An empty body gets its own text rather than being reported as a truncated item.
    if (body.empty())
        throw DecodeError("empty body");
    Reader r(body, kNotAMessage);
    cbor::check(r, {false, kMaxDepth});
    // check() consumed exactly one item, so anything left over is a second item.
    r.expectEnd("trailing bytes after the message");
    // check() left r at the end; a new reader at offset 0 starts the reads of the fields.
    return r.at(0);
}

// Where the values of some keys of a map stand (document() refused keys given twice);
// unknown keys are skipped.
template <std::size_t N>
class Members
{
public:
    Members(Reader r, const std::array<const char *, N> &keys, const char *what) : keys_(keys), reader_(r), what_(what)
    {
        // r is a copy, so these reads leave reader_ at the map's head for get(). Each recorded
        // position is that of a key's value, not of the key.
        const std::size_t n = r.map();
        for (std::size_t i = 0; i < n; ++i) {
            const std::string_view key = r.text();
            for (std::size_t k = 0; k < N; ++k)
                if (key == keys_[k])
                    at_[k] = r.position();
            // Every value, known or not, is skipped whole to reach the next key.
            r.skip(kMaxDepth);
        }
    }

    // The value of a key that must be there with that kind (an integer of either sign for
    // Kind::Unsigned, either boolean for Kind::True).
    Reader get(const char *key, Kind kind) const
    {
        // key must be one of the keys given at construction; keys compare by content, not by
        // pointer.
        std::size_t k = 0;
        while (std::string_view(keys_[k]) != key)
            ++k;
        if (!at_[k])
            throw DecodeError(std::string(what_) + " lacks \"" + key + "\"");
        Reader v = reader_.at(*at_[k]);
        Kind found = v.peek();
        // Folds sign and truth value into one kind each, so get(kVersion, Kind::Unsigned) also
        // accepts a negative version and leaves the test to the caller.
        if (found == Kind::Negative)
            found = Kind::Unsigned;
        else if (found == Kind::False)
            found = Kind::True;
        if (found != kind)
            throw DecodeError(std::string(what_) + ": \"" + key + "\" has the wrong type");
        return v;
    }

    std::string text(const char *key) const { return std::string(get(key, Kind::Text).text()); }

private:
    std::array<const char *, N> keys_;
    std::array<std::optional<std::size_t>, N> at_{};
    Reader reader_;
    const char *what_;
};

template <std::size_t N>
Members<N> members(const Reader &map, const std::array<const char *, N> &keys, const char *what)
{
    // A non-map is named with `what` here, before map() in Members could fail with a generic text.
    if (map.peek() != Kind::Map)
        throw DecodeError(std::string(what) + " is not a map");
    return Members<N>(map, keys, what);
}

template <std::size_t N>
void checkVersion(const Members<N> &root, const char *what)
{
    const Reader::WideInteger v = root.get(kVersion, Kind::Unsigned).wideInteger();
    // Only unsigned 1 passes. A negative version is shown as the number it encodes: CBOR 20
    // reports -1. check() bounded n to INT64_MAX, so the conversion stays in range.
    if (v.negative || v.n != std::uint64_t(kProtocolVersion))
        throw DecodeError(std::string(what) + ": unsupported protocol version "
                          + (v.negative ? std::to_string(-1 - std::int64_t(v.n)) : std::to_string(v.n)));
}

// `deferred`: where a binary value's bytes are left, for the caller to take (the value is
// then empty); nullptr: they are copied into the value.
Value decodeValue(Reader &r, std::string_view type, const std::string &name,
                  std::span<const std::uint8_t> *deferred = nullptr)
{
    const auto wrong = [&] { return DecodeError("parameter \"" + name + "\" does not hold a " + std::string(type)); };
    // The type arrives as its wire name and is matched against typeName(); ansi and binary are
    // both byte strings.
    if (type == typeName(Type::Ansi) || type == typeName(Type::Binary)) {
        if (r.peek() != Kind::Bytes)
            throw wrong();
        const auto b = r.bytes();
        // Only binary values are deferred; ansi bytes are always copied. The span points into the
        // body and is valid only while the body is.
        if (deferred && type == typeName(Type::Binary)) {
            *deferred = b;
            return Value::binary({});
        }
        Bytes bytes(b.begin(), b.end());
        return type == typeName(Type::Ansi) ? Value::ansi(std::move(bytes)) : Value::binary(std::move(bytes));
    }
    if (type == typeName(Type::Unicode)) {
        if (r.peek() != Kind::Text)
            throw wrong();
        return Value::unicode(std::string(r.text()));
    }
    if (type == typeName(Type::Integer)) {
        if (r.peek() != Kind::Unsigned && r.peek() != Kind::Negative)
            throw wrong();
        // -1 - n for a negative one; both signs reach 2^31 - 1 as n
        const Reader::WideInteger v = r.wideInteger();
        // Both signs share one bound: n = 2147483647 gives INT32_MAX or -1 - 2147483647, which is
        // INT32_MIN. CBOR 38 63 is negative with n = 99 and decodes to -100.
        if (v.n > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
            throw DecodeError("parameter \"" + name + "\" is outside the 32-bit integer range");
        return Value::integer(v.negative ? std::int32_t(-1 - std::int64_t(v.n)) : std::int32_t(v.n));
    }
    if (type == typeName(Type::Boolean)) {
        if (r.peek() != Kind::False && r.peek() != Kind::True)
            throw wrong();
        return Value::boolean(r.boolean());
    }
    throw DecodeError("parameter \"" + name + "\" has the unknown type \"" + std::string(type) + "\"");
}

// `deferred`: gets, per parameter, where a binary value's bytes were left (empty for the
// others); nullptr: every value holds its bytes.
Params decodeParams(Reader r, const char *what, std::vector<std::span<const std::uint8_t>> *deferred = nullptr)
{
    const auto notATriple = [what] {
        return DecodeError(std::string(what) + ": a parameter is not [name, type, value]");
    };
    const std::size_t n = r.array();
    Params params;
    params.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The order of the tests matters: array() runs only after peek() saw an array, and its
        // count is consumed while it is compared with 3.
        if (r.peek() != Kind::Array || r.array() != 3 || r.peek() != Kind::Text)
            throw notATriple();
        std::string name(r.text());
        if (r.peek() != Kind::Text)
            throw notATriple();
        const std::string_view type = r.text();
        std::span<const std::uint8_t> left;
        Value value = decodeValue(r, type, name, deferred ? &left : nullptr);
        // One entry per parameter, empty for non-binary ones, so entry i belongs to params[i].
        if (deferred)
            deferred->push_back(left);
        params.push_back(Param{std::move(name), std::move(value)});
    }
    return params;
}

// [name, type, value]; ansi and binary values are byte strings.
template <class Writer>
void writeParam(Writer &w, const Param &p)
{
    // Writes the triple in the order decodeParams reads it; each value is read through the
    // accessor of its own type.
    w.array(3);
    w.text(p.name);
    w.text(typeName(p.value.type()));
    switch (p.value.type()) {
    case Type::Ansi:
        w.bytes(p.value.ansiBytes());
        break;
    case Type::Binary:
        w.bytes(p.value.binaryBytes());
        break;
    case Type::Unicode:
        w.text(p.value.unicodeText());
        break;
    case Type::Integer:
        w.integer(p.value.integerValue());
        break;
    case Type::Boolean:
        w.boolean(p.value.booleanValue());
        break;
    }
}

template <class Writer>
void writeParams(Writer &w, const Params &params)
{
    w.array(params.size());
    for (const Param &p : params)
        writeParam(w, p);
}

// Room for the parameters' values, so that a large answer is written without regrowing.
std::size_t sizeHint(const Params &params)
{
    // 64 covers the message's own keys and heads, and 24 per parameter covers its triple head,
    // type name and value head. One binary parameter "Data" of 1000 bytes gives 64 + 4 + 24 + 1000
    // = 1092.
    std::size_t n = 64;
    for (const Param &p : params) {
        n += p.name.size() + 24;
        if (p.value.type() == Type::Ansi || p.value.type() == Type::Binary)
            n += p.value.type() == Type::Ansi ? p.value.ansiBytes().size() : p.value.binaryBytes().size();
        else if (p.value.type() == Type::Unicode)
            n += p.value.unicodeText().size();
    }
    return n;
}

template <class Writer>
void writeResponse(Writer &w, const Response &response)
{
    // Always three entries: the version, ok, and then either the error or the out values.
    w.map(3);
    w.text(kVersion);
    w.integer(kProtocolVersion);
    w.text(kOk);
    w.boolean(!response.fault);
    if (response.fault) {
        w.text(kError);
        w.map(3);
        w.text(kClass);
        w.text(response.fault->className);
        w.text(kLibrary);
        w.text(response.fault->library);
        w.text(kMessage);
        w.text(response.fault->message);
    } else {
        w.text(kOut);
        writeParams(w, response.out);
    }
}

} // namespace

bool isBracedGuid(std::string_view s)
{
    // Two braces around 36 characters. The dashes sit at indexes 9, 14, 19 and 24 of the whole
    // string, after groups of 8, 4, 4 and 4 digits.
    if (s.size() != 38 || s.front() != '{' || s.back() != '}')
        return false;
    for (std::size_t i = 1; i < 37; ++i) {
        const char c = s[i];
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (c != '-')
                return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string_view typeName(Type type)
{
    switch (type) {
    case Type::Ansi:
        return "ansi";
    case Type::Unicode:
        return "unicode";
    case Type::Integer:
        return "integer";
    case Type::Boolean:
        return "boolean";
    case Type::Binary:
        return "binary";
    }
    return "?";
}

void Value::expect(Type type) const
{
    if (type_ != type)
        throw ParameterError("expected " + std::string(typeName(type)) + ", found " + std::string(typeName(type_)));
}

const Bytes &Value::ansiBytes() const
{
    expect(Type::Ansi);
    return std::get<Bytes>(data_);
}
const std::string &Value::unicodeText() const
{
    expect(Type::Unicode);
    return std::get<std::string>(data_);
}
std::int32_t Value::integerValue() const
{
    expect(Type::Integer);
    // The value was stored from an int32_t, so narrowing it gives the same number back.
    return std::int32_t(std::get<std::int64_t>(data_));
}
bool Value::booleanValue() const
{
    expect(Type::Boolean);
    return std::get<bool>(data_);
}
const Bytes &Value::binaryBytes() const
{
    expect(Type::Binary);
    return std::get<Bytes>(data_);
}
Bytes Value::takeBinary()
{
    expect(Type::Binary);
    return std::move(std::get<Bytes>(data_));
}

Bytes Value::takeBytes()
{
    // Ansi and Binary both hold Bytes; any other type fails in expect() as "expected binary". The
    // value keeps a moved-from vector.
    if (type_ != Type::Ansi)
        expect(Type::Binary);
    return std::move(std::get<Bytes>(data_));
}

const Value *findParam(const Params &params, std::string_view name)
{
    for (const Param &p : params)
        if (p.name == name)
            return &p.value;
    return nullptr;
}

const Value &requireParam(const Params &params, std::string_view name, Type type)
{
    const Value *v = findParam(params, name);
    if (!v)
        throw ParameterError("parameter \"" + std::string(name) + "\" is missing");
    // A parameter that is present but of another type gets its own text, distinct from a missing
    // one.
    if (v->type() != type)
        throw ParameterError("parameter \"" + std::string(name) + "\" is not of type " + std::string(typeName(type)));
    return *v;
}

Bytes encode(const Request &request)
{
    cbor::Writer w;
    w.reserve(sizeHint(request.params) + request.library.size() + request.service.size() + request.operation.size()
              + request.clientId.size());
    w.map(6);
    w.text(kVersion);
    w.integer(kProtocolVersion);
    w.text(kLibrary);
    w.text(request.library);
    w.text(kService);
    w.text(request.service);
    w.text(kOperation);
    w.text(request.operation);
    w.text(kClient);
    w.text(request.clientId);
    w.text(kParams);
    writeParams(w, request.params);
    return w.take();
}

Bytes encode(const Response &response)
{
    cbor::Writer w;
    w.reserve(sizeHint(response.out));
    writeResponse(w, response);
    return w.take();
}

std::string Body::joined() const
{
    // The result holds the same bytes writeResponse writes for the answer, because encodeBody
    // writes the same items in the same order.
    std::string all;
    all.reserve(size());
    all += head;
    all.append(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    all += tail;
    return all;
}

Body encodeBody(Response &&response)
{
    Body body;
    // largest == out.size() means that no binary value was chosen, and the loop does not run for a
    // fault. The first binary value is taken even when empty; a later one is taken only when
    // strictly larger, so sizes 0, 10 and 10 at indexes 0, 2 and 3 select index 2.
    std::size_t largest = response.out.size();
    std::size_t largestSize = 0;
    for (std::size_t i = 0; i < response.out.size() && !response.fault; ++i) {
        const Value &v = response.out[i].value;
        if (v.type() == Type::Binary && (largest == response.out.size() || v.binaryBytes().size() > largestSize)) {
            largest = i;
            largestSize = v.binaryBytes().size();
        }
    }
    cbor::BasicWriter<std::string> w;
    // With no binary out value, or with a fault, the whole answer goes into head, and bytes and
    // tail stay empty.
    if (largest == response.out.size()) {
        w.reserve(sizeHint(response.out));
        writeResponse(w, response);
        body.head = w.take();
        return body;
    }
    // Writes by hand what writeResponse would write, up to the head of the chosen byte string.
    w.map(3);
    w.text(kVersion);
    w.integer(kProtocolVersion);
    w.text(kOk);
    w.boolean(true);
    w.text(kOut);
    w.array(response.out.size());
    for (std::size_t i = 0; i < largest; ++i)
        writeParam(w, response.out[i]);
    w.array(3);
    w.text(response.out[largest].name);
    w.text(typeName(Type::Binary));
    w.bytesHead(largestSize);
    body.head = w.take();
    // Moves the vector out of the response, so the response must be given as an rvalue.
    body.bytes = response.out[largest].value.takeBinary();
    cbor::BasicWriter<std::string> tail;
    for (std::size_t i = largest + 1; i < response.out.size(); ++i)
        writeParam(tail, response.out[i]);
    body.tail = tail.take();
    return body;
}

namespace {

Request decodeRequest(std::span<const std::uint8_t> body, std::vector<std::span<const std::uint8_t>> *deferred)
{
    const Reader doc = document(body);
    constexpr const char *what = "request";
    const auto root = members(doc, std::array{kVersion, kLibrary, kService, kOperation, kClient, kParams}, what);
    checkVersion(root, what);
    Request r;
    r.library = root.text(kLibrary);
    r.service = root.text(kService);
    r.operation = root.text(kOperation);
    r.clientId = root.text(kClient);
    if (!isBracedGuid(r.clientId))
        throw DecodeError(std::string(what) + ": \"" + kClient + "\" is not a GUID in braces");
    r.params = decodeParams(root.get(kParams, Kind::Array), what, deferred);
    return r;
}

} // namespace

Request decodeRequest(std::span<const std::uint8_t> body)
{
    return decodeRequest(body, nullptr);
}

Request decodeRequest(Bytes &&body)
{
    std::vector<std::span<const std::uint8_t>> deferred;
    Request r = decodeRequest(std::span<const std::uint8_t>(body), &deferred);
    // Picks the longest deferred span, the first among equals. Non-binary parameters have empty
    // spans, so one of them is chosen only when no binary parameter has bytes.
    std::size_t largest = deferred.size();
    for (std::size_t i = 0; i < deferred.size(); ++i) {
        if (largest == deferred.size() || deferred[i].size() > deferred[largest].size())
            largest = i;
    }
    // The others are copied first: the largest then moves up to the front of the body, over
    // what they were read from.
    for (std::size_t i = 0; i < deferred.size(); ++i) {
        if (i != largest && r.params[i].value.type() == Type::Binary)
            r.params[i].value = Value::binary(Bytes(deferred[i].begin(), deferred[i].end()));
    }
    // Skipped when no parameter is binary and the index landed on another type.
    if (largest < deferred.size() && r.params[largest].value.type() == Type::Binary) {
        const std::span<const std::uint8_t> bytes = deferred[largest];
        // memmove, because the bytes may overlap the front of the body. Shrinking keeps the
        // vector's storage, so the parameter owns the body's memory without a second copy.
        std::memmove(body.data(), bytes.data(), bytes.size());
        body.resize(bytes.size());
        r.params[largest].value = Value::binary(std::move(body));
    }
    return r;
}

namespace {

Response decodeResponse(std::span<const std::uint8_t> body, std::vector<std::span<const std::uint8_t>> *binaries)
{
    const Reader doc = document(body);
    constexpr const char *what = "answer";
    const auto root = members(doc, std::array{kVersion, kOk, kOut, kError}, what);
    checkVersion(root, what);
    Response r;
    // ok decides whether out or error must be present; the other key, if given, is ignored.
    if (root.get(kOk, Kind::True).boolean()) {
        r.out = decodeParams(root.get(kOut, Kind::Array), what, binaries);
        return r;
    }
    // The error map needs all three keys as texts; its library key is the same "lib" that a
    // request uses.
    const auto error = members(root.get(kError, Kind::Map), std::array{kClass, kLibrary, kMessage}, "error");
    r.fault = Fault{error.text(kClass), error.text(kLibrary), error.text(kMessage)};
    return r;
}

} // namespace

Response decodeResponse(std::span<const std::uint8_t> body)
{
    return decodeResponse(body, nullptr);
}

Response decodeResponse(std::span<const std::uint8_t> body, std::vector<std::span<const std::uint8_t>> &binaries)
{
    // Cleared first so that entry i matches out[i]; an error answer leaves it empty.
    binaries.clear();
    return decodeResponse(body, &binaries);
}

} // namespace platform::wire
