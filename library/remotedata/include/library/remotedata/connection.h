#pragma once

#include <QObject>
#include <QString>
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
// DefineServerName. Data sets made on it are its children unless given another owner.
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

// Fire-prevention management and the bulletin board: "ICGMRM".
class TCGMRMDataSnapConnection : public TBaseGenRODataSnapConnection
{
public:
    using TBaseGenRODataSnapConnection::TBaseGenRODataSnapConnection;

protected:
    void DefineServerName() override;
};

// Public hazardous materials: "ICHMRM".
class TCHMRMDataSnapConnection : public TBaseGenRODataSnapConnection
{
public:
    using TBaseGenRODataSnapConnection::TBaseGenRODataSnapConnection;

protected:
    void DefineServerName() override;
};

// Flammable high-pressure gas: "ICIMRM".
class TCIMRMDataSnapConnection : public TBaseGenRODataSnapConnection
{
public:
    using TBaseGenRODataSnapConnection::TBaseGenRODataSnapConnection;

protected:
    void DefineServerName() override;
};

// Existing-legal hazardous materials: "ICJMRM".
class TCJMRMDataSnapConnection : public TBaseGenRODataSnapConnection
{
public:
    using TBaseGenRODataSnapConnection::TBaseGenRODataSnapConnection;

protected:
    void DefineServerName() override;
};

// Inspection and maintenance declarations: "ICCMRM".
class TCCMRMDataSnapConnection : public TBaseGenRODataSnapConnection
{
public:
    using TBaseGenRODataSnapConnection::TBaseGenRODataSnapConnection;

protected:
    void DefineServerName() override;
};

// Postal data of the address entry: "IPostRM".
class TPostRMDataSnapConnection : public TBaseGenRODataSnapConnection
{
public:
    using TBaseGenRODataSnapConnection::TBaseGenRODataSnapConnection;

protected:
    void DefineServerName() override;
};
