#pragma once

// The reference server in process on a loopback port with "ICGMRM" and its demo data, and
// client sessions of two users, each with its own message, channel and connection.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "filings/cgm/cgmdatasets.h"
#include "fireserver/filings/cgm.h"
#include "library/data/datasetprompts.h"
#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"
#include "support/columntext.h"
#include "support/sqltext.h"

namespace cgmtest {

inline const std::string kDemoUser = "1234王小明";
inline const std::string kOtherUser = "5678李大華";

// The demo cases by number ("{0C6D0000-5EED-4C9A-8F00-000000000007}").
inline QString demoId(int n)
{
    return QStringLiteral("{0C6D0000-5EED-4C9A-8F00-%1}").arg(n, 12, 10, QLatin1Char('0'));
}

struct ClientSession
{
    platform::BinMessage message;
    platform::HttpChannel channel;
    std::unique_ptr<TCGMRMDataSnapConnection> connection;

    explicit ClientSession(const std::string &baseUrl)
        : channel(QString::fromStdString(baseUrl + std::string(fireserver::kBusinessPath)))
    {
        connection.reset(TBaseGenRODataSnapConnection::CreateByChannel<TCGMRMDataSnapConnection>(nullptr, message, channel));
    }

    template <class T>
    T *make()
    {
        return TBaseCGMRMCDS::CreateByConnection<T>(connection.get());
    }
};

// Refused rows are cancelled and their messages kept, in place of the dialog; no test
// deletes through a question.
class RefusalRecorder : public DataSetPrompts
{
public:
    explicit RefusalRecorder(QStringList &messages) : m_messages(messages) {}
    bool ConfirmDelete() override
    {
        ADD_FAILURE() << "asked to confirm a delete";
        return false;
    }
    platform::data::ReconcileAction ResolveReconcileError(platform::data::ReconcileError &error) override
    {
        m_messages << error.message;
        return platform::data::ReconcileAction::Cancel;
    }

private:
    QStringList &m_messages;
};

class CgmServerTest : public ::testing::Test
{
protected:
    CgmServerTest()
    {
        previous = DataSetPrompts::install(std::make_unique<RefusalRecorder>(refusals));
        cgm.seedDemo();
        server.start();
    }
    ~CgmServerTest() override { DataSetPrompts::install(std::move(previous)); }

    std::unique_ptr<ClientSession> login(const std::string &user)
    {
        auto s = std::make_unique<ClientSession>(server.baseUrl());
        server.sessions().bind(s->message.clientIdText().toStdString(), user, user);
        return s;
    }

    void sql(const std::string &text) { server.database().lock().exec(text); }

    std::string value(const std::string &query) { return sqltext::value(server.database().lock().handle(), query); }

    // Every row of the module's tables as text: to show that nothing changed.
    std::string dump()
    {
        return sqltext::dump(server.database().lock().handle(),
                             {"CGM", "CGMMAN", "CGMFIRE2", "CGMATTS", "CGMFILES", "H_CGMFILES", "CGR", "CGMATTSKIND",
                              "A02", "FIRETRAINOFFICE", "PCBORAD", "S203"});
    }

    template <class T>
    static QStringList column(T &set, const char *field)
    {
        return columntext::values(set, field);
    }

    fireserver::Server server;
    fireserver::filings::CgmModule cgm{server};
    QStringList refusals;

private:
    std::unique_ptr<DataSetPrompts> previous;
};

} // namespace cgmtest
