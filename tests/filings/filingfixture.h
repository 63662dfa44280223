#pragma once

// The reference server in process on a loopback port with one filing module and its demo
// data, and client sessions of users, each with its own message, channel and connection; the
// data sets' contract against the provider's own answer.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/remotedata/basegencds.h"
#include "library/remotedata/datasetprompts.h"
#include "platform/guid.h"
#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"
#include "platform/remote/providerclient.h"
#include "server/filings/family/demoseeder.h"
#include "server/filings/family/filingmodule.h"
#include "tests/support/columntext.h"
#include "tests/support/serverfixture.h"
#include "tests/support/sqltext.h"

namespace filingtest {

using servertest::kDemoUser;
using servertest::kOtherUser;

// A module's demo case or attachment by number ("{0C6D0000-5EED-4C9A-8F01-000000000007}").
inline QString demoId(int group, int n)
{
    return QString::fromStdString(fireserver::filings::DemoSeeder::id(group, n));
}

template <class Connection, class Base>
struct ClientSession {
    platform::BinMessage message;
    platform::HttpChannel channel;
    std::unique_ptr<Connection> connection;

    explicit ClientSession(const std::string &baseUrl)
        : channel(QString::fromStdString(baseUrl + std::string(fireserver::kBusinessPath)))
    {
        connection.reset(TBaseGenRODataSnapConnection::CreateByChannel<Connection>(nullptr, message, channel));
    }

    template <class T>
    T *make()
    {
        return Base::template CreateByConnection<T>(connection.get());
    }
};

// Opens `set` afresh with the condition fragments, one unnamed parameter each.
inline void openWith(TBaseGenCDS &set, const QStringList &fragments)
{
    set.Close();
    set.Params().clear();
    for (const QString &f : fragments)
        set.AddSqlParam(f);
    set.Open();
}

// The department's refusal of `step` as its message; "done" when the step was taken.
inline std::string refusalOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const fireserver::filings::DepartmentRefusal &e) {
        return e.what();
    }
    return "done";
}

// The nested set made on a case set for its nested field `name`; nullptr for none.
using NestedSets = std::function<const TServerGenCDS *(const QString &name)>;

// The set's own data fields against the provider's columns (names, types, sizes, order),
// nested sets against their nested columns and their link on `key`.
inline void expectSameColumns(const TServerGenCDS &set, const std::vector<platform::data::ColumnDef> &columns,
                              const std::string &where, const QString &key, const NestedSets &nestedSet = {})
{
    using platform::data::FieldType;
    std::vector<const platform::data::Field *> fields;
    for (const auto *f : set.ClientDataSet()->fields()) {
        if (f->isData())
            fields.push_back(f);
    }
    ASSERT_EQ(fields.size(), columns.size()) << where;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto &f = *fields[i];
        const platform::data::ColumnDef &c = columns[i];
        const std::string at = where + "." + c.name.toStdString();
        EXPECT_EQ(f.fieldName(), c.name) << where << " #" << i;
        EXPECT_EQ(f.dataType(), c.type) << at;
        EXPECT_EQ(f.size(), c.size) << at;
        EXPECT_EQ(f.precision(), c.precision) << at;
        EXPECT_EQ(f.scale(), c.scale) << at;
        if (c.type != FieldType::DataSet)
            continue;
        EXPECT_EQ(c.link, (std::vector<std::pair<QString, QString>>{{key, key}})) << at;
        ASSERT_TRUE(nestedSet) << at;
        const TServerGenCDS *child = nestedSet(c.name);
        ASSERT_TRUE(child) << at;
        expectSameColumns(*child, c.columns, at, key);
    }
}

template <class Module, class Connection, class Base>
class FilingServerTest : public servertest::ServerTest
{
protected:
    using Session = ClientSession<Connection, Base>;

    FilingServerTest()
    {
        // Refused rows are cancelled and their messages kept, in place of the dialog; no test
        // deletes through a question.
        prompts->keepRefusals(refusals, platform::data::ReconcileAction::Cancel);
        module.seedDemo();
        server.start();
    }

    std::unique_ptr<Session> login(const std::string &user) { return loginAs<Session>(user); }

    // Every row of the module's tables, its kinds and the squads as text: to show that
    // nothing changed.
    std::string dump()
    {
        const auto &t = module.caseTables();
        std::vector<std::string> tables{t.cases, t.attachments, t.files, t.archivedFiles, t.records, t.kinds, "S203"};
        tables.insert(tables.end(), t.rowTables.begin(), t.rowTables.end());
        return ServerTest::dump(tables);
    }

    // Opens `set` over HTTP as the demo user and compares it with the columns of the
    // provider's own answer to the same parameters.
    void contract(TServerGenCDS &set, const char *what, const NestedSets &nestedSet = {})
    {
        set.Open();
        EXPECT_GT(set.RecordCount(), 0) << what;
        const auto answer = platform::remote::decodeOpenResult(
            module.data().open(kDemoUser, set.ClientDataSet()->providerName().toStdString(),
                               platform::remote::encodeOpenParams(set.Params().toWire())));
        expectSameColumns(set, answer.columns, what, QString::fromStdString(module.caseTables().key), nestedSet);
    }

    template <class T>
    static QStringList column(T &set, const char *field)
    {
        return columntext::values(set, field);
    }

    QStringList refusals;
    Module module{server};
};

} // namespace filingtest
