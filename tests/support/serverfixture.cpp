/*
 * Wraps a fireserver::Server for tests with helpers that bind a session and run SQL, each taking
 * the database lock only for its own call. rows, blob and dump read through sqltext, while value
 * and countRows are built on rows.
 */
#include "tests/support/serverfixture.h"

#include "tests/support/sqltext.h"

namespace servertest {

ServerTest::ServerTest(fireserver::Options options) : server(std::move(options)) {}

ServerTest::~ServerTest() = default;

void ServerTest::bindSession(const std::string &clientId, const std::string &user)
{
    server.sessions().bind(clientId, user, user);
}

void ServerTest::sql(const std::string &text)
{
    server.database().lock().exec(text);
}

std::vector<std::string> ServerTest::rows(const std::string &query)
{
    return sqltext::rows(server.database().lock().handle(), query);
}

QByteArray ServerTest::blob(const std::string &query)
{
    return QByteArray::fromStdString(sqltext::blob(server.database().lock().handle(), query));
}

std::string ServerTest::value(const std::string &query)
{
    const auto r = rows(query);
    return r.empty() ? "<none>" : r.front();
}

int ServerTest::countRows(const std::string &table, const std::string &where)
{
    const std::string n = value("SELECT COUNT(*) FROM " + table + (where.empty() ? "" : " WHERE " + where));
    if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) {
        ADD_FAILURE() << "counting " << table << ": " << n;
        return -1;
    }
    return std::stoi(n);
}

std::string ServerTest::dump(const std::vector<std::string> &tables)
{
    return sqltext::dump(server.database().lock().handle(), tables);
}

} // namespace servertest
