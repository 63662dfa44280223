// The client's data sets of every filing module against the reference server: every set's
// fields are the provider's columns (names, kinds, sizes, order, nesting), and what only the
// server computes (squad and kind names, the contents' sizes) is read from what it stores,
// never sent nor written.
#include "modulelist.h"

using namespace filingmodules;

template <class M>
using FilingDataSets = FilingTest<M>;
// Each test below runs once for every type in FilingModules, with ModuleName naming each instance
// in the output.
TYPED_TEST_SUITE(FilingDataSets, FilingModules, ModuleName);

TYPED_TEST(FilingDataSets, EverySetIsItsProvidersColumnsInOrder)
{
    using M = TypeParam;
    auto s = this->login(kDemoUser);
    // Any non-empty status matches, so both lists open over the demo user's cases instead of an
    // empty set.
    const QString all = u("M.") + this->f("STATUS") + u(" <> ''");

    auto *list = s->template make<typename M::ListPlain>();
    list->AddSqlParam(all);
    // Both lists take the same fragment, so any difference contract reports comes from the two
    // list types alone.
    this->contract(*list, "list");
    auto *listEx = s->template make<typename M::List>();
    listEx->AddSqlParam(all);
    this->contract(*listEx, "list, extended");

    // Each pass builds a fresh case set. false checks CasePlain and true checks Case, which the
    // conditional below must convert to CasePlain*.
    for (const bool extended : {false, true}) {
        typename M::CasePlain *one =
            extended ? s->template make<typename M::Case>() : s->template make<typename M::CasePlain>();
        // The parameter picks the demo case in its editing state. The count loop below uses the
        // same case through this->id(M::editing).
        one->Params().byName(this->f("ID")).value = this->demoId(M::editing);
        // nested maps each nested set's name to the set. The attachments are added under "q" +
        // code + "Atts", so both the callback and the count loop reach them.
        NestedByName nested = M::rows(one);
        // The extended attachments pointer is cast to TServerGenCDS* so that both arms of the
        // conditional share one pointer type.
        TServerGenCDS *atts = extended ? static_cast<TServerGenCDS *>(M::template attachments<typename M::Atts>(one))
                                       : M::template attachments<typename M::AttsPlain>(one);
        nested[u("q") + this->code() + u("Atts")] = atts;
        // contract asks for nested sets by name. Because find is used rather than operator[], an
        // unknown name gives nullptr and adds nothing to the map.
        this->contract(*one, extended ? "case, extended" : "case", [&](const QString &name) -> const TServerGenCDS * {
            const auto it = nested.find(name);
            return it == nested.end() ? nullptr : it->second;
        });
        // Each nested set holds the case's stored rows of its table ("qCGMMan": "CGMMAN").
        for (const auto &[name, set] : nested) {
            // The table name drops the set name's first character and upper-cases the rest. The
            // condition selects the case's rows, so a set holding other cases' rows, or missing
            // some, fails under its own name.
            const int stored = this->countRows(name.mid(1).toUpper().toStdString(),
                                               this->t("ID") + " = '" + this->id(M::editing) + "'");
            EXPECT_EQ(set->RecordCount(), stored) << name.toStdString();
        }
        // At least one attachment must exist, or the contents link below would follow no row.
        EXPECT_GT(atts->RecordCount(), 0);

        // The attachment's contents follow the attachment row through the master link.
        auto *files = s->template make<typename M::Files>();
        platform::data::Field &key = files->FieldByName(this->f("ATTSGUID"));
        // The link ties the contents' key to the ATTSGUID of the attachments' current row, so
        // opening the contents fetches only that attachment's bytes.
        files->LinkToMaster(atts->NewDataSource(), {atts->FindField(this->f("ATTSGUID"))}, {&key}, 0);
        this->contract(*files, "contents");
        // The key read back must be the demo's current attachment, which shows which attachment
        // row was current when the link opened.
        EXPECT_EQ(key.asString(), this->demoId(M::currentAttachment));
    }

    // The archived contents are opened directly by the archived attachment's id, not through a
    // master link.
    auto *archived = s->template make<typename M::ArchivedFiles>();
    archived->Params().byName(this->f("ATTSGUID")).value = this->demoId(M::archivedAttachment);
    this->contract(*archived, "archived contents");
    auto *record = s->template make<typename M::Record>();
    // The record is opened for the accepted demo case, so the set has a row to check.
    record->Params().byName(this->f("ID")).value = this->demoId(M::accepted);
    this->contract(*record, "record");
    this->contract(*s->template make<typename M::Kinds>(), "kinds");
    // Each lookup is checked under its own provider name, so a failure tells which lookup broke.
    for (TServerGenCDS *lookup : M::lookups(*s))
        this->contract(*lookup, lookup->ClientDataSet()->providerName().toStdString().c_str());
}

