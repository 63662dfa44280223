/*
 * Tests how the case data sets read and write: nested page and attachment sets when empty, page
 * names from the catalogue, attachment sizes before and after archiving, which columns a change
 * log carries, a file appended through the master link, and a deleted page counting as a change of
 * the case. `PacketRecorder` is put between a data set and the session's provider to keep each
 * apply delta encoded as CBOR, and `columnsNamed` decodes those packets with nlohmann::json to
 * collect every column they name.
 */
#include "ccmfixture.h"

#include <nlohmann/json.hpp>

#include <set>

#include "platform/data/dataset.h"
#include "platform/remote/providerclient.h"

using namespace ccmtest;

namespace {

// A key no demo case has; the first test inserts it as a bare case.
const QString kNewCase = QStringLiteral("{5D0C6A31-9B7E-4C2A-8F15-3E6D2B9A7C40}");

// The provider between a data set and the server, keeping the change-log packets it sends;
// with `swallow` it answers them itself as written.
class PacketRecorder : public platform::data::Provider
{
public:
    // Holds only a reference, so the recorder must not outlive the provider it forwards to.
    explicit PacketRecorder(platform::data::Provider &next) : next_(next) {}
    std::vector<platform::wire::Bytes> packets;
    bool swallow = false;

    platform::data::OpenResult open(const platform::data::OpenRequest &request) override { return next_.open(request); }
    platform::data::ApplyResult apply(const platform::data::ApplyRequest &request) override
    {
        // Every apply is recorded before anything else, whether it is then forwarded or swallowed.
        packets.push_back(platform::remote::encodeDelta(request.delta));
        if (swallow)
            return platform::data::ApplyResult{true, 0, {}, {}};
        return next_.apply(request);
    }

private:
    platform::data::Provider &next_;
};

// Every column a change-log packet names, in keys, originals and values, nested rows too.
void columnsNamed(const nlohmann::json &rows, std::set<std::string> &out)
{
    // Each row's key, old and values parts are arrays of [name, value] pairs, and only the name is
    // taken; each nested entry's second element is again a list of rows. For example, a row whose
    // values are [["RNDATE", ...]] adds just RNDATE.
    for (const auto &row : rows) {
        for (const char *part : {"key", "old", "values"}) {
            if (row.contains(part))
                for (const auto &pair : row[part])
                    out.insert(pair[0].get<std::string>());
        }
        if (row.contains("nested"))
            for (const auto &nested : row["nested"])
                columnsNamed(nested[1], out);
    }
}

// The names of all packets merged; a set, so a column named in several packets counts once.
std::set<std::string> columnsNamed(const std::vector<platform::wire::Bytes> &packets)
{
    std::set<std::string> out;
    for (const auto &p : packets)
        columnsNamed(nlohmann::json::from_cbor(p), out);
    return out;
}

} // namespace

class DataSetsTest : public CcmTest
{
protected:
    // A case row with only its key, an editing status, the owner and ISSIM3, with no page or
    // attachment rows.
    void insertBareCase(const QString &ccmid)
    {
        sql("INSERT INTO ccm_case (CCMID, IBSTATUS, IBUSERID, ISSIM3) VALUES ('" + ccmid.toStdString()
            + "', '編輯中', '" + kOwner + "', 1)");
    }
};

TEST_F(DataSetsTest, ACaseWithoutPagesOrAttachmentsOpensWithTwoEmptyNestedSets)
{
    insertBareCase(kNewCase);
    auto owner = login(kOwner);
    CaseSets c(*owner, kNewCase);
    EXPECT_EQ(c.ccm->RecordCount(), 1);
    // Both nested sets are active even with no rows, so the editor can append to them at once.
    EXPECT_TRUE(c.pages->Active());
    EXPECT_TRUE(c.atts->Active());
    EXPECT_TRUE(c.pages->IsEmpty());
    EXPECT_TRUE(c.atts->IsEmpty());

    // A key nobody has (a new tab's) opens empty, without an error.
    CaseSets fresh(*owner, QStringLiteral("{6E1D7B42-AC8F-4D3B-9026-4F7E3CAB8D51}"));
    EXPECT_TRUE(fresh.ccm->IsEmpty());
}

TEST_F(DataSetsTest, PagesAreNamedFromTheCatalogueAndAnUnknownFormHasNoName)
{
    // A page whose CCMCODEID the expected names show has no catalogue name.
    const std::string id = kEditingCase.toStdString();
    sql("INSERT INTO ccm_page (CCMID, CCMCODEID, CCMPAGEGUID, CCMPAGENOTE) VALUES ('" + id
        + "', 99, '{00000000-0000-0000-0000-000000000099}', '未知')");
    auto owner = login(kOwner);
    CaseSets c(*owner, kEditingCase);
    QStringList names, notes;
    for (c.pages->First(); !c.pages->Eof(); c.pages->Next()) {
        names << c.pages->CCMPAGENAME->asString();
        notes << c.pages->CCMPAGENOTE->asString();
    }
    // Ordered by the catalogue, the unknown form last (it has no place there).
    EXPECT_EQ(names,
              (QStringList{QString(), QStringLiteral("滅火器檢查表(第4版)"),
                           QStringLiteral("緊急照明設備檢查表(第2版)"), QStringLiteral("滅火器設備有效期限")}))
        << names.join('|').toStdString();
    // The test expects the added page first, with its empty name and its note kept.
    EXPECT_EQ(notes.front(), QStringLiteral("未知"));
    // The label comes from the page set's field definition, not from the data.
    EXPECT_EQ(c.pages->FieldByName(QStringLiteral("CCMNAME")).displayLabel(), QStringLiteral("概要表"));
}

