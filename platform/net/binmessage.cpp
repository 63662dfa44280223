/*
 * Each invoke encodes library, service, operation, this message's client id and the parameters
 * into one request. It posts the request through the channel and returns the decoded out
 * parameters. The binaries overload passes the caller's vector to the decoder. A fault becomes a
 * ServerException, which is offered once to onServerException_ before it is raised.
 */
#include "platform/net/binmessage.h"

#include "platform/guid.h"
#include "platform/net/httpchannel.h"

namespace platform {

// When no id is given, a new random one is used.
BinMessage::BinMessage() : BinMessage(QUuid::createUuid()) {}

BinMessage::BinMessage(const QUuid &clientId)
{
    setClientId(clientId);
}

void BinMessage::setClientId(const QUuid &id)
{
    clientId_ = guidText(id).toStdString();
}

wire::Params BinMessage::invoke(HttpChannel &channel, std::string library, std::string service, std::string operation,
                                wire::Params params)
{
    return invoke(channel, std::move(library), std::move(service), std::move(operation), std::move(params), nullptr);
}

wire::Params BinMessage::invoke(HttpChannel &channel, std::string library, std::string service, std::string operation,
                                wire::Params params, std::vector<std::span<const std::uint8_t>> &binaries)
{
    return invoke(channel, std::move(library), std::move(service), std::move(operation), std::move(params), &binaries);
}

wire::Params BinMessage::invoke(HttpChannel &channel, std::string library, std::string service, std::string operation,
                                wire::Params params, std::vector<std::span<const std::uint8_t>> *binaries)
{
    wire::Request request{std::move(library), std::move(service), std::move(operation), clientId_,
                          std::move(params)};
    const wire::Bytes body = wire::encode(request);
    const std::span<const std::uint8_t> answer = channel.post(body);

    wire::Response response;
    try {
        // An undecodable answer is reported as a transport failure naming the target URL, not as a
        // server error.
        response = binaries ? wire::decodeResponse(answer, *binaries) : wire::decodeResponse(answer);
    } catch (const wire::DecodeError &e) {
        failTransport(channel.targetUrl().toStdString(), std::string("the answer cannot be decoded: ") + e.what(),
                      "伺服器的回應無法解讀");
    }
    if (!response.fault)
        return std::move(response.out);

    // The transfer is over and nothing of it is kept here, so the handler may call again
    // on this message. A server error met while the handler runs is raised as it is,
    // without offering it to the handler a second time.
    const std::unique_ptr<ServerException> error = makeServerException(std::move(*response.fault));
    // raise starts true, so the error is raised when there is no handler or when one is already
    // running.
    bool raise = true;
    if (onServerException_ && !inHandler_) {
        inHandler_ = true;
        struct Reset {
            bool &flag;
            ~Reset() { flag = false; }
        } reset{inHandler_};
        onServerException_(*error, raise);
    }
    if (raise)
        error->raise();
    // This is reached only when the handler set raise to false.
    throw CallAborted();
}

} // namespace platform