TYPED_TEST(FilingDataSets, SizesAreTheStoredContentsAfterReopeningAndAfterArchiving)
{
    using M = TypeParam;
    auto s = this->login(kDemoUser);
    // A fresh GUID keeps the uploaded contents apart from every demo attachment, so the sizes read
    // below belong to this upload only.
    const QString key = platform::newGuidText();
    // The upload is 1000 bytes of 'p', so every size expected below is 1000.
    const QByteArray bytes(1000, 'p');
    // The contents go up before the attachment row that names them by key.
    this->upload(*s, key, bytes);

    auto c = this->makeCase(*s, this->demoId(M::editing));
    c.set->Open();
    c.atts->Append();
    c.atts->FieldByName(this->f("ATTSGUID")).setValue(key);
    c.atts->FieldByName(this->f("ATTSNAME")).setValue(u("plan.pdf"));
    c.atts->FieldByName(this->f("ATTSKIND")).setValue(u("1"));
    // XSIZE is set here as well, but the third test shows it never travels. The 1000 read after
    // reopening therefore comes from the stored contents.
    c.atts->FieldByName(u("XSIZE")).setValue(bytes.size());
    c.atts->Post();
    // Zero means nothing was refused. The assertion stops the test before it reads rows that were
    // never stored.
    ASSERT_EQ(c.set->ApplyUpdates(0), 0);
    c.set->Close();
    // Closing and reopening rereads the case from the server, so the size and kind-name columns
    // hold what the server computed.
    c.set->Open();
    ASSERT_TRUE(c.atts->Locate(this->f("ATTSGUID"), key));
    // The lambda reads FILESIZE anew on each call, so it follows whatever row Locate chose after
    // each reopen.
    const auto shown = [&] { return c.atts->FieldByName(this->f("FILESIZE")).asInteger(); };
    EXPECT_EQ(c.atts->FieldByName(u("XSIZE")).asInteger(), 1000);
    // Before archiving, all 1000 bytes are current contents and the archive holds none, so YSIZE
    // is 0.
    EXPECT_EQ(c.atts->FieldByName(u("YSIZE")).asInteger(), 0);
    EXPECT_EQ(shown(), 1000);
    // Kind "1" was set above, and the server must supply a non-empty name for it.
    EXPECT_FALSE(c.atts->FieldByName(this->f("ATTSKINDNAME")).asString().isEmpty());

    // Archived: the contents move, the size column reads the archive.
    this->sql("UPDATE " + this->t("") + " SET " + this->t("STATUS") + " = '已受理' WHERE " + this->t("ID") + " = '"
              + this->id(M::editing) + "'");
    // Archiving runs on the case whose stored status the update above has just changed.
    this->module.department().archive(this->id(M::editing));
    c.set->Close();
    c.set->Open();
    // ISHISTORY reads 1 once the reopened case is archived.
    EXPECT_EQ(c.set->FieldByName(u("ISHISTORY")).asInteger(), 1);
    ASSERT_TRUE(c.atts->Locate(this->f("ATTSGUID"), key));
    // After archiving, the 1000 bytes sit only in the archive: XSIZE is 0, YSIZE is 1000, and the
    // shown size stays 1000.
    EXPECT_EQ(c.atts->FieldByName(u("XSIZE")).asInteger(), 0);
    EXPECT_EQ(c.atts->FieldByName(u("YSIZE")).asInteger(), 1000);
    EXPECT_EQ(shown(), 1000);
    auto *current = s->template make<typename M::Files>();
    current->Params().byName(this->f("ATTSGUID")).value = key;
    current->Open();
    // The key has left the current contents table.
    EXPECT_TRUE(current->IsEmpty());
    auto *archived = s->template make<typename M::ArchivedFiles>();
    archived->Params().byName(this->f("ATTSGUID")).value = key;
    archived->Open();
    // The archived contents match the upload byte for byte.
    EXPECT_EQ(archived->FieldByName(this->f("FILE")).asBytes(), bytes);
    // Archiving the same case a second time is refused with DepartmentRefusal.
    EXPECT_THROW(this->module.department().archive(this->id(M::editing)), fireserver::filings::DepartmentRefusal);
}

