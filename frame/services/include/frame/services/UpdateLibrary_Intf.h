#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <string_view>

#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"
#include "platform/net/remoteproxy.h"

// The update service: newer versions of the program's files, fetched in pieces.
// It needs no login.

inline constexpr std::string_view IID_IUpdateService = "{F716D777-44FC-4FE1-8846-A5A3F6354161}";
inline constexpr std::string_view UpdateLibrary_LibraryName = "UpdateLibrary";
inline constexpr std::string_view UpdateService_ServiceName = "UpdateService";

class IUpdateService
{
public:
    virtual ~IUpdateService() = default;
    // True when the server holds FileName in a version newer than Version ("a.b.c.d", or ""
    // when the local file has none).
    virtual bool UpdateCheck(const QString &FileName, const QString &Version) = 0;
    virtual QByteArray UpdateClient(const QString &FileName) = 0;
    // Size in bytes; 0 when the server does not hold the file.
    virtual int UpdateSize(const QString &FileName) = 0;
    // At most Count bytes from StartPos. StartPos comes back as the next position, or 0
    // after the last piece.
    virtual QByteArray UpdateChunk(const QString &FileName, int &StartPos, int Count) = 0;
};

class TUpdateService_Proxy : public platform::RemoteProxy, public IUpdateService
{
public:
    TUpdateService_Proxy(platform::BinMessage &aMessage, platform::HttpChannel &aTransportChannel);

    bool UpdateCheck(const QString &FileName, const QString &Version) override;
    QByteArray UpdateClient(const QString &FileName) override;
    int UpdateSize(const QString &FileName) override;
    QByteArray UpdateChunk(const QString &FileName, int &StartPos, int Count) override;
};

class CoUpdateService
{
public:
    // The proxy uses the message and channel the caller owns; both must outlive it.
    static std::shared_ptr<IUpdateService> Create(platform::BinMessage &aMessage,
                                                  platform::HttpChannel &aTransportChannel);
};
