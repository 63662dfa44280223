#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The messages of a remote call: one request (library, service or data module, operation,
// the session's client identifier and typed parameters in order) and one answer (the out
// values, "Result" first, or an error). Both travel as CBOR; docs/protocol.md is the
// reference for the layout.
namespace platform::wire {

inline constexpr int kProtocolVersion = 1;

using Bytes = std::vector<std::uint8_t>;

enum class Type { Ansi, Unicode, Integer, Boolean, Binary };

std::string_view typeName(Type type);

// A body that is not a well-formed message of this protocol.
class DecodeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A parameter read as the wrong type or missing: a caller's or peer's mistake.
class ParameterError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One typed value. Ansi holds code-page-950 bytes, Unicode holds UTF-8 text,
// Integer is a 32-bit signed number.
class Value
{
public:
    static Value ansi(Bytes bytes) { return Value(Type::Ansi, std::move(bytes)); }
    static Value ansi(std::string_view bytes) { return ansi(Bytes(bytes.begin(), bytes.end())); }
    static Value unicode(std::string utf8) { return Value(Type::Unicode, std::move(utf8)); }
    static Value integer(std::int32_t n) { return Value(Type::Integer, std::int64_t(n)); }
    static Value boolean(bool b) { return Value(Type::Boolean, b); }
    static Value binary(Bytes bytes) { return Value(Type::Binary, std::move(bytes)); }

    Type type() const { return type_; }

    // Each accessor checks the type and throws ParameterError on a mismatch.
    const Bytes &ansiBytes() const;
    const std::string &unicodeText() const;
    std::int32_t integerValue() const;
    bool booleanValue() const;
    const Bytes &binaryBytes() const;
    Bytes takeBinary(); // moves the bytes out of a Binary value
    Bytes takeBytes();  // moves the bytes out of an Ansi or Binary value

    bool operator==(const Value &) const = default;

private:
    using Data = std::variant<Bytes, std::string, std::int64_t, bool>;
    Value(Type type, Data data) : type_(type), data_(std::move(data)) {}
    void expect(Type type) const;

    Type type_;
    Data data_;
};

struct Param {
    std::string name;
    Value value;
    bool operator==(const Param &) const = default;
};

using Params = std::vector<Param>;

// First parameter of that name, or nullptr.
const Value *findParam(const Params &params, std::string_view name);
// First parameter of that name and type; ParameterError when it is missing or typed otherwise.
const Value &requireParam(const Params &params, std::string_view name, Type type);

// A GUID in braces, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", hexadecimal digits of either
// case: a client identifier, and the keys clients make.
bool isBracedGuid(std::string_view text);

struct Request {
    std::string library;   // "QorLibrary", "UpdateLibrary", ...
    std::string service;   // service or data-module name
    std::string operation; // "Login", "UpdateChunk", ...
    std::string clientId;  // the session: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
    Params params;
    bool operator==(const Request &) const = default;
};

struct Fault {
    std::string className; // e.g. "ENotLogin"
    std::string library;   // e.g. "QorLibrary"; may be empty
    std::string message;   // the server's own text, UTF-8
    bool operator==(const Fault &) const = default;
};

// Either out values ("Result", then var parameters) or a fault.
struct Response {
    Params out;
    std::optional<Fault> fault;
    bool operator==(const Response &) const = default;
};

Bytes encode(const Request &request);
Bytes encode(const Response &response);
// An answer as an HTTP body, in pieces: `head`, then `bytes`, then `tail`. The largest byte
// string of the out values (the first of them when all are empty) is moved into `bytes`
// instead of being copied, so that a data packet or a file piece goes out as it was made;
// `head` then ends with that byte string's head.
struct Body {
    std::string head;
    Bytes bytes;
    std::string tail;
    std::size_t size() const { return head.size() + bytes.size() + tail.size(); }
    std::string joined() const;
};
Body encodeBody(Response &&response);

// Both throw DecodeError for anything that is not a message of this protocol version;
// they never read past the span and bound the nesting depth, so hostile input is safe.
Request decodeRequest(std::span<const std::uint8_t> body);
// The same from a body it takes: the largest binary parameter keeps the body's memory (its
// bytes moved to the front), so that a large request is never held twice.
Request decodeRequest(Bytes &&body);
Response decodeResponse(std::span<const std::uint8_t> body);
// The same without copying binary out values: each is left empty, and `binaries` gets one
// entry per out value, the bytes of a binary one where they lie in `body` (empty for the
// others). A file piece is then copied once, from the answer to where the caller keeps it.
Response decodeResponse(std::span<const std::uint8_t> body, std::vector<std::span<const std::uint8_t>> &binaries);

} // namespace platform::wire