namespace {

// Keeps the name of every field a data set sends in its change logs, then passes them on.
class DeltaRecorder : public platform::data::Provider
{
public:
    // m_next is held by reference and not owned, so the wrapped provider must outlive the
    // recorder.
    explicit DeltaRecorder(platform::data::Provider &next) : m_next(next) {}
    // Opening is forwarded untouched, and only applies are recorded.
    platform::data::OpenResult open(const platform::data::OpenRequest &r) override { return m_next.open(r); }
    platform::data::ApplyResult apply(const platform::data::ApplyRequest &r) override
    {
        // Names are recorded before the delta is forwarded, so a delta the server refuses still
        // shows what was sent.
        collect(r.delta);
        return m_next.apply(r);
    }
    // sent keeps duplicates in order of arrival. The tests only ask whether a name is in it.
    QStringList sent;

private:
    // Each row adds the names in its key, old values and new values. Its nested deltas are then
    // walked the same way, to any depth.
    void collect(const std::vector<platform::data::DeltaRow> &rows)
    {
        for (const auto &d : rows) {
            for (const auto *list : {&d.key, &d.old, &d.values}) {
                for (const auto &[name, v] : *list)
                    sent << name;
            }
            for (const auto &[name, nested] : d.nested)
                collect(nested);
        }
    }
    platform::data::Provider &m_next;
};

} // namespace

