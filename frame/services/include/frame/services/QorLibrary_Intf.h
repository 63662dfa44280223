#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <string_view>

#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"
#include "platform/net/remoteproxy.h"
#include "platform/wire/errors.h"

// The business service: login and logout of the session, and the PDF documents the server
// makes of a declaration.

inline constexpr std::string_view IID_IQorService = "{AF78D3FD-86EC-4F54-893B-10F7F9C1ADF0}";
inline constexpr std::string_view QorLibrary_LibraryName = "QorLibrary";
inline constexpr std::string_view QorService_ServiceName = "QorService";

// The server's "not logged in" error: the session's login is gone.
class ENotLogin : public platform::ServerException
{
public:
    static constexpr std::string_view kClassName = "ENotLogin";
    using ServerException::ServerException;
    [[noreturn]] void raise() const override { throw *this; }
};

class IQorService
{
public:
    virtual ~IQorService() = default;
    // UserID travels in code page 950: characters it lacks arrive as "?". UserName keeps them.
    virtual void Login(const QString &UserID, const QString &UserName) = 0;
    virtual void LogOut() = 0;
    // Each returns a PDF; an empty array means the server produced none.
    virtual QByteArray PrintCCM(const QString &CCMID) = 0;
    virtual QByteArray PreViewCCM(const QString &CCMID) = 0;
    virtual QByteArray PrintAcceptCCM(const QString &CCMID) = 0;
};

class TQorService_Proxy : public platform::RemoteProxy, public IQorService
{
public:
    TQorService_Proxy(platform::BinMessage &aMessage, platform::HttpChannel &aTransportChannel);

    void Login(const QString &UserID, const QString &UserName) override;
    void LogOut() override;
    QByteArray PrintCCM(const QString &CCMID) override;
    QByteArray PreViewCCM(const QString &CCMID) override;
    QByteArray PrintAcceptCCM(const QString &CCMID) override;

private:
    QByteArray document(const char *operation, const QString &CCMID);
};

class CoQorService
{
public:
    // The proxy uses the message and channel the caller owns; both must outlive it.
    static std::shared_ptr<IQorService> Create(platform::BinMessage &aMessage,
                                               platform::HttpChannel &aTransportChannel);
};

// Makes error answers of class "ENotLogin" from "QorLibrary" arrive as ENotLogin.
// CoQorService::Create does it too; calling it again is harmless.
void RegisterQorLibraryExceptions();
