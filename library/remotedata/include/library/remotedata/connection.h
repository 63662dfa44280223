#pragma once

#include <QObject>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <memory>

#include "platform/data/provider.h"

namespace platform {
class BinMessage;
class HttpChannel;
namespace remote {
class ProviderClient;
}
} // namespace platform

// A window's connection to one remote data module of the application server, over the
// session's message and channel (so its calls carry the session and its transfer progress
// reaches the channel's progress event). Each module's class names its module in
// DefineServerName (TRemoteModuleConnection below). Data sets made on it are its children unless given another owner.
class TBaseGenRODataSnapConnection : public QObject
{
    Q_OBJECT
public:
    explicit TBaseGenRODataSnapConnection(QObject *AOwner = nullptr);
    ~TBaseGenRODataSnapConnection() override;

    // Makes T owned by AOwner on aMessage and aChannel, then lets it name its module.
    template <class T>
    static T *CreateByChannel(QObject *AOwner, platform::BinMessage &aMessage, platform::HttpChannel &aChannel)
    {
        auto *c = new T(AOwner);
        c->SetChannel(aMessage, aChannel);
        static_cast<TBaseGenRODataSnapConnection *>(c)->DefineServerName();
        return c;
    }

    const QString &ServerName() const { return m_serverName; }
    void SetServerName(const QString &name);
    platform::BinMessage *Message() const { return m_message; }
    platform::HttpChannel *Channel() const { return m_channel; }
    void SetChannel(platform::BinMessage &aMessage, platform::HttpChannel &aChannel);

    // The remote server of the data sets: their opens and applies go through it.
    platform::data::Provider *AppServer() const;

protected:
    virtual void DefineServerName() = 0;

private:
    QString m_serverName;
    platform::BinMessage *m_message = nullptr;
    platform::HttpChannel *m_channel = nullptr;
    std::unique_ptr<platform::remote::ProviderClient> m_client;
};

// The name of a remote data module as a template argument: TRemoteModuleConnection<"ICGMRM">.
template <std::size_t N>
struct TRemoteModuleName {
    constexpr TRemoteModuleName(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

// The connection to the remote data module `Name`. Each module names its own, as a thin class
// of the name the module's windows use:
//
//     class TCHMRMDataSnapConnection : public TRemoteModuleConnection<"ICHMRM"> { ... };
template <TRemoteModuleName Name>
class TRemoteModuleConnection : public TBaseGenRODataSnapConnection
{
public:
    using TBaseGenRODataSnapConnection::TBaseGenRODataSnapConnection;

protected:
    void DefineServerName() override { SetServerName(QString::fromLatin1(Name.text)); }
};
