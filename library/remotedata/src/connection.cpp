/*
 * Implements the connection's ownership rule and its provider client. SetChannel builds the client
 * with the current server name, and SetServerName forwards later names to an existing client, so
 * the two calls may come in either order.
 */
#include "library/remotedata/connection.h"

#include "platform/data/errors.h"
#include "platform/remote/providerclient.h"

TBaseGenRODataSnapConnection::TBaseGenRODataSnapConnection(QObject *AOwner) : QObject(AOwner) {}

TBaseGenRODataSnapConnection::~TBaseGenRODataSnapConnection()
{
    // The data sets made on this connection use its provider client: free them first.
    const QObjectList owned = children();
    // The child list is copied first because deleting a child removes it from children().
    for (QObject *child : owned)
        delete child;
}

void TBaseGenRODataSnapConnection::SetServerName(const QString &name)
{
    m_serverName = name;
    if (m_client)
        m_client->setModule(name);
}

void TBaseGenRODataSnapConnection::SetChannel(platform::BinMessage &aMessage, platform::HttpChannel &aChannel)
{
    m_message = &aMessage;
    m_channel = &aChannel;
    m_client = std::make_unique<platform::remote::ProviderClient>(aMessage, aChannel, m_serverName);
}

platform::data::Provider *TBaseGenRODataSnapConnection::AppServer() const
{
    return m_client.get();
}
