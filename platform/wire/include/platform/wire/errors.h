#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/wire/message.h"

// What a remote call raises on the client. Messages are UTF-8.
namespace platform {

// Base of every failure of a remote call.
class RemoteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The server answered with an error. what() is the text the user sees:
// "An exception was raised on the server: " + the server's message.
class ServerException : public RemoteError
{
public:
    static constexpr std::string_view kPrefix = "An exception was raised on the server: ";

    explicit ServerException(wire::Fault fault);

    const std::string &className() const { return fault_.className; }
    const std::string &library() const { return fault_.library; }
    const std::string &serverMessage() const { return fault_.message; }
    const wire::Fault &fault() const { return fault_; }

    // Throws this object as its most derived type; subclasses override it.
    [[noreturn]] virtual void raise() const { throw *this; }

private:
    wire::Fault fault_;
};

// The call did not get a decodable answer: no connection, a timeout, an HTTP error or a
// body that is not a message. what() is the text the user sees: "伺服器通訊失敗 (" + the
// address + "): " + the detail in Chinese. The cause says the same in English, for the log.
class TransportError : public RemoteError
{
public:
    TransportError(std::string url, std::string cause, const std::string &detail);
    const std::string &url() const { return url_; }
    const std::string &cause() const { return cause_; }

private:
    std::string url_;
    std::string cause_;
};

// The server's error was handled by the message's server-exception handler, which chose
// not to raise it (the session was restored by a new login). The call has no result, so
// it ends with this exception instead of returning made-up values; callers treat it like
// a cancelled action and show nothing.
class CallAborted : public RemoteError
{
public:
    CallAborted() : RemoteError("The remote call was abandoned") {}
};

// Exception classes registered for a library's error classes, so that an error answer of
// class "ENotLogin" from "QorLibrary" arrives as its own C++ type.
using ServerExceptionFactory = std::function<std::unique_ptr<ServerException>(wire::Fault)>;
void registerServerException(std::string library, std::string className, ServerExceptionFactory factory);
void unregisterServerException(const std::string &library, const std::string &className);
std::unique_ptr<ServerException> makeServerException(wire::Fault fault);

} // namespace platform
