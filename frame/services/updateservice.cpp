/*
 * Implements the update-service proxy. Each method sends the file name as code-page-950 text and
 * reads back the outputs it declares, by position in the order requested. UpdateChunk is the only
 * method with an in/out parameter. StartPos goes out as the position to read from and comes back
 * as the next one, and callers loop on it until it returns 0. Unlike the business service,
 * creating this proxy registers no exception types.
 */
#include "frame/services/UpdateLibrary_Intf.h"
#include "wirevalues.h"

using platform::wire::Param;
using platform::wire::Type;
using platform::wire::Value;

TUpdateService_Proxy::TUpdateService_Proxy(platform::BinMessage &aMessage, platform::HttpChannel &aTransportChannel)
    : RemoteProxy(aMessage, aTransportChannel, std::string(UpdateLibrary_LibraryName),
                  std::string(UpdateService_ServiceName))
{}

bool TUpdateService_Proxy::UpdateCheck(const QString &FileName, const QString &Version)
{
    // The version also goes as narrow text; an empty Version is sent unchanged.
    auto out = call("UpdateCheck",
                    {Param{"FileName", services::ansiValue(FileName)}, Param{"Version", services::ansiValue(Version)}},
                    {{"Result", Type::Boolean}});
    return out[0].booleanValue();
}

QByteArray TUpdateService_Proxy::UpdateClient(const QString &FileName)
{
    auto out = call("UpdateClient", {Param{"FileName", services::ansiValue(FileName)}}, {{"Result", Type::Binary}});
    return services::toByteArray(std::move(out[0]));
}

int TUpdateService_Proxy::UpdateSize(const QString &FileName)
{
    auto out = call("UpdateSize", {Param{"FileName", services::ansiValue(FileName)}}, {{"Result", Type::Integer}});
    return out[0].integerValue();
}

QByteArray TUpdateService_Proxy::UpdateChunk(const QString &FileName, int &StartPos, int Count)
{
    // The piece is copied once, from the answer as it arrived into the array returned.
    std::vector<std::span<const std::uint8_t>> binaries;
    // The binaries vector receives spans for the binary outputs, so binaries[0] is the Result
    // piece, while out[1] holds the returned StartPos.
    auto out = call("UpdateChunk",
                    {Param{"FileName", services::ansiValue(FileName)}, Param{"StartPos", Value::integer(StartPos)},
                     Param{"Count", Value::integer(Count)}},
                    {{"Result", Type::Binary}, {"StartPos", Type::Integer}}, binaries);
    QByteArray piece(reinterpret_cast<const char *>(binaries[0].data()), qsizetype(binaries[0].size()));
    // StartPos is written only once the call has returned and the piece has been copied.
    StartPos = out[1].integerValue();
    return piece;
}

std::shared_ptr<IUpdateService> CoUpdateService::Create(platform::BinMessage &aMessage,
                                                        platform::HttpChannel &aTransportChannel)
{
    return std::make_shared<TUpdateService_Proxy>(aMessage, aTransportChannel);
}
