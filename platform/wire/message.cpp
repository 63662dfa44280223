#include "platform/wire/message.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace platform::wire {
namespace {

using json = nlohmann::json;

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

// Reads the CBOR subset this protocol uses (definite lengths; integers, byte and text
// strings, arrays, maps with text keys, booleans, null) into a json tree. nlohmann's own
// reader copies byte strings one byte at a time, which made a 100 KB answer cost a
// quarter of a millisecond, and recurses without bound on nested arrays.
class CborReader {
public:
    explicit CborReader(std::span<const std::uint8_t> body) : p_(body.data()), end_(body.data() + body.size()) {}

    json readDocument()
    {
        json root = read(0);
        if (p_ != end_)
            fail("trailing bytes after the message");
        return root;
    }

private:
    static constexpr int kMaxDepth = 32;

    [[noreturn]] void fail(const std::string &why) const
    {
        throw DecodeError("not a CBOR message of this protocol: " + why);
    }

    std::size_t left() const { return std::size_t(end_ - p_); }

    std::uint64_t argument(std::uint8_t info)
    {
        if (info < 24)
            return info;
        if (info > 27)
            fail(info == 31 ? "indefinite lengths are not used" : "reserved additional information");
        const std::size_t n = std::size_t(1) << (info - 24);
        if (left() < n)
            fail("truncated");
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v = (v << 8) | *p_++;
        return v;
    }

    std::size_t length(std::uint64_t n)
    {
        if (n > left())
            fail("truncated");
        return std::size_t(n);
    }

    json read(int depth)
    {
        if (depth > kMaxDepth)
            throw DecodeError("nested too deeply");
        if (p_ == end_)
            fail("truncated");
        const std::uint8_t head = *p_++;
        const std::uint8_t major = head >> 5;
        const std::uint8_t info = head & 0x1f;
        if (major == 7) {
            switch (info) {
            case 20: return false;
            case 21: return true;
            case 22: return nullptr;
            default: fail("floating-point and simple values are not used");
            }
        }
        const std::uint64_t arg = argument(info);
        switch (major) {
        case 0:
            return arg;
        case 1:
            if (arg > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                fail("negative integer out of range");
            return -1 - std::int64_t(arg);
        case 2: {
            const std::size_t n = length(arg);
            json v = json::binary(json::binary_t::container_type(p_, p_ + n));
            p_ += n;
            return v;
        }
        case 3: {
            const std::size_t n = length(arg);
            std::string text(reinterpret_cast<const char *>(p_), n);
            p_ += n;
            return text;
        }
        case 4: {
            json list = json::array();
            const std::size_t n = length(arg); // every item takes at least one byte
            list.get_ref<json::array_t &>().reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                list.push_back(read(depth + 1));
            return list;
        }
        case 5: {
            json map = json::object();
            const std::size_t n = length(arg);
            for (std::size_t i = 0; i < n; ++i) {
                json key = read(depth + 1);
                if (!key.is_string())
                    fail("a map key is not text");
                map[key.get_ref<const std::string &>()] = read(depth + 1);
            }
            return map;
        }
        default:
            fail("tags are not used");
        }
    }

    const std::uint8_t *p_;
    const std::uint8_t *end_;
};

json parseCbor(std::span<const std::uint8_t> body)
{
    if (body.empty())
        throw DecodeError("empty body");
    return CborReader(body).readDocument();
}

const json &member(const json &map, const char *key, json::value_t kind, const char *what)
{
    const auto it = map.find(key);
    if (it == map.end())
        throw DecodeError(std::string(what) + " lacks \"" + key + "\"");
    const bool isNumber = kind == json::value_t::number_integer;
    if (isNumber ? !it->is_number_integer() : it->type() != kind)
        throw DecodeError(std::string(what) + ": \"" + key + "\" has the wrong type");
    return *it;
}

std::string text(const json &map, const char *key, const char *what)
{
    return member(map, key, json::value_t::string, what).get<std::string>();
}

void checkVersion(const json &root, const char *what)
{
    if (!root.is_object())
        throw DecodeError(std::string(what) + " is not a map");
    const json &v = member(root, kVersion, json::value_t::number_integer, what);
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() != std::uint64_t(kProtocolVersion)
                               : v.get<std::int64_t>() != kProtocolVersion)
        throw DecodeError(std::string(what) + ": unsupported protocol version " + v.dump());
}

// Takes the parameters by value so that an answer's large byte strings are moved, not copied.
json encodeParams(Params params)
{
    json list = json::array();
    for (Param &p : params) {
        json value;
        switch (p.value.type()) {
        case Type::Ansi:
        case Type::Binary: value = json::binary(p.value.takeBytes()); break;
        case Type::Unicode: value = p.value.unicodeText(); break;
        case Type::Integer: value = p.value.integerValue(); break;
        case Type::Boolean: value = p.value.booleanValue(); break;
        }
        list.push_back(json::array({p.name, typeName(p.value.type()), std::move(value)}));
    }
    return list;
}

Value decodeValue(json &v, std::string_view type, const std::string &name)
{
    const auto wrong = [&] { return DecodeError("parameter \"" + name + "\" does not hold a " + std::string(type)); };
    if (type == typeName(Type::Ansi) || type == typeName(Type::Binary)) {
        if (!v.is_binary())
            throw wrong();
        Bytes bytes = std::move(static_cast<Bytes &>(v.get_ref<json::binary_t &>()));
        return type == typeName(Type::Ansi) ? Value::ansi(std::move(bytes)) : Value::binary(std::move(bytes));
    }
    if (type == typeName(Type::Unicode)) {
        if (!v.is_string())
            throw wrong();
        return Value::unicode(std::move(v.get_ref<std::string &>()));
    }
    if (type == typeName(Type::Integer)) {
        if (!v.is_number_integer())
            throw wrong();
        constexpr auto lo = std::numeric_limits<std::int32_t>::min();
        constexpr auto hi = std::numeric_limits<std::int32_t>::max();
        const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::uint64_t(hi)
                                                 : v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi;
        if (!fits)
            throw DecodeError("parameter \"" + name + "\" is outside the 32-bit integer range");
        return Value::integer(std::int32_t(v.get<std::int64_t>()));
    }
    if (type == typeName(Type::Boolean)) {
        if (!v.is_boolean())
            throw wrong();
        return Value::boolean(v.get<bool>());
    }
    throw DecodeError("parameter \"" + name + "\" has the unknown type \"" + std::string(type) + "\"");
}

Params decodeParams(json &list, const char *what)
{
    if (!list.is_array())
        throw DecodeError(std::string(what) + ": parameters are not a list");
    Params params;
    params.reserve(list.size());
    for (json &entry : list) {
        if (!entry.is_array() || entry.size() != 3 || !entry[0].is_string() || !entry[1].is_string())
            throw DecodeError(std::string(what) + ": a parameter is not [name, type, value]");
        std::string name = entry[0].get<std::string>();
        Value value = decodeValue(entry[2], entry[1].get_ref<const std::string &>(), name);
        params.push_back(Param{std::move(name), std::move(value)});
    }
    return params;
}

} // namespace