TEST_F(DataSetsTest, SizesAreTheFilesOrTheArchivedCopiesAndNullCountsAsZero)
{
    const std::string id = kAcceptedCase.toStdString();
    // An attachment with no file row, to show that missing sizes count as zero.
    sql("INSERT INTO ccm_atts (CCMATTSID, CCMID, CCMSEQ, CCMATTSKIND, FILENAME, EXT) VALUES "
        "('{00000000-0000-0000-0000-0000000000F1}', '"
        + id + "', 9, '99', '無檔案', 'txt')");
    auto owner = login(kOwner);
    // Opens fresh sets on each call so it reads the server's current state; each attachment
    // becomes sequence, XSIZE, YSIZE and DSize's display text joined by ':', and the rows by '|'.
    const auto sizes = [&] {
        CaseSets c(*owner, kAcceptedCase);
        QStringList out;
        for (c.atts->First(); !c.atts->Eof(); c.atts->Next())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(c.atts->CCMSEQ->asString(), c.atts->XSIZE->asString(), c.atts->YSIZE->asString(),
                            c.atts->DSize->displayText());
        return out.join('|').toStdString();
    };
    const std::string pdf = value("SELECT length(CCMFILE) FROM ccm_files F JOIN ccm_atts A ON A.CCMATTSID = F.CCMGUID "
                                  "WHERE A.CCMID = '"
                                  + id + "' AND A.CCMSEQ = 0");
    // Inserts a comma every three digits from the right; "1234567" gets one at 4 and then at 1,
    // giving "1,234,567", and the loop stops before 0 so no comma leads.
    const auto grouped = [](std::string n) {
        for (int at = int(n.size()) - 3; at > 0; at -= 3)
            n.insert(std::size_t(at), ",");
        return n;
    };
    const std::string png = value("SELECT length(CCMFILE) FROM ccm_files F JOIN ccm_atts A ON A.CCMATTSID = F.CCMGUID "
                                  "WHERE A.CCMID = '"
                                  + id + "' AND A.CCMSEQ = 1");
    // Before archiving, XSIZE holds each file's length and YSIZE is empty, and the attachment with
    // no file has both empty and DSize 0.
    EXPECT_EQ(sizes(),
              "0:" + pdf + "::" + grouped(pdf) + "|1:" + png + "::" + png + "|2:" + png + "::" + png + "|9:::0");
    department().archive(id);
    // After archiving, the lengths move from XSIZE to YSIZE while DSize stays the same.
    EXPECT_EQ(sizes(),
              "0::" + pdf + ":" + grouped(pdf) + "|1::" + png + ":" + png + "|2::" + png + ":" + png + "|9:::0");
}

