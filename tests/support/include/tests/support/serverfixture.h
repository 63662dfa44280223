#pragma once

// The reference server in process on a free loopback port with a fresh in-memory store, the
// data sets' questions answered by scripted prompts, client sessions bound to users as a login
// binds them, and the store read and written as the tests do.

#include <gtest/gtest.h>

#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

#include "server/core/server.h"
#include "tests/support/scriptedprompts.h"

namespace servertest {

// The demo data's two users: the one whose cases the demo shows, and another with cases of
// their own.
inline const std::string kDemoUser = "1234王小明";
inline const std::string kOtherUser = "5678李大華";

// A suite adds its modules as members after this base, seeds them and starts the server in
// its own constructor (modules join the registry before the server starts).
class ServerTest : public ::testing::Test
{
protected:
    explicit ServerTest(fireserver::Options options = {});
    ~ServerTest() override;

    // A client session of `user`: `Session` is made on the server's base address and the
    // client id of its `message` is bound to the user, as a login binds it.
    template <class Session>
    std::unique_ptr<Session> loginAs(const std::string &user)
    {
        auto s = std::make_unique<Session>(server.baseUrl());
        bindSession(s->message.clientIdText().toStdString(), user);
        return s;
    }
    void bindSession(const std::string &clientId, const std::string &user);

    // Runs statements on the store.
    void sql(const std::string &text);
    // The query's first row as "a|b|c" ("<null>" for a null), "<none>" without a row; an
    // error names the query instead.
    std::string value(const std::string &query);
    // Every row of the query as above.
    std::vector<std::string> rows(const std::string &query);
    // The first column of the query's first row, byte for byte (a blob); empty without a row.
    QByteArray blob(const std::string &query);
    // How many rows `table` holds (that match `where`, when given).
    int countRows(const std::string &table, const std::string &where = {});
    // Every row of the tables in rowid order, each value (blobs byte for byte) followed by
    // '|': to show that nothing changed.
    std::string dump(const std::vector<std::string> &tables);

    // Every test starts with prompts that expect no question; a suite scripts them further.
    recorders::PromptScope<recorders::ScriptedPrompts> prompts;
    fireserver::Server server;
};

} // namespace servertest
