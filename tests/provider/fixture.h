/*
 * Gives provider tests a running server with the ITestRM module and seeded rows, plus client
 * sessions that talk to it over HTTP. ProviderTest's constructor declares the module's tables,
 * inserts the rows, and only then starts the server. Each login yields a ClientSession whose
 * connection is built on that session's own message and channel, and whose channel counts every
 * request it starts sending.
 */
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "library/remotedata/datasetprompts.h"
#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"
#include "testmodule.h"
#include "tests/support/columntext.h"
#include "tests/support/serverfixture.h"

// The reference server in process on a loopback port with the test module and two users'
// rows; each client session has its own message, channel and connection.
struct ClientSession {
    platform::BinMessage message;
    platform::HttpChannel channel;
    std::unique_ptr<testmodule::TTestRMConnection> connection;
    int posts = 0; // calls sent on the channel

    // The channel's address is the server's base URL followed by fireserver::kBusinessPath.
    explicit ClientSession(const std::string &baseUrl)
        : channel(QString::fromStdString(baseUrl + std::string(fireserver::kBusinessPath)))
    {
        connection.reset(
            TBaseGenRODataSnapConnection::CreateByChannel<testmodule::TTestRMConnection>(nullptr, message, channel));
        // The handler captures this, so a session has to stay at the address it was built at,
        // which is why login hands it out through unique_ptr. Only a Start on the Sending side
        // counts, so each request adds one however many progress reports follow it.
        channel.setProgressHandler(
            [this](platform::ProgressType type, platform::ProgressDirection direction, qint64, qint64) {
                if (type == platform::ProgressType::Start && direction == platform::ProgressDirection::Sending)
                    ++posts;
            });
    }
    // Releases the connection before the channel and message it was built on.
    ~ClientSession() { connection.reset(); }
};

using recorders::PromptScope;
using recorders::ScriptedPrompts;

class ProviderTest : public servertest::ServerTest
{
protected:
    ProviderTest() : module(server, "ITestRM")
    {
        testmodule::declare(server, module);
        seed();
        server.start();
    }

    std::unique_ptr<ClientSession> login(const std::string &user) { return loginAs<ClientSession>(user); }

    // Every row of the module's tables as text: to show that nothing changed.
    std::string dumpAll() { return dump({"cases", "staff", "atts", "files", "notices"}); }

    template <class T>
    static QStringList column(T &set, const char *field)
    {
        return columntext::values(set, field);
    }

    fireserver::providers::DataModule module;

private:
    void seed()
    {
        // Cases C1 to C5 belong to A1 and D1 to B1. The names hold '%', '_', '[' and a doubled
        // quote, and C4 leaves every optional column null.
        sql(R"(
INSERT INTO cases VALUES ('C1', '台北消防', '編輯中', '2024-03-01 00:00:00.000', '12.50', 3, '備註', '101', 'Y', 'A1');
INSERT INTO cases VALUES ('C2', '50%_off 商店', '已收件', '2024-03-31 23:59:59.999', '100.00', 10, NULL, '102', 'N', 'A1');
INSERT INTO cases VALUES ('C3', '[x] 大樓', '已受理', '2024-04-01 00:00:00.000', '0.5', 1, NULL, NULL, NULL, 'A1');
INSERT INTO cases VALUES ('C4', '50 xoff', '申請中', NULL, NULL, NULL, NULL, NULL, NULL, 'A1');
INSERT INTO cases VALUES ('C5', 'O''Brien 店', '已退件', '2024-02-15 10:00:00.000', '3', 2, NULL, NULL, NULL, 'A1');
INSERT INTO cases VALUES ('D1', '台北消防', '編輯中', '2024-03-02 00:00:00.000', '1', 1, NULL, NULL, 'Y', 'B1');
INSERT INTO staff VALUES ('C1', '王一', 'P1'), ('C1', '李二', 'P2'), ('D1', '趙九', 'P9');
INSERT INTO atts VALUES ('A-1', 'C1', 'a.pdf'), ('A-2', 'C1', 'b.jpg'), ('B-1', 'D1', 'x.pdf');
INSERT INTO files VALUES ('A-1', X'5044464441544100', 'A1');
INSERT INTO notices VALUES ('C1', '2024-03-05 14:07:09.123', NULL, 'A1'), ('D1', '2024-03-05 14:07:09.123', NULL, 'B1');
)");
    }
};
