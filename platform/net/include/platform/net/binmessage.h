#pragma once

#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/wire/errors.h"
#include "platform/wire/message.h"

namespace platform {

class HttpChannel;

// The message of a session: it stamps every request with the session's client identifier,
// sends it over a channel, decodes the answer and turns an error answer into an exception.
// All calls of one session go through the same message, so the server sees one session.
class BinMessage
{
public:
    // Offered every server error before it is raised, after the transfer has finished.
    // Setting raiseException to false swallows it; the call then ends with CallAborted.
    // The handler may make calls on the same message (a new login, say).
    using ServerExceptionHandler = std::function<void(const ServerException &exception, bool &raiseException)>;

    BinMessage(); // with a new client identifier
    explicit BinMessage(const QUuid &clientId);

    QUuid clientId() const { return QUuid::fromString(clientIdText()); }
    void setClientId(const QUuid &id);
    // 38 characters, braces, upper case: the form the server keys its sessions by.
    QString clientIdText() const { return QString::fromStdString(clientId_); }

    void setServerExceptionHandler(ServerExceptionHandler handler) { onServerException_ = std::move(handler); }

    // One call: library, service and operation with parameters in order. Returns the
    // answer's out values. Throws TransportError, ServerException (or its registered
    // subclass) or CallAborted.
    wire::Params invoke(HttpChannel &channel, std::string library, std::string service, std::string operation,
                        wire::Params params);
    // The same, with binary out values left in the channel's answer: each is empty, and
    // `binaries` holds one entry per out value, a binary one's bytes (valid until the
    // channel's next call), empty for the others.
    wire::Params invoke(HttpChannel &channel, std::string library, std::string service, std::string operation,
                        wire::Params params, std::vector<std::span<const std::uint8_t>> &binaries);

private:
    wire::Params invoke(HttpChannel &channel, std::string library, std::string service, std::string operation,
                        wire::Params params, std::vector<std::span<const std::uint8_t>> *binaries);

    std::string clientId_; // as every call sends it: clientIdText(), made once
    ServerExceptionHandler onServerException_;
    bool inHandler_ = false;
};

} // namespace platform
