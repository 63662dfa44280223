#pragma once

// A client of the reference server written from docs/protocol.md alone: request messages
// over HTTP on loopback, for tests and benchmarks that write their change logs and parameters
// by hand. A call that gets no answer of the protocol throws.

#include <httplib.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/socketstream/socketstream.h"
#include "platform/text/cp950.h"
#include "platform/wire/cbor.h"
#include "platform/wire/message.h"

namespace wiretest {

namespace wire = platform::wire;

// httplib's client, which passes over only a "100 Continue" without fields ahead of an
// answer, made to pass over every interim answer (1xx) as the protocol asks: the server sends
// "102 Processing" ahead of a document that takes long to make.
class InterimPassingClient final : public httplib::ClientImpl
{
public:
    using ClientImpl::ClientImpl;

private:
    // The connection as one request reads it: heads of interim answers read and dropped, then
    // the answer's first bytes, read to tell it from them, handed on before the rest.
    class Stream final : public httplib::Stream
    {
    public:
        explicit Stream(httplib::Stream &inner) : inner_(inner) {}

        bool is_readable() const override { return at_ < start_.size() || inner_.is_readable(); }
        bool is_writable() const override { return inner_.is_writable(); }
        ssize_t read(char *ptr, size_t size) override
        {
            if (!started_) {
                started_ = true;
                if (!passInterims())
                    return -1;
            }
            if (at_ < start_.size()) {
                const std::size_t n = std::min(size, start_.size() - at_);
                start_.copy(ptr, n, at_);
                at_ += n;
                return ssize_t(n);
            }
            return inner_.read(ptr, size);
        }
        ssize_t write(const char *ptr, size_t size) override { return inner_.write(ptr, size); }
        void get_remote_ip_and_port(std::string &ip, int &port) const override
        {
            inner_.get_remote_ip_and_port(ip, port);
        }
        void get_local_ip_and_port(std::string &ip, int &port) const override
        {
            inner_.get_local_ip_and_port(ip, port);
        }
        socket_t socket() const override { return inner_.socket(); }

    private:
        bool passInterims()
        {
            for (;;) {
                start_.clear();
                char c = 0;
                while (start_.size() < 12 && inner_.read(&c, 1) == 1)
                    start_ += c;
                if (start_.size() < 12 || !start_.starts_with("HTTP/1.") || start_[9] != '1')
                    return true; // the answer, or what httplib is to refuse
                std::string head = start_;
                while (!head.ends_with("\r\n\r\n")) {
                    if (head.size() > (64u << 10) || inner_.read(&c, 1) != 1)
                        return false;
                    head += c;
                }
            }
        }

        httplib::Stream &inner_;
        bool started_ = false;
        std::string start_;
        std::size_t at_ = 0;
    };

    bool process_socket(const Socket &socket, std::function<bool(httplib::Stream &)> callback) override
    {
        platform::SocketStream inner(socket.sock, buffer_, int(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000),
                                     int(write_timeout_sec_ * 1000 + write_timeout_usec_ / 1000));
        Stream stream(inner);
        return callback(stream);
    }

    std::vector<char> buffer_ = std::vector<char>(64 << 10);
};

class WireClient
{
public:
    // `cid`: the session's client identifier.
    WireClient(int port, std::string cid) : http_("127.0.0.1", port), cid_(std::move(cid))
    {
        http_.set_read_timeout(120);
        http_.set_write_timeout(120);
    }

    const std::string &cid() const { return cid_; }

    wire::Response call(const wire::Request &request)
    {
        const wire::Bytes body = wire::encode(request);
        const auto res =
            http_.Post("/VeltraQorSvrISAPI.dll/bin", std::string(body.begin(), body.end()), "application/cbor");
        if (!res || res->status != 200)
            throw std::runtime_error("HTTP " + (res ? std::to_string(res->status) : httplib::to_string(res.error())));
        return wire::decodeResponse(
            std::span(reinterpret_cast<const std::uint8_t *>(res->body.data()), res->body.size()));
    }

    // Login with the user ID (sent in code page 950) and name; the fault's class, or "ok".
    std::string login(const std::string &userId, const std::string &userName)
    {
        wire::Request r{"QorLibrary", "QorService", "Login", cid_, {}};
        r.params.push_back({"UserID", wire::Value::ansi(platform::cp950::fromUtf8(userId))});
        r.params.push_back({"UserName", wire::Value::unicode(userName)});
        const wire::Response answer = call(r);
        return answer.fault ? answer.fault->className : "ok";
    }