TYPED_TEST(FilingDataSets, WhatOnlyTheServerComputesNeverTravelsNorSticks)
{
    using M = TypeParam;
    // S203 is set to '101' before login, so the squad name the server computes has a known code.
    this->sql("UPDATE " + this->t("") + " SET S203 = '101' WHERE " + this->t("ID") + " = '" + this->id(M::editing)
              + "'");
    auto s = this->login(kDemoUser);
    auto c = this->makeCase(*s, this->demoId(M::editing));
    // The recorder wraps the data set's own provider and is installed before Open, so every later
    // apply passes through it.
    DeltaRecorder recorder(*c.set->ClientDataSet()->provider());
    c.set->ClientDataSet()->setProvider(&recorder);
    c.set->Open();
    ASSERT_EQ(c.set->FieldByName(u("S203NAME")).asString(), u("雲岫分隊"));
    ASSERT_TRUE(c.atts->Locate(this->f("ATTSGUID"), this->demoId(M::currentAttachment)));
    // The stored size, the kind name and whether that name is null are kept, so each can be
    // compared with what the server reports after the edits below.
    const qint64 stored = c.atts->FieldByName(u("XSIZE")).asInteger();
    const platform::data::Field &kind = c.atts->FieldByName(this->f("ATTSKINDNAME"));
    const QString kindName = kind.asString();
    const bool kindNull = kind.isNull();
    ASSERT_GT(stored, 0);

    // Computed columns get false values alongside real edits to NAME and ATTSNAME, so one apply
    // carries both kinds of change.
    c.set->Edit();
    c.set->FieldByName(u("S203NAME")).setValue(u("假分隊"));
    c.set->FieldByName(this->f("NAME")).setValue(u("新場所名稱"));
    c.set->Post();
    c.atts->Edit();
    c.atts->FieldByName(this->f("ATTSKINDNAME")).setValue(u("假類別"));
    c.atts->FieldByName(u("XSIZE")).setValue(999999);
    c.atts->FieldByName(u("YSIZE")).setValue(1);
    c.atts->FieldByName(this->f("ATTSNAME")).setValue(u("renamed.pdf"));
    c.atts->Post();
    ASSERT_EQ(c.set->ApplyUpdates(0), 0);
    // The false values cause no refusal. The checks below show they are neither sent nor stored.
    EXPECT_TRUE(this->refusals.isEmpty()) << this->refusals.join(u'\n').toStdString();
    EXPECT_TRUE(recorder.sent.contains(this->f("NAME")));
    EXPECT_TRUE(recorder.sent.contains(this->f("ATTSNAME")));
    // Whether S203NAME travels differs by module, as M::squadNameSent says. Either way, the
    // reopened case still shows the stored name.
    EXPECT_EQ(recorder.sent.contains(u("S203NAME")), M::squadNameSent);
    // The kind name and both sizes must be absent from every delta row, nested rows included.
    for (const QString &computed : {this->f("ATTSKINDNAME"), u("XSIZE"), u("YSIZE")})
        EXPECT_FALSE(recorder.sent.contains(computed)) << computed.toStdString();

    c.set->Close();
    // After reopening, the real edits are stored, every computed value is as before, and YSIZE is
    // back to 0.
    c.set->Open();
    EXPECT_EQ(c.set->FieldByName(this->f("NAME")).asString(), u("新場所名稱"));
    EXPECT_EQ(c.set->FieldByName(u("S203NAME")).asString(), u("雲岫分隊"));
    ASSERT_TRUE(c.atts->Locate(this->f("ATTSGUID"), this->demoId(M::currentAttachment)));
    EXPECT_EQ(c.atts->FieldByName(this->f("ATTSNAME")).asString(), u("renamed.pdf"));
    EXPECT_EQ(kind.asString(), kindName);
    EXPECT_EQ(kind.isNull(), kindNull);
    EXPECT_EQ(c.atts->FieldByName(u("XSIZE")).asInteger(), stored);
    EXPECT_EQ(c.atts->FieldByName(u("YSIZE")).asInteger(), 0);

    // Where the squad is the applicant's to choose, its name follows the code.
    if constexpr (M::applicantChoosesSquad) {
        // Changing only the code, from '101' to '105', must give the name the server computes for
        // it after reopening.
        c.set->Edit();
        c.set->FieldByName(u("S203")).setValue(u("105"));
        c.set->Post();
        ASSERT_EQ(c.set->ApplyUpdates(0), 0);
        c.set->Close();
        c.set->Open();
        EXPECT_EQ(c.set->FieldByName(u("S203NAME")).asString(), u("東興分隊"));
    }
}

