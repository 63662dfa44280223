// A case's life on the server: contents stored ahead of their attachment row and sized by
// the server, deletion taking everything of the case along, orphans swept, the department's
// steps with their refusals, archiving, and the demo data.
#include <QSet>

#include "cgmfixture.h"
#include "filings/cgm/cgmmodule.h"
#include "filings/family/listfilter.h"
#include "platform/guid.h"
#include "tests/support/utf8.h"

using namespace cgmtest;
using fireserver::filings::DepartmentRefusal;

namespace {

std::string id(int n)
{
    return demoId(n).toStdString();
}

} // namespace

class CgmCases : public CgmServerTest
{
protected:
    // Contents stored through "pCGMFiles", as the editor stores a file before its row.
    void upload(ClientSession &s, const QString &key, const QByteArray &bytes)
    {
        auto *files = s.make<TCGMFilesCDS>();
        files->ParamCGMATTSGUID->value = key;
        files->Open();
        files->Append();
        files->CGMATTSGUID->setValue(key);
        files->CGMFILE->setValue(bytes);
        files->Post();
        ASSERT_EQ(files->ApplyUpdates(0), 0);
        delete files;
    }

    std::string count(const std::string &table, const std::string &where)
    {
        return value("SELECT count(*) FROM " + table + " WHERE " + where);
    }
};

TEST_F(CgmCases, ContentsAreSizedByTheServerAndFollowTheirCase)
{
    auto s = login(kDemoUser);
    const QString key = platform::newGuidText();
    const QByteArray bytes(1000, 'p');
    upload(*s, key, bytes);

    auto *one = s->make<TCGMCDSEx>();
    one->ParamCGMID->value = demoId(1);
    auto *atts = TBaseGenCDS::CreateByDataSetField<TCGMAttsCDSEx>(one, one->qCGMAtts);
    one->Open();
    atts->Append();
    atts->CGMATTSGUID->setValue(key);
    atts->CGMATTSNAME->setValue(u("平面圖.pdf"));
    atts->XSIZE->setValue(bytes.size());
    atts->Post();
    ASSERT_EQ(one->ApplyUpdates(0), 0);
    one->Close();
    one->Open();
    ASSERT_TRUE(atts->Locate(u("CGMATTSGUID"), key));
    EXPECT_EQ(atts->XSIZE->asInteger(), 1000);
    EXPECT_EQ(atts->CGMFILESIZE->asInteger(), 1000);

    // Archived: the contents move, the size column reads the archive.
    sql("UPDATE CGM SET CGMSTATUS = '已受理' WHERE CGMID = '" + id(1) + "'");
    cgm.department().archive(id(1));
    one->Close();
    one->Open();
    EXPECT_EQ(one->ISHISTORY->asInteger(), 1);
    ASSERT_TRUE(atts->Locate(u("CGMATTSGUID"), key));
    EXPECT_EQ(atts->XSIZE->asInteger(), 0);
    EXPECT_EQ(atts->YSIZE->asInteger(), 1000);
    EXPECT_EQ(atts->CGMFILESIZE->asInteger(), 1000);
    auto *current = s->make<TCGMFilesCDS>();
    current->ParamCGMATTSGUID->value = key;
    current->Open();
    EXPECT_TRUE(current->IsEmpty());
    auto *archived = s->make<TH_CGMFilesCDS>();
    archived->ParamCGMATTSGUID->value = key;
    archived->Open();
    EXPECT_EQ(archived->CGMFILE->asBytes(), bytes);
    EXPECT_THROW(cgm.department().archive(id(1)), DepartmentRefusal);
}

