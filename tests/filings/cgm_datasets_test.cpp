// Fire prevention's data sets beyond what every filing module's share: the requested items'
// names as the department words them.
#include "filingmodules.h"

using namespace filingmodules;

// The fixture comes from FilingTest<Cgm> alone and adds nothing of its own.
class CgmDataSets : public FilingTest<Cgm>
{};

TEST_F(CgmDataSets, TheRequestedItemsReadByTheirNamesInListAndCase)
{
    // CGMKIND is a bitmask. The names follow one fixed order that is not the order of the bit
    // values. For example, 11 is 1|2|8, yet the bit-8 name 防火管理人複訓 comes before the bit-2 name
    // 防護計畫.
    sql(R"(
INSERT INTO CGM (CGMID, CGMSTATUS, CGMKIND, CDCUSERID) VALUES
  ('K-11', '編輯中', '11', 'calc'), ('K-137', '編輯中', '137', 'calc'), ('K-255', '編輯中', '255', 'calc');
)");
    auto s = login("calc");
    const struct {
        const char *id;
        const char *names;
    } kinds[] = {
        {"K-11", "防火管理人\n防火管理人複訓\n防護計畫"},
        {"K-137", "防火管理人\n防火管理人複訓\n防火管理人解任"},
        {"K-255",
         "防火管理人\n防火管理人複訓\n防火管理人解任\n防護計畫\n自衛消防編組訓練\n施工中防護計畫\n"
         "事前自衛消防編組訓練\n自衛消防編組訓練驗證"},
    };
    auto *list = s->make<TCGMListCDSEx>();
    list->AddSqlParam(QStringLiteral("M.CGMID LIKE 'K-%'"));
    list->Open();
    // The list set and the single-case set must give the same joined names for each case.
    ASSERT_EQ(list->RecordCount(), 3);
    for (const auto &k : kinds) {
        ASSERT_TRUE(list->Locate(QStringLiteral("CGMID"), QString::fromLatin1(k.id)));
        EXPECT_EQ(list->CGMKINDNAME->asString(), QString::fromUtf8(k.names)) << k.id;
        auto *one = s->make<TCGMCDSEx>();
        one->ParamCGMID->value = QString::fromLatin1(k.id);
        one->Open();
        EXPECT_EQ(one->CGMKINDNAME->asString(), QString::fromUtf8(k.names)) << k.id;
    }
}
