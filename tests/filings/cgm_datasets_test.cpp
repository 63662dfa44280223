// The client's data sets of "ICGMRM" against the reference server: every set's fields are
// the provider's columns (names, kinds, sizes, order), and the calculated fields read what
// the server stores without ever writing what only the server computes.
#include "cgmfixture.h"

using namespace cgmtest;

class CgmDataSets : public CgmServerTest
{};

TEST_F(CgmDataSets, EverySetIsItsProvidersColumnsInOrder)
{
    auto s = login(kDemoUser);
    const QString editing = demoId(1), archivedAttachment = demoId(107), currentAttachment = demoId(101);

    auto *list = s->make<TCGMListCDS>();
    list->AddSqlParam(QStringLiteral("M.CGMSTATUS <> ''"));
    contract(*list, "TCGMListCDS");
    auto *listEx = s->make<TCGMListCDSEx>();
    listEx->AddSqlParam(QStringLiteral("M.CGMSTATUS <> ''"));
    contract(*listEx, "TCGMListCDSEx");

    for (const bool extended : {false, true}) {
        TCGMCDS *one = extended ? s->make<TCGMCDSEx>() : s->make<TCGMCDS>();
        one->ParamCGMID->value = editing;
        auto *man = TBaseGenCDS::CreateByDataSetField<TCGMManCDS>(one, one->qCGMMan);
        auto *fire2 = TBaseGenCDS::CreateByDataSetField<TCGMFire2CDS>(one, one->qCGMFire2);
        TServerGenCDS *atts = extended
            ? static_cast<TServerGenCDS *>(TBaseGenCDS::CreateByDataSetField<TCGMAttsCDSEx>(one, one->qCGMAtts))
            : TBaseGenCDS::CreateByDataSetField<TCGMAttsCDS>(one, one->qCGMAtts);
        contract(*one, extended ? "TCGMCDSEx" : "TCGMCDS", [&](const QString &name) -> const TServerGenCDS * {
            if (name == QLatin1String("qCGMMan"))
                return man;
            if (name == QLatin1String("qCGMFire2"))
                return fire2;
            return name == QLatin1String("qCGMAtts") ? atts : nullptr;
        });
        EXPECT_EQ(man->RecordCount(), 1);
        EXPECT_EQ(fire2->RecordCount(), 1);
        EXPECT_EQ(atts->RecordCount(), 1);

        // The attachment's contents follow the attachment row through the master link.
        auto *files = s->make<TCGMFilesCDS>();
        files->LinkToMaster(atts->NewDataSource(), {atts->FindField(QStringLiteral("CGMATTSGUID"))},
                            {files->CGMATTSGUID}, 0);
        contract(*files, "TCGMFilesCDS");
        EXPECT_EQ(files->CGMATTSGUID->asString(), currentAttachment);
    }

    auto *archived = s->make<TH_CGMFilesCDS>();
    archived->ParamCGMATTSGUID->value = archivedAttachment;
    contract(*archived, "TH_CGMFilesCDS");
    auto *record = s->make<TCGRCDS>();
    record->ParamCGMID->value = demoId(4);
    contract(*record, "TCGRCDS");
    contract(*s->make<TCGMAttsKindCDS>(), "TCGMAttsKindCDS");
    contract(*s->make<TFireTrainOfficeCDS>(), "TFireTrainOfficeCDS");
    contract(*s->make<TA02CDS>(), "TA02CDS");
    contract(*s->make<TPCBoradCDS>(), "TPCBoradCDS");
}

