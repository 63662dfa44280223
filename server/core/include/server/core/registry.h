#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "server/core/database.h"

#include "platform/wire/message.h"

namespace fireserver {

class Server;

// The two addresses the client posts to. Data modules join the business endpoint.
enum class Endpoint { Business, Update };

// Whether an operation needs a logged-in session.
enum class Access { Public, Session };

struct Session {
    std::string clientId; // upper case
    std::string userId;   // UTF-8
    std::string userName; // UTF-8
};

// An error answer raised by an operation; the client sees
// "An exception was raised on the server: " + message.
class ServiceFault : public std::runtime_error
{
public:
    ServiceFault(std::string className, std::string library, std::string message);
    const platform::wire::Fault &fault() const { return fault_; }

private:
    platform::wire::Fault fault_;
};

// Bytes held in memory beside the store (an update file read whole), which an answer sends
// from where they lie instead of copying them into itself.
struct KeptContents {
    std::shared_ptr<const platform::wire::Bytes> bytes;
    std::size_t offset = 0, length = 0;
};

// Contents an answer's "Result" leaves out, put in as the answer goes out.
using LeftOut = std::variant<StoredContents, KeptContents>;

inline std::size_t leftOutLength(const LeftOut &contents)
{
    return std::visit([](const auto &c) { return c.length; }, contents);
}

// What an operation gets: the decoded request, the caller's session (looked up, and
// always set, for Access::Session operations only) and the server, for its database and
// sessions.
struct Call {
    const platform::wire::Request &request;
    const std::optional<Session> &session;
    Server &server;

    // Contents the operation's "Result" leaves out, each at its offset in the Result's bytes
    // (after the byte-string head written for it): stored contents are read from `snapshot`
    // as the answer goes out, so that a large file is never held whole in memory; kept
    // contents go out from where they lie.
    std::shared_ptr<Snapshot> snapshot = {};
    std::vector<std::pair<std::size_t, LeftOut>> stored = {};

    // The named parameter; a ServiceFault names it when it is missing or typed otherwise.
    const platform::wire::Value &param(std::string_view name, platform::wire::Type type) const;

    // Holds `bytes` more of the server's budget of requests for this call until its answer
    // begins: memory its operation takes beyond what its request's bytes were counted for.
    // False when the budget has no room for them now, or the call did not come over HTTP.
    bool hold(std::size_t bytes) const;
};

// Returns the out values: "Result" first, then var parameters.
using Handler = std::function<platform::wire::Params(Call &)>;

struct Operation {
    Access access;
    Handler handler;
};

// Where modules register their operations, keyed by endpoint, library, service and
// operation name. Register everything before the server starts; lookups are unlocked.
class Registry
{
public:
    void add(Endpoint endpoint, std::string library, std::string service, std::string operation, Access access,
             Handler handler);
    const Operation *find(Endpoint endpoint, const platform::wire::Request &request) const;

private:
    std::map<std::tuple<Endpoint, std::string, std::string, std::string>, Operation> operations_;
};

} // namespace fireserver