TEST_F(CgmCases, DeletingTakesTheCasesRowsAndContentsAlong)
{
    sql("INSERT INTO H_CGMFILES VALUES ('" + id(101) + "', X'0506'); INSERT INTO CGR (CGMID, CGRNO) VALUES ('" + id(1)
        + "', '9')");
    const int managers = std::stoi(value("SELECT count(*) FROM CGMMAN"));
    const int attachments = std::stoi(value("SELECT count(*) FROM CGMATTS"));
    auto s = login(kDemoUser);

    // An attachment row deleted through the case: its contents go too.
    auto *one = s->make<TCGMCDSEx>();
    one->ParamCGMID->value = demoId(1);
    auto *atts = TBaseGenCDS::CreateByDataSetField<TCGMAttsCDSEx>(one, one->qCGMAtts);
    one->Open();
    ASSERT_EQ(atts->RecordCount(), 1);
    const QString second = platform::newGuidText();
    upload(*s, second, "x");
    atts->Append();
    atts->CGMATTSGUID->setValue(second);
    atts->CGMATTSNAME->setValue(u("b.txt"));
    atts->Post();
    ASSERT_EQ(one->ApplyUpdates(0), 0);
    ASSERT_TRUE(atts->Locate(u("CGMATTSGUID"), second));
    atts->Delete();
    ASSERT_EQ(one->ApplyUpdates(0), 0);
    EXPECT_EQ(count("CGMFILES", "CGMATTSGUID = '" + second.toStdString() + "'"), "0");
    EXPECT_EQ(count("CGMFILES", "CGMATTSGUID = '" + id(101) + "'"), "1");

    // The case deleted from the list: its manager, training, attachment rows, their contents
    // current and archived, and its record.
    auto *list = s->make<TCGMListCDSEx>();
    list->AddSqlParam(u("M.CGMID = '") + demoId(1) + u("'"));
    list->Open();
    list->Delete();
    ASSERT_EQ(list->ApplyUpdates(0), 0);
    for (const char *table : {"CGM", "CGMMAN", "CGMFIRE2", "CGMATTS", "CGR"})
        EXPECT_EQ(count(table, "CGMID = '" + id(1) + "'"), "0") << table;
    EXPECT_EQ(count("CGMFILES", "CGMATTSGUID = '" + id(101) + "'"), "0");
    EXPECT_EQ(count("H_CGMFILES", "CGMATTSGUID = '" + id(101) + "'"), "0");
    // The other cases keep theirs.
    EXPECT_EQ(std::stoi(value("SELECT count(*) FROM CGMMAN")), managers - 1);
    EXPECT_EQ(std::stoi(value("SELECT count(*) FROM CGMATTS")), attachments - 1);
    EXPECT_TRUE(refusals.isEmpty());
}

TEST_F(CgmCases, ContentsWhoseRowNeverCameAreSweptOnceADayOld)
{
    auto s = login(kDemoUser);
    const QString orphan = platform::newGuidText();
    upload(*s, orphan, "never named");
    EXPECT_EQ(cgm.data().sweepOrphans(), 0u);
    EXPECT_EQ(cgm.data().sweepOrphans(std::chrono::system_clock::now() + std::chrono::hours(25)), 1u);
    EXPECT_EQ(count("CGMFILES", "CGMATTSGUID = '" + orphan.toStdString() + "'"), "0");
    EXPECT_EQ(count("CGMFILES", "CGMATTSGUID = '" + id(101) + "'"), "1"); // named by its row
}

TEST_F(CgmCases, TheDepartmentsStepsAndWhyTheyRefuse)
{
    auto &d = cgm.department();
    const auto refusal = filingtest::refusalOf;
    EXPECT_EQ(refusal([&] { d.receive(id(1)); }), "案件單況為「編輯中」，只有「申請中」的案件可以收件");
    EXPECT_EQ(refusal([&] { d.accept(id(2)); }), "案件單況為「申請中」，只有「已收件」的案件可以受理");
    EXPECT_EQ(refusal([&] { d.returnCase(id(4), "理由"); }),
              "案件單況為「已受理」，只有「申請中」或「已收件」的案件可以退件");
    EXPECT_EQ(refusal([&] { d.returnCase(id(2), ""); }), "退件須有理由");
    EXPECT_EQ(refusal([&] { d.receive("{NO-SUCH-CASE}"); }), "查無此案件: {NO-SUCH-CASE}");

    // Received by squad 103 with number 1234: the record the receipt prints.
    d.receive(id(2), {"2024-05-02 09:15:00.000", "103", "林小芬", 1234});
    EXPECT_EQ(d.status(id(2)), "已收件");
    auto s = login(kDemoUser);
    auto *record = s->make<TCGRCDS>();
    record->ParamCGMID->value = demoId(2);
    record->Open();
    EXPECT_EQ(record->CGRNO->asInteger(), 1234);
    EXPECT_EQ(record->USERNAME->asString(), u("林小芬"));
    EXPECT_EQ(record->S203NAME->asString(), u("加禾分隊"));
    EXPECT_EQ(record->CGRDATE->asDateTime(), QDateTime(QDate(2024, 5, 2), QTime(9, 15)));
    EXPECT_TRUE(record->CGADATE->asDateTime().isValid()); // the case's apply date
    auto *one = s->make<TCGMCDSEx>();
    one->ParamCGMID->value = demoId(2);
    one->Open();
    EXPECT_EQ(one->S203NAME->asString(), u("加禾分隊"));
    EXPECT_EQ(one->CGRDATE->asDateTime(), QDateTime(QDate(2024, 5, 2), QTime(9, 15)));

    d.accept(id(2), "2024-05-06 14:00:00.000");
    record->Close();
    record->Open();
    EXPECT_EQ(d.status(id(2)), "已受理");
    EXPECT_EQ(record->CGRDATE->asDateTime(), QDateTime(QDate(2024, 5, 6), QTime(14, 0)));
}