    // An apply of a change-log packet; its answer (the apply-answer packet in "Result").
    wire::Response apply(const std::string &module, const std::string &provider, wire::Bytes delta, int maxErrors = 0)
    {
        return call(applyRequest(cid_, module, provider, std::move(delta), maxErrors));
    }
    // Its request, the change log last.
    static wire::Request applyRequest(const std::string &cid, const std::string &module, const std::string &provider,
                                      wire::Bytes delta, int maxErrors = 0)
    {
        wire::Request r{"DataModules", module, "Apply", cid, {}};
        r.params.push_back({"ProviderName", wire::Value::unicode(provider)});
        r.params.push_back({"MaxErrors", wire::Value::integer(maxErrors)});
        r.params.push_back({"Delta", wire::Value::binary(std::move(delta))});
        return r;
    }

    // An open with a parameter packet; its answer (the rows packet in "Result").
    wire::Response open(const std::string &module, const std::string &provider, wire::Bytes params)
    {
        return call(openRequest(cid_, module, provider, std::move(params)));
    }
    // Its request.
    static wire::Request openRequest(const std::string &cid, const std::string &module, const std::string &provider,
                                     wire::Bytes params)
    {
        wire::Request r{"DataModules", module, "Open", cid, {}};
        r.params.push_back({"ProviderName", wire::Value::unicode(provider)});
        r.params.push_back({"Params", wire::Value::binary(std::move(params))});
        return r;
    }
    // Its request for the rows of one key.
    static wire::Request openByKey(const std::string &cid, const std::string &module, const std::string &provider,
                                   const std::string &keyColumn, const std::string &key)
    {
        return openRequest(cid, module, provider, keyParams(keyColumn, key));
    }

    // Stores `bytes` as the contents `fileColumn` of the key `key` (ahead of the row that
    // names them): "ok" when the apply was committed, "refused" when it was not, else the
    // fault as "class: message".
    std::string upload(const std::string &module, const std::string &provider, const std::string &keyColumn,
                       const std::string &key, const std::string &fileColumn, std::span<const std::uint8_t> bytes)
    {
        wire::Bytes delta = insertHead(keyColumn, key, fileColumn, bytes.size());
        delta.insert(delta.end(), bytes.begin(), bytes.end());
        const wire::Response answer = apply(module, provider, std::move(delta));
        if (answer.fault)
            return answer.fault->className + ": " + answer.fault->message;
        return committed(answer.out.at(0).value.binaryBytes()) ? "ok" : "refused";
    }

    // The contents of the provider's first row, in its column `index` (after the row's
    // token), opened by the key parameter `keyColumn`; empty when there is no row.
    std::vector<std::uint8_t> read(const std::string &module, const std::string &provider, const std::string &keyColumn,
                                   const std::string &key, std::size_t index = 1)
    {
        return contents(open(module, provider, keyParams(keyColumn, key)), index);
    }

    // The change log that inserts one row of the key and contents of `size` bytes, up to
    // those contents: they follow it, and end it.
    static wire::Bytes insertHead(const std::string &keyColumn, const std::string &key, const std::string &fileColumn,
                                  std::size_t size)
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
        delta.text(keyColumn);
        delta.text(key);
        delta.array(2);
        delta.text(fileColumn);
        delta.bytesHead(size);
        return delta.take();
    }

    // The parameter packet of an open by one key.
    static wire::Bytes keyParams(const std::string &keyColumn, const std::string &key)
    {
        wire::cbor::Writer params;
        params.array(1);
        params.array(3);
        params.text(keyColumn);
        params.text("string");
        params.text(key);
        return params.take();
    }

    // The contents in column `index` of the first row of an open's answer; empty when there
    // is no row.
    static std::vector<std::uint8_t> contents(const wire::Response &answer, std::size_t index = 1)
    {
        if (answer.fault)
            throw std::runtime_error(answer.fault->className + ": " + answer.fault->message);
        // {"columns": [...], "rows": [[token, value, ...], ...]}
        wire::cbor::Reader r(answer.out.at(0).value.binaryBytes(), "rows");
        r.map();
        r.text();
        r.skip();
        r.text();
        if (r.array() == 0)
            return {};
        r.array();
        r.bytes();
        for (std::size_t i = 0; i < index; ++i)
            r.skip();
        const auto contents = r.bytes();
        return {contents.begin(), contents.end()};
    }

    // The apply answer's "committed".
    static bool committed(std::span<const std::uint8_t> answer)
    {
        wire::cbor::Reader r(answer, "apply answer");
        const std::size_t n = r.map();
        for (std::size_t i = 0; i < n; ++i) {
            if (r.text() == "committed")
                return r.boolean();
            r.skip();
        }
        return false;
    }

private:
    InterimPassingClient http_;
    std::string cid_;
};

} // namespace wiretest