std::string_view typeName(Type type)
{
    switch (type) {
    case Type::Ansi: return "ansi";
    case Type::Unicode: return "unicode";
    case Type::Integer: return "integer";
    case Type::Boolean: return "boolean";
    case Type::Binary: return "binary";
    }
    return "?";
}

void Value::expect(Type type) const
{
    if (type_ != type)
        throw ParameterError("expected " + std::string(typeName(type)) + ", found " + std::string(typeName(type_)));
}

const Bytes &Value::ansiBytes() const { expect(Type::Ansi); return std::get<Bytes>(data_); }
const std::string &Value::unicodeText() const { expect(Type::Unicode); return std::get<std::string>(data_); }
std::int32_t Value::integerValue() const { expect(Type::Integer); return std::int32_t(std::get<std::int64_t>(data_)); }
bool Value::booleanValue() const { expect(Type::Boolean); return std::get<bool>(data_); }
const Bytes &Value::binaryBytes() const { expect(Type::Binary); return std::get<Bytes>(data_); }
Bytes Value::takeBinary() { expect(Type::Binary); return std::move(std::get<Bytes>(data_)); }

Bytes Value::takeBytes()
{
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
    if (v->type() != type)
        throw ParameterError("parameter \"" + std::string(name) + "\" is not of type " + std::string(typeName(type)));
    return *v;
}

Bytes encode(const Request &request)
{
    const json root = {
        {kVersion, kProtocolVersion},
        {kLibrary, request.library},
        {kService, request.service},
        {kOperation, request.operation},
        {kClient, request.clientId},
        {kParams, encodeParams(request.params)},
    };
    return json::to_cbor(root);
}

namespace {

json responseTree(Response &&response)
{
    json root = {{kVersion, kProtocolVersion}, {kOk, !response.fault}};
    if (response.fault)
        root[kError] = {{kClass, response.fault->className},
                        {kLibrary, response.fault->library},
                        {kMessage, response.fault->message}};
    else
        root[kOut] = encodeParams(std::move(response.out));
    return root;
}

} // namespace

Bytes encode(const Response &response)
{
    return json::to_cbor(responseTree(Response(response)));
}

std::string encodeBody(Response &&response)
{
    std::string body;
    json::to_cbor(responseTree(std::move(response)), body);
    return body;
}

Request decodeRequest(std::span<const std::uint8_t> body)
{
    json root = parseCbor(body);
    constexpr const char *what = "request";
    checkVersion(root, what);
    Request r;
    r.library = text(root, kLibrary, what);
    r.service = text(root, kService, what);
    r.operation = text(root, kOperation, what);
    r.clientId = text(root, kClient, what);
    member(root, kParams, json::value_t::array, what);
    r.params = decodeParams(root[kParams], what);
    return r;
}

Response decodeResponse(std::span<const std::uint8_t> body)
{
    json root = parseCbor(body);
    constexpr const char *what = "answer";
    checkVersion(root, what);
    Response r;
    if (member(root, kOk, json::value_t::boolean, what).get<bool>()) {
        member(root, kOut, json::value_t::array, what);
        r.out = decodeParams(root[kOut], what);
        return r;
    }
    const json &error = member(root, kError, json::value_t::object, what);
    r.fault = Fault{text(error, kClass, "error"), text(error, kLibrary, "error"), text(error, kMessage, "error")};
    return r;
}

} // namespace platform::wire
