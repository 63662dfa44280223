#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "fireserver/declarations/declarations.h"
#include "fireserver/declarations/department.h"
#include "fireserver/server.h"
#include "frame/services/QorLibrary_Intf.h"
#include "library/data/connection.h"
#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"

// The reference server in process on a loopback port with the declarations and their demo
// cases; each user logs in on a message and channel of their own, with the business
// service and connections to "ICCMRM" and "IPostRM" on them, as the windows have them.
namespace ccmtest {

inline const std::string kOwner = "1234王小明";
inline const std::string kOther = "5678李大同";
inline const QString kEditingCase = QStringLiteral("{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7F258}");
inline const QString kReturnedCase = QStringLiteral("{3E9A5B17-6C2D-4E81-B0F4-A7D3C5E1F962}");
inline const QString kAcceptedCase = QStringLiteral("{0B6F4C22-8E1D-4A7B-9C35-D2E4F6A8B013}");

struct UserSession
{
    platform::BinMessage message;
    platform::HttpChannel channel;
    std::shared_ptr<IQorService> qor;
    std::unique_ptr<TCCMRMDataSnapConnection> ccm;
    std::unique_ptr<TPostRMDataSnapConnection> post;

    explicit UserSession(const std::string &baseUrl)
        : channel(QString::fromStdString(baseUrl + std::string(fireserver::kBusinessPath))),
          qor(CoQorService::Create(message, channel))
    {
        ccm.reset(TBaseGenRODataSnapConnection::CreateByChannel<TCCMRMDataSnapConnection>(nullptr, message, channel));
        post.reset(TBaseGenRODataSnapConnection::CreateByChannel<TPostRMDataSnapConnection>(nullptr, message, channel));
    }
    ~UserSession()
    {
        ccm.reset();
        post.reset();
    }
};

class CcmTest : public ::testing::Test
{
protected:
    CcmTest()
    {
        declarations.seedDemo();
        server.start();
    }

    std::unique_ptr<UserSession> login(const std::string &user)
    {
        auto s = std::make_unique<UserSession>(server.baseUrl());
        s->qor->Login(QString::fromStdString(user), QString::fromStdString(user.substr(4)));
        return s;
    }

    fireserver::declarations::Department &department() { return declarations.department(); }

    // Rows of a query as "a|b|c" lines; null as <null>.
    std::vector<std::string> rows(const std::string &query)
    {
        const auto db = server.database().lock();
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db.handle(), query.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db.handle()) << " in " << query;
            return {};
        }
        std::vector<std::string> out;
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string line;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
                line += (i ? "|" : "") + std::string(t ? t : "<null>");
            }
            out.push_back(std::move(line));
        }
        sqlite3_finalize(s);
        return out;
    }

    std::string value(const std::string &query)
    {
        const auto r = rows(query);
        return r.empty() ? "<none>" : r.front();
    }

    void sql(const std::string &text) { server.database().lock().exec(text); }

    // Every stored row of the declarations' tables, to show that nothing changed.
    std::string dumpAll()
    {
        std::string out;
        for (const char *table : {"ccm_case", "ccm_page", "ccm_atts", "ccm_files", "ccm_files_archive", "ccm_history",
                                  "ccm_notice"}) {
            out += std::string(table) + ":\n";
            for (const std::string &r : rows(std::string("SELECT * FROM ") + table + " ORDER BY rowid"))
                out += r + "\n";
        }
        return out;
    }

    fireserver::Server server;
    fireserver::declarations::Declarations declarations{server};
};

} // namespace ccmtest
