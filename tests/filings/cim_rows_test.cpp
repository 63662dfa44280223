// The flammable-gas case's three lists (technicians, storage places, installers): any number of
// rows keyed only by the case, so every change finds its row by the row's token and touches
// exactly one row, identical rows included; their required numbers hold on the server too.
#include "filingmodules.h"

using namespace filingmodules;
using platform::data::DeltaOp;
using platform::data::DeltaRow;

class CimRows : public FilingTest<Cim>
{
protected:
    std::string technicians(const std::string &caseId)
    {
        // Every technician of the case as "name/telephone", in the order stored.
        return value("SELECT group_concat(UNAME || '/' || ifnull(TEL, '-'), ',') FROM (SELECT UNAME, TEL FROM CIMMAN "
                     "WHERE CIMID = '"
                     + caseId + "' ORDER BY ROWNO)");
    }

    static void appendTechnician(TServerGenCDS &set, const char *name, const char *tel)
    {
        set.Append();
        set.FieldByName(u("UNAME")).setValue(u(name));
        set.FieldByName(u("TEL")).setValue(u(tel));
        set.FieldByName(u("PASSID")).setValue(u("高壓氣體技術士第0099號"));
        set.Post();
    }
};

TEST_F(CimRows, OfTwoIdenticalTechniciansADeletionRemovesOne)
{
    auto s = login(kDemoUser);
    const std::string caseId = id(Cim::editing);
    auto c = makeCase(*s, demoId(Cim::editing));
    c.set->Open();
    TServerGenCDS &man = *c.rows.at(u("qCIMMan"));
    ASSERT_EQ(man.RecordCount(), 2);
    const std::string before = technicians(caseId);

    // Two identical rows, stored in one apply; the second is deleted and another changed
    // without reopening the case: the tokens the apply answered find them.
    appendTechnician(man, "周子豪", "0911000111");
    appendTechnician(man, "周子豪", "0911000111");
    ASSERT_EQ(c.set->ApplyUpdates(0), 0);
    EXPECT_EQ(technicians(caseId), before + ",周子豪/0911000111,周子豪/0911000111");
    man.Last();
    man.Delete();
    ASSERT_EQ(c.set->ApplyUpdates(0), 0);
    EXPECT_EQ(technicians(caseId), before + ",周子豪/0911000111");

    // Again after reopening: of two identical rows one is changed, then the other deleted.
    appendTechnician(man, "周子豪", "0911000111");
    ASSERT_EQ(c.set->ApplyUpdates(0), 0);
    c.set->Close();
    c.set->Open();
    ASSERT_EQ(man.RecordCount(), 4);
    man.Last();
    man.Edit();
    man.FieldByName(u("TEL")).setValue(u("0922000222"));
    man.Post();
    ASSERT_EQ(c.set->ApplyUpdates(0), 0);
    EXPECT_EQ(technicians(caseId), before + ",周子豪/0911000111,周子豪/0922000222");
    ASSERT_TRUE(man.Locate(u("TEL"), u("0911000111")));
    man.Delete();
    ASSERT_EQ(c.set->ApplyUpdates(0), 0);
    EXPECT_EQ(technicians(caseId), before + ",周子豪/0922000222");
    EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u'\n').toStdString();
}

TEST_F(CimRows, AnImportReplacesEveryRowOfTheThreeLists)
{
    auto s = login(kDemoUser);
    auto c = makeCase(*s, demoId(Cim::editing));
    c.set->Open();
    // As the import does: every row deleted, the file's rows appended, stored with the case.
    for (const auto &[name, set] : c.rows) {
        auto *rows = static_cast<TBaseGenCDS *>(set);
        ASSERT_FALSE(rows->IsEmpty()) << name.toStdString();
        rows->ExDeleteAll();
    }
    TServerGenCDS &stores = *c.rows.at(u("qCIMStore"));
    for (const char *gsid : {"GS-901", "GS-902", "GS-902"}) {
        stores.Append();
        stores.FieldByName(u("GSID")).setValue(u(gsid));
        stores.FieldByName(u("GSISOFFICE")).setValue(1);
        stores.Post();
    }
    TServerGenCDS &installers = *c.rows.at(u("qCIMIns"));
    installers.Append();
    installers.FieldByName(u("GINO")).setValue(u("承裝字第C0789號"));
    installers.FieldByName(u("GIMEMO")).setValue(QString(3000, u'長'));
    installers.Post();
    ASSERT_EQ(c.set->ApplyUpdates(0), 0);
    const std::string caseId = id(Cim::editing);
    EXPECT_EQ(value("SELECT group_concat(GSID || '/' || GSISOFFICE, ',') FROM CIMSTORE WHERE CIMID = '" + caseId + "'"),
              "GS-901/1,GS-902/1,GS-902/1");
    EXPECT_EQ(value("SELECT GINO || '/' || length(GIMEMO) FROM CIMINS WHERE CIMID = '" + caseId + "'"),
              "承裝字第C0789號/3000");
    EXPECT_EQ(value("SELECT count(*) FROM CIMMAN WHERE CIMID = '" + caseId + "'"), "0");
    // The other cases keep theirs.
    EXPECT_EQ(value("SELECT count(*) FROM CIMSTORE WHERE CIMID = '" + id(Cim::accepted) + "'"), "1");
}

TEST_F(CimRows, ChangesThatDoNotNameExactlyOneRowAreRefused)
{
    const std::string before = dump();
    auto s = login(kDemoUser);
    platform::data::Provider &remote = *s->connection->AppServer();
    // A change of a list row named by the case's key alone: the case has two technicians.
    const auto underCase = [&](const char *set, DeltaRow row) {
        DeltaRow master;
        master.id = 1;
        master.op = DeltaOp::None;
        master.key = {{u("CIMID"), demoId(Cim::editing)}};
        row.id = 2;
        master.nested = {{u(set), {row}}};
        return remote.apply({u("pCIM"), 0, {master}});
    };
    const auto messageOf = [](const platform::data::ApplyResult &r) {
        return r.errors.empty() ? QString() : r.errors.back().message;
    };
    DeltaRow untokened;
    untokened.op = DeltaOp::Delete;
    untokened.key = {{u("CIMID"), demoId(Cim::editing)}};
    auto result = underCase("qCIMMan", untokened);
    EXPECT_FALSE(result.committed);
    EXPECT_EQ(messageOf(result), u("要修改的資料列不只一筆"));

    // A token of another case's row is not found under this case.
    const QString foreign =
        QString::fromStdString(value("SELECT ROWNO FROM CIMSTORE WHERE CIMID = '" + id(Cim::accepted) + "'"));
    DeltaRow stolen = untokened;
    stolen.token = foreign.toLatin1();
    result = underCase("qCIMStore", stolen);
    EXPECT_FALSE(result.committed);
    EXPECT_EQ(messageOf(result), u("資料已被其他使用者修改或刪除"));

    // The storage place's and the installer's numbers are required, blank or missing.
    const struct {
        const char *set, *number, *other;
    } lists[] = {{"qCIMStore", "GSID", "GSNAME"}, {"qCIMIns", "GINO", "GINAME"}};
    for (const auto &l : lists) {
        for (const bool sentBlank : {false, true}) {
            DeltaRow insert;
            insert.op = DeltaOp::Insert;
            insert.values = {{u(l.other), u("無編號")}};
            if (sentBlank)
                insert.values.push_back({u(l.number), u("")});
            result = underCase(l.set, insert);
            EXPECT_FALSE(result.committed) << l.set;
            EXPECT_EQ(messageOf(result), u("Field value required.")) << l.set;
        }
    }
    EXPECT_EQ(dump(), before);
}