TEST_F(CgmDataSets, KindNamesAndFileSizesAreCalculatedFromWhatTheServerStores)
{
    sql(R"(
INSERT INTO CGM (CGMID, CGMSTATUS, CGMKIND, CDCUSERID) VALUES
  ('K-null', '編輯中', NULL, 'calc'), ('K-0', '編輯中', '0', 'calc'), ('K-11', '編輯中', '11', 'calc'),
  ('K-137', '編輯中', '137', 'calc'), ('K-255', '編輯中', '255', 'calc');
INSERT INTO CGMATTS (CGMATTSGUID, CGMID, CGMATTSNAME) VALUES
  ('A-archived', 'K-0', 'a'), ('A-both', 'K-0', 'b'), ('A-none', 'K-0', 'c');
INSERT INTO CGMFILES (CGMATTSGUID, CGMFILE, CDCUSERID) VALUES ('A-both', zeroblob(2048), 'calc');
INSERT INTO H_CGMFILES VALUES ('A-archived', zeroblob(512)), ('A-both', zeroblob(512));
)");
    auto s = login("calc");

    const struct {
        const char *id;
        const char *names;
    } kinds[] = {
        {"K-null", ""},
        {"K-0", ""},
        {"K-11", "防火管理人\n防火管理人複訓\n防護計畫"},
        {"K-137", "防火管理人\n防火管理人複訓\n防火管理人解任"},
        {"K-255",
         "防火管理人\n防火管理人複訓\n防火管理人解任\n防護計畫\n自衛消防編組訓練\n施工中防護計畫\n"
         "事前自衛消防編組訓練\n自衛消防編組訓練驗證"},
    };
    auto *list = s->make<TCGMListCDSEx>();
    list->AddSqlParam(QStringLiteral("M.CGMID LIKE 'K-%'"));
    list->Open();
    ASSERT_EQ(list->RecordCount(), 5);
    EXPECT_EQ(list->CGMKINDNAME->index(), list->CGMKIND->index() + 1);
    EXPECT_FALSE(list->CGMKIND->visible());
    EXPECT_EQ(list->CGMKINDNAME->displayLabel(), QStringLiteral("申請類別"));
    EXPECT_EQ(list->CGMKINDNAME->size(), 200);
    EXPECT_EQ(list->CGMKINDNAME->displayWidth(), 20);
    for (const auto &k : kinds) {
        ASSERT_TRUE(list->Locate(QStringLiteral("CGMID"), QString::fromLatin1(k.id)));
        EXPECT_EQ(list->CGMKINDNAME->asString(), QString::fromUtf8(k.names)) << k.id;
        auto *one = s->make<TCGMCDSEx>();
        one->ParamCGMID->value = QString::fromLatin1(k.id);
        one->Open();
        EXPECT_EQ(one->CGMKINDNAME->asString(), QString::fromUtf8(k.names)) << k.id;
    }

    const struct {
        const char *id;
        qint64 x, y, shown;
    } sizes[] = {{"A-archived", 0, 512, 512}, {"A-both", 2048, 512, 2048}, {"A-none", 0, 0, 0}};
    auto *one = s->make<TCGMCDSEx>();
    one->ParamCGMID->value = QStringLiteral("K-0");
    auto *atts = TBaseGenCDS::CreateByDataSetField<TCGMAttsCDSEx>(one, one->qCGMAtts);
    one->Open();
    EXPECT_FALSE(atts->CGMATTSKIND->visible());
    EXPECT_FALSE(atts->CGMATTSKINDNAME->visible());
    EXPECT_EQ(atts->CGMFILESIZE->displayFormat(), QStringLiteral("##,###,##0"));
    for (const auto &z : sizes) {
        ASSERT_TRUE(atts->Locate(QStringLiteral("CGMATTSGUID"), QString::fromLatin1(z.id)));
        EXPECT_EQ(atts->XSIZE->asInteger(), z.x) << z.id;
        EXPECT_EQ(atts->YSIZE->asInteger(), z.y) << z.id;
        EXPECT_EQ(atts->CGMFILESIZE->asInteger(), z.shown) << z.id;
    }
}

namespace {

// Keeps every change log the data set sends, then passes it on.
class DeltaRecorder : public platform::data::Provider
{
public:
    explicit DeltaRecorder(platform::data::Provider &next) : m_next(next) {}
    platform::data::OpenResult open(const platform::data::OpenRequest &r) override { return m_next.open(r); }
    platform::data::ApplyResult apply(const platform::data::ApplyRequest &r) override
    {
        collect(r.delta);
        return m_next.apply(r);
    }
    QStringList sent;

private:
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

TEST_F(CgmDataSets, WhatOnlyTheServerComputesNeverTravelsNorSticks)
{
    auto s = login(kDemoUser);
    auto *one = s->make<TCGMCDSEx>();
    one->ParamCGMID->value = demoId(1);
    auto *atts = TBaseGenCDS::CreateByDataSetField<TCGMAttsCDSEx>(one, one->qCGMAtts);
    DeltaRecorder recorder(*one->ClientDataSet()->provider());
    one->ClientDataSet()->setProvider(&recorder);
    sql("UPDATE CGM SET S203 = '101' WHERE CGMID = '" + demoId(1).toStdString() + "'");
    one->Open();
    ASSERT_EQ(one->S203NAME->asString(), QStringLiteral("雲岫分隊"));
    const qint64 stored = atts->XSIZE->asInteger();
    ASSERT_GT(stored, 0);

    one->Edit();
    one->S203NAME->setValue(QStringLiteral("假分隊"));
    one->CGMNAME->setValue(QStringLiteral("霽嶺商業大樓二館"));
    one->Post();
    atts->Edit();
    atts->CGMATTSKINDNAME->setValue(QStringLiteral("假類別"));
    atts->XSIZE->setValue(999999);
    atts->YSIZE->setValue(1);
    atts->CGMATTSNAME->setValue(QStringLiteral("說明二.txt"));
    atts->Post();
    ASSERT_EQ(one->ApplyUpdates(0), 0);
    EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u'\n').toStdString();

    EXPECT_TRUE(recorder.sent.contains(QStringLiteral("CGMNAME")));
    EXPECT_TRUE(recorder.sent.contains(QStringLiteral("CGMATTSNAME")));
    for (const char *computed : {"S203NAME", "CGMATTSKINDNAME", "XSIZE", "YSIZE"})
        EXPECT_FALSE(recorder.sent.contains(QLatin1String(computed))) << computed;

    one->Close();
    one->Open();
    EXPECT_EQ(one->CGMNAME->asString(), QStringLiteral("霽嶺商業大樓二館"));
    EXPECT_EQ(one->S203NAME->asString(), QStringLiteral("雲岫分隊"));
    EXPECT_EQ(atts->CGMATTSNAME->asString(), QStringLiteral("說明二.txt"));
    EXPECT_EQ(atts->XSIZE->asInteger(), stored);
    EXPECT_EQ(atts->YSIZE->asInteger(), 0);
    EXPECT_TRUE(atts->CGMATTSKINDNAME->isNull());
}