TYPED_TEST(FilingDataSets, TheExtendedSetsCalculateKindNamesAndFileSizes)
{
    using M = TypeParam;
    const std::string c = M::code;
    // Four 'calc' cases cover a null kind, kind 0, kind 1 and M::allKinds. K-0 gets three
    // attachments: A-archived with 512 archived bytes, A-both with 2048 current and 512 archived,
    // and A-none with no contents. zeroblob(n) makes n zero bytes.
    this->sql("INSERT INTO " + c + " (" + c + "ID, " + c + "STATUS, " + c
              + "KIND, CDCUSERID) VALUES ('K-null', '編輯中', "
                "NULL, 'calc'), ('K-0', '編輯中', '0', 'calc'), ('K-1', '編輯中', '1', 'calc'), ('K-all', '編輯中', '"
              + std::to_string(M::allKinds)
              + "', 'calc');"
                "INSERT INTO "
              + c + "ATTS (" + c + "ATTSGUID, " + c + "ID, " + c
              + "ATTSNAME) VALUES ('A-archived', 'K-0', 'a'),"
                " ('A-both', 'K-0', 'b'), ('A-none', 'K-0', 'c');"
                "INSERT INTO "
              + c + "FILES (" + c + "ATTSGUID, " + c
              + "FILE, CDCUSERID) VALUES ('A-both', zeroblob(2048), 'calc');"
                "INSERT INTO H_"
              + c + "FILES VALUES ('A-archived', zeroblob(512)), ('A-both', zeroblob(512))");
    // Logging in as 'calc' scopes the list to the four inserted cases, as the count of 4 asserts.
    auto s = this->login("calc");
    // The lambda checks that KINDNAME sits right after a hidden KIND. It also checks the label,
    // size 200, the module's width, and that the value equals M::kindNames for the row's kind.
    const auto expectKindNames = [&](TServerGenCDS &set, const char *where) {
        platform::data::Field &kind = set.FieldByName(this->f("KIND"));
        platform::data::Field &names = set.FieldByName(this->f("KINDNAME"));
        EXPECT_EQ(names.index(), kind.index() + 1) << where;
        EXPECT_FALSE(kind.visible()) << where;
        EXPECT_EQ(names.displayLabel(), u("申請類別")) << where;
        EXPECT_EQ(names.size(), 200) << where;
        EXPECT_EQ(names.displayWidth(), M::kindNameWidth) << where;
        EXPECT_EQ(names.asString(), M::kindNames(kind.asInteger())) << where;
    };
    auto *list = this->listOf(*s, {u("M.") + this->f("STATUS") + u(" = '編輯中'")});
    ASSERT_EQ(list->RecordCount(), 4);
    // Each kind is checked both as a list row and as an opened case.
    for (const char *key : {"K-null", "K-0", "K-1", "K-all"}) {
        ASSERT_TRUE(list->Locate(this->f("ID"), u(key)));
        expectKindNames(*list, key);
        auto one = this->makeCase(*s, u(key));
        one.set->Open();
        expectKindNames(*one.set, key);
    }
    ASSERT_TRUE(list->Locate(this->f("ID"), u("K-0")));
    // Kind 0 gives an empty name and kind 1 a non-empty one.
    EXPECT_EQ(list->FieldByName(this->f("KINDNAME")).asString(), QString());
    ASSERT_TRUE(list->Locate(this->f("ID"), u("K-1")));
    EXPECT_FALSE(list->FieldByName(this->f("KINDNAME")).asString().isEmpty());

    auto one = this->makeCase(*s, u("K-0"));
    one.set->Open();
    // size refers to the FILESIZE field itself, so after each Locate it reads the row just found.
    platform::data::Field &size = one.atts->FieldByName(this->f("FILESIZE"));
    EXPECT_EQ(size.displayLabel(), u("檔案大小"));
    EXPECT_EQ(size.displayFormat(), u("##,###,##0"));
    EXPECT_EQ(size.displayWidth(), 10);
    EXPECT_FALSE(one.atts->FieldByName(this->f("ATTSKIND")).visible());
    EXPECT_EQ(one.atts->FieldByName(this->f("ATTSKINDNAME")).visible(), M::attachmentKindNameShown);
    // The shown size is the current size when current contents exist, otherwise the archived size.
    // For example, A-archived gives x 0, y 512 and shows 512. A-both gives x 2048, y 512 and shows
    // 2048. A-none shows 0.
    const struct {
        const char *id;
        qint64 x, y, shown;
    } sizes[] = {{"A-archived", 0, 512, 512}, {"A-both", 2048, 512, 2048}, {"A-none", 0, 0, 0}};
    for (const auto &z : sizes) {
        ASSERT_TRUE(one.atts->Locate(this->f("ATTSGUID"), u(z.id)));
        EXPECT_EQ(one.atts->FieldByName(u("XSIZE")).asInteger(), z.x) << z.id;
        EXPECT_EQ(one.atts->FieldByName(u("YSIZE")).asInteger(), z.y) << z.id;
        EXPECT_EQ(size.asInteger(), z.shown) << z.id;
    }
}