TEST_F(DataSetsTest, FieldsTheServerFillsNeverTravelInTheChangeLog)
{
    auto owner = login(kOwner);
    CaseSets c(*owner, kEditingCase);
    // Set as the case set's provider, it sees one packet for the case with its page and attachment
    // edits nested in it.
    PacketRecorder recorder(*owner->ccm->AppServer());
    c.ccm->ClientDataSet()->setProvider(&recorder);
    c.ccm->Edit();
    c.ccm->USERNAME->setValue(QStringLiteral("改名"));
    c.ccm->SBMNAME->setValue(QStringLiteral("霽光商行二店"));
    c.ccm->Post();
    c.pages->First();
    c.pages->Edit();
    c.pages->CCMDISP->setValue(7);
    c.pages->CCMSUBDISP->setValue(1);
    c.pages->CCMPAGENOTE->setValue(QStringLiteral("1F-倉庫"));
    c.pages->Post();
    c.atts->First();
    c.atts->Edit();
    c.atts->XSIZE->setValue(1);
    c.atts->YSIZE->setValue(2);
    c.atts->FILENAME->setValue(QStringLiteral("新平面圖"));
    c.atts->Post();
    // The test expects 0 from each ApplyUpdates here.
    EXPECT_EQ(c.ccm->ApplyUpdates(0), 0);

    auto *list = TBaseGenCDS::CreateByConnection<TCCMListCDS>(owner->ccm.get());
    list->ClientDataSet()->setProvider(&recorder);
    list->AddSqlParam(QStringLiteral("M.IBSTATUS <> '已受理'"));
    list->Open();
    list->Edit();
    for (auto *f : {list->S103NAME, list->IBSUBUSERNAME, list->IBUSERNAME, list->IBCOMPNAME, list->USERNAME})
        f->setValue(QStringLiteral("某"));
    list->Post();
    recorder.swallow = true; // the list itself applies only deletes
    EXPECT_EQ(list->ApplyUpdates(0), 0);
    recorder.swallow = false;

    // The demo data is expected to give the owner exactly one notice.
    auto *notices = TBaseGenCDS::CreateByConnection<TCCMRNCDS>(owner->ccm.get());
    notices->ClientDataSet()->setProvider(&recorder);
    notices->Open();
    ASSERT_EQ(notices->RecordCount(), 1);
    notices->Edit();
    notices->SBMNAME->setValue(QStringLiteral("某"));
    notices->SBMADDR->setValue(QStringLiteral("某"));
    notices->RNDATE->setValue(QDateTime(QDate(2026, 11, 30), QTime(8, 0)));
    notices->Post();
    EXPECT_EQ(notices->ApplyUpdates(0), 0);

    // One packet for each ApplyUpdates: the case, the list and the notice.
    ASSERT_EQ(recorder.packets.size(), 3u);
    const std::set<std::string> named = columnsNamed(recorder.packets);
    // DSIZE and CCMNAME were never edited, and the rest were edited above, yet none may appear.
    for (const char *never : {"USERNAME", "CCMDISP", "CCMSUBDISP", "XSIZE", "YSIZE", "SBMADDR", "DSIZE", "CCMNAME",
                              "S103NAME", "IBSUBUSERNAME", "IBUSERNAME", "IBCOMPNAME"})
        EXPECT_EQ(named.count(never), 0u) << never;
    // The edited stored columns and the three row keys each appear.
    for (const char *sent : {"SBMNAME", "CCMPAGENOTE", "FILENAME", "RNDATE", "CCMID", "CCMPAGEGUID", "CCMATTSID"})
        EXPECT_EQ(named.count(sent), 1u) << sent;
    // The notice's SBMNAME is the case's: only the case's own change names it, the notice's
    // does not (its values are RNDATE alone).
    const auto notice = nlohmann::json::from_cbor(recorder.packets.back());
    EXPECT_EQ(notice[0]["values"].dump(), R"([["RNDATE","2026-11-30 08:00:00.000"]])");
    // The case's own name change reached the table.
    EXPECT_EQ(value("SELECT SBMNAME FROM ccm_case WHERE CCMID = '" + kEditingCase.toStdString() + "'"), "霽光商行二店");
    delete list;
    delete notices;
}

TEST_F(DataSetsTest, AFileAppendedThroughTheMasterLinkTakesItsAttachmentsKey)
{
    auto owner = login(kOwner);
    CaseSets c(*owner, kEditingCase);
    const QString key = QStringLiteral("{8A2B3C4D-5E6F-4A1B-8C2D-3E4F5A6B7C8D}");
    // 1234 bytes, so the stored length and both sizes read back as 1234.
    const QByteArray bytes(1234, 'x');
    c.attach(key, QStringLiteral("21"), QStringLiteral("現場照片"), bytes);
    // The master link filled the file's CCMGUID from the current attachment's key.
    EXPECT_EQ(c.files->CCMGUID->asString(), key);
    // The file first, then the attachment with the case, as the editor uploads.
    EXPECT_EQ(c.files->ApplyUpdates(0), 0);
    EXPECT_EQ(c.ccm->ApplyUpdates(0), 0);
    // The OWNER column is filled from the logged-in user.
    EXPECT_EQ(
        value("SELECT length(CCMFILE) || '|' || OWNER FROM ccm_files WHERE CCMGUID = '" + key.toStdString() + "'"),
        "1234|" + kOwner);

    CaseSets again(*owner, kEditingCase);
    ASSERT_TRUE(again.atts->Locate(QStringLiteral("CCMATTSID"), key));
    EXPECT_EQ(again.atts->XSIZE->asInteger(), 1234);
    EXPECT_EQ(again.atts->DSize->asInteger(), 1234);
    // Reopened after Locate so the file set fetches the file of the attachment now current.
    again.files->Close();
    again.files->Open();
    EXPECT_EQ(again.files->CCMFILE->asBytes(), bytes);
}

TEST_F(DataSetsTest, APageDeletedButNotAppliedIsAChangeOfTheCase)
{
    auto owner = login(kOwner);
    CaseSets c(*owner, kEditingCase);
    EXPECT_EQ(c.ccm->ChangeCount(), 0);
    c.pages->First();
    c.pages->Delete();
    // A pending delete in a nested set counts as a change of the master set.
    EXPECT_GT(c.ccm->ChangeCount(), 0);
    EXPECT_TRUE(c.ccm->CheckCanApply());
    EXPECT_EQ(c.ccm->ApplyUpdates(0), 0);
    // The case keeps two pages once the delete is applied.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ccm_page WHERE CCMID = '" + kEditingCase.toStdString() + "'"), "2");
}
