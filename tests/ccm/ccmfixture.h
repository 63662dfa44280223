#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "declarations/data/ccmrm.h"
#include "declarations/data/postrm.h"
#include "frame/services/QorLibrary_Intf.h"
#include "library/remotedata/connection.h"
#include "library/remotedata/datasetprompts.h"
#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"
#include "server/core/server.h"
#include "server/declarations/declarations.h"
#include "server/declarations/department.h"
#include "tests/support/serverfixture.h"

// The reference server in process on a loopback port with the declarations and their demo
// cases; each user logs in on a message and channel of their own, with the business
// service and connections to "ICCMRM" and "IPostRM" on them, as the windows have them.
namespace ccmtest {

inline const std::string kOwner = "1234王小明";
inline const std::string kOther = "5678李大同";
inline const QString kEditingCase = QStringLiteral("{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7F258}");
inline const QString kReturnedCase = QStringLiteral("{3E9A5B17-6C2D-4E81-B0F4-A7D3C5E1F962}");
inline const QString kAcceptedCase = QStringLiteral("{0B6F4C22-8E1D-4A7B-9C35-D2E4F6A8B013}");

struct UserSession {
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

// One declaration as the editor holds it: the case with its pages and attachments nested,
// and the file of the current attachment through the master link.
struct CaseSets {
    TCCMCDS *ccm;
    TCCMPageCDSEx *pages;
    TCCMAttsCDSEx *atts;
    TCCMFilesCDS *files;

    CaseSets(UserSession &s, const QString &ccmid)
    {
        ccm = TBaseGenCDS::CreateByConnection<TCCMCDS>(s.ccm.get());
        pages = TBaseGenCDS::CreateByDataSetField<TCCMPageCDSEx>(ccm, ccm->qCCMPage);
        atts = TBaseGenCDS::CreateByDataSetField<TCCMAttsCDSEx>(ccm, ccm->qCCMATTS);
        files = TBaseGenCDS::CreateByConnection<TCCMFilesCDS>(s.ccm.get());
        files->LinkToMaster(atts->NewDataSource(), {atts->CCMATTSID}, {files->CCMGUID}, 0);
        ccm->ParamCCMID->value = ccmid;
        ccm->Open();
    }
    ~CaseSets()
    {
        delete files;
        delete ccm;
    }
    CaseSets(const CaseSets &) = delete;
    CaseSets &operator=(const CaseSets &) = delete;

    // Appends an attachment with its file, the file stored first as the editor does;
    // returns the attachment's key. The case is left to be applied.
    QString attach(const QString &key, const QString &kind, const QString &name, const QByteArray &bytes)
    {
        atts->Append();
        atts->CCMATTSID->setValue(key);
        atts->CCMSEQ->setValue(atts->RecordCount());
        atts->CCMATTSKIND->setValue(kind);
        atts->FILENAME->setValue(name);
        atts->EXT->setValue(QStringLiteral("png"));
        atts->Post();
        files->Close();
        files->Open();
        files->Append();
        files->CCMFILE->setValue(bytes);
        files->Post();
        return key;
    }
};

class CcmTest : public servertest::ServerTest
{
protected:
    explicit CcmTest(fireserver::Options options = {}) : ServerTest(std::move(options))
    {
        // Refused rows as the test expects them: each message kept, the row kept pending
        // (abort); unless `expectRefusals`, a refusal fails the test. Deletes are confirmed.
        prompts->action = platform::data::ReconcileAction::Abort;
        prompts->expectRefusals = false;
        prompts->onDelete = [] { return true; };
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

    // Every stored row of the declarations' tables, to show that nothing changed.
    std::string dumpAll()
    {
        std::string out;
        for (const char *table :
             {"ccm_case", "ccm_page", "ccm_atts", "ccm_files", "ccm_files_archive", "ccm_history", "ccm_notice"}) {
            out += std::string(table) + ":\n";
            for (const std::string &r : rows(std::string("SELECT * FROM ") + table + " ORDER BY rowid"))
                out += r + "\n";
        }
        return out;
    }

    fireserver::declarations::Declarations declarations{server};
};

} // namespace ccmtest