TEST_F(CgmCases, ReturnedCasesShowTheirReasonAndReceiptNumbersFollowTheHighest)
{
    auto &d = cgm.department();
    d.returnCase(id(3), "平面圖不清楚");
    auto s = login(kDemoUser);
    auto *list = s->make<TCGMListCDSEx>();
    list->AddSqlParam(u("M.CGMID = '") + demoId(3) + u("'"));
    list->Open();
    EXPECT_EQ(list->CGMSTATUS->asString(), u("已退件"));
    EXPECT_EQ(list->CGMRESULT->asString(), u("平面圖不清楚"));

    d.receive(id(2));
    EXPECT_EQ(value("SELECT CGRNO FROM CGR WHERE CGMID = '" + id(2) + "'"), "121"); // the demo's highest is 120
}

TEST_F(CgmCases, TheDemoUserSeesEveryStatusInTheWindowsDefaultListAndNoOneElses)
{
    auto s = login(kDemoUser);
    auto *list = s->make<TCGMListCDSEx>();
    for (const QString &f : filings::periodConditions(
             filings::cgm::module(), filings::defaultPeriod(QDate::currentDate(), filings::cgm::kListPeriodMonths)))
        list->AddSqlParam(f);
    list->Open();
    QSet<QString> statuses;
    for (const QString &st : column(*list, "CGMSTATUS"))
        statuses << st;
    EXPECT_EQ(statuses, (QSet<QString>{u("編輯中"), u("申請中"), u("已收件"), u("已受理"), u("已退件")}));
    QStringList ids = column(*list, "CGMID");
    ids.sort();
    // Every case of the user but the one accepted three years ago.
    EXPECT_EQ(ids, (QStringList{demoId(1), demoId(2), demoId(3), demoId(4), demoId(6), demoId(7)}));
    for (const QString &owner : column(*list, "CDCUSERID"))
        EXPECT_EQ(owner, u("1234王小明"));

    // The archived case with its attachment, and the editor's groups spread over the cases.
    auto *one = s->make<TCGMCDSEx>();
    one->ParamCGMID->value = demoId(7);
    auto *atts = TBaseGenCDS::CreateByDataSetField<TCGMAttsCDSEx>(one, one->qCGMAtts);
    one->Open();
    EXPECT_EQ(one->ISHISTORY->asInteger(), 1);
    EXPECT_GT(atts->CGMFILESIZE->asInteger(), 0);
    qint64 kinds = 0;
    list->First();
    while (!list->Eof()) {
        kinds |= list->CGMKIND->asInteger();
        list->Next();
    }
    EXPECT_EQ(kinds, 1 | 2 | 4 | 8 | 16 | 32 | 128);

    // The bulletin board of the last month: pinned first, then the newest.
    auto *board = s->make<TPCBoradCDS>();
    board->ParamBDATE->value = QDateTime(QDate::currentDate().addMonths(-1), QTime(0, 0));
    board->ParamEDATE->value = QDateTime(QDate::currentDate().addDays(1), QTime(0, 0));
    board->Open();
    EXPECT_EQ(column(*board, "PCBGUID"), (QStringList{demoId(21), demoId(22), demoId(23)}));
}

TEST_F(CgmCases, SeedingAgainChangesNothing)
{
    const std::string before = dump();
    cgm.seedDemo();
    fireserver::filings::CgmModule again(server); // as a restart on the same database does
    again.seedDemo();
    EXPECT_EQ(dump(), before);
}

TEST_F(CgmCases, TheKnobRefusesTheNextChangeOfAProvider)
{
    auto s = login(kDemoUser);
    cgm.data().refuseNextChange("pCGMList");
    auto *list = s->make<TCGMListCDSEx>();
    list->AddSqlParam(u("M.CGMID = ''"));
    list->Open();
    list->Append();
    list->CGMID->setValue(platform::newGuidText());
    list->CGMSTATUS->setValue(u("編輯中"));
    list->Post();
    EXPECT_EQ(list->ApplyUpdates(0), 1);
    EXPECT_EQ(refusals, QStringList{u("伺服器拒絕寫入此筆資料")});
    EXPECT_EQ(value("SELECT count(*) FROM CGM WHERE CDCUSERID = '1234王小明'"), "7");
}
