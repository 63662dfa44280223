/*
 * Checks each provider's answer against the columns its client data set defines. `describe`
 * renders column definitions as text so a mismatch prints readably, `expected` derives what a set
 * should receive from its own data fields and nested child sets, and `kContracts` pairs each
 * provider name with a factory that builds its set with parameters that give rows. The single test
 * archives the accepted case first so the archived-file provider has a row, then for each contract
 * calls the provider directly, compares the columns, opens the set normally and compares row
 * counts.
 */
#include "ccmfixture.h"

#include <functional>

#include "declarations/data/ccmrm.h"
#include "declarations/data/postrm.h"
#include "platform/data/dataset.h"

using namespace ccmtest;
using platform::data::ColumnDef;
using platform::data::FieldType;

namespace {

// A column as text: name, type, size, precision, scale, then nested columns and links.
std::string describe(const ColumnDef &c)
{
    // The type is printed as the enum's integer, so both sides only need to agree on the value.
    std::string out = c.name.toStdString() + ":" + std::to_string(int(c.type)) + ":" + std::to_string(c.size) + ":"
        + std::to_string(c.precision) + ":" + std::to_string(c.scale);
    // Brackets appear only for columns with nested columns or links, so plain columns stay flat.
    if (!c.columns.empty() || !c.link.empty()) {
        out += "[";
        for (const ColumnDef &n : c.columns)
            out += describe(n) + " ";
        for (const auto &[m, d] : c.link)
            out += "link " + m.toStdString() + "->" + d.toStdString() + " ";
        out += "]";
    }
    return out;
}

// One string per column, so a failing comparison shows which position differs.
std::vector<std::string> describe(const std::vector<ColumnDef> &columns)
{
    std::vector<std::string> out;
    for (const ColumnDef &c : columns)
        out.push_back(describe(c));
    return out;
}

// The columns the client's data set expects: its data fields in order, a nested field with
// the fields of the set bound to it and the link a new nested row takes its case's key by.
std::vector<ColumnDef> expected(const TServerGenCDS &set)
{
    std::vector<ColumnDef> out;
    // Only data fields are compared; every other field of the client set is skipped.
    for (const platform::data::Field *f : set.ClientDataSet()->fields()) {
        if (!f->isData())
            continue;
        // Built from the field's own metadata, with nested columns and link left empty unless the
        // field holds a data set.
        ColumnDef c{f->fieldName(), f->dataType(), f->size(), f->precision(), f->scale(), {}, {}};
        if (f->dataType() == FieldType::DataSet) {
            // The nested columns are those of the child set whose client set is bound to this
            // field, found by recursion.
            for (TServerGenCDS *child : const_cast<TServerGenCDS &>(set).Childs()) {
                if (child->ClientDataSet()->dataSetField() == f)
                    c.columns = expected(*child);
            }
            // Every nested field is expected to link its rows to the master by CCMID on both
            // sides.
            c.link = {{QStringLiteral("CCMID"), QStringLiteral("CCMID")}};
        }
        out.push_back(std::move(c));
    }
    return out;
}

// A provider's expected name and a factory returning an unopened set that the caller then owns.
struct Contract {
    const char *provider;
    std::function<TServerGenCDS *(UserSession &)> make;
};

template <class T>
T *on(UserSession &s)
{
    return TBaseGenCDS::CreateByConnection<T>(s.ccm.get());
}

template <class T>
T *onPost(UserSession &s)
{
    return TBaseGenCDS::CreateByConnection<T>(s.post.get());
}

// A file of the editing demo case, and one of the accepted case, archived by the test.
const QString kDemoFile = QStringLiteral("{7C1D9E40-2B5A-4F83-A6D1-93E0B4C7A001}");
const QString kArchivedFile = QStringLiteral("{0B6F4C22-8E1D-4A7B-9C35-D2E4F6A8A001}");

// The nested page and attachment sets are made on the case set so the expected columns include
// them; only the case set is returned and deleted.
const Contract kContracts[] = {
    {"pCCM",
     [](UserSession &s) -> TServerGenCDS * {
         auto *c = on<TCCMCDS>(s);
         TBaseGenCDS::CreateByDataSetField<TCCMPageCDSEx>(c, c->qCCMPage);
         TBaseGenCDS::CreateByDataSetField<TCCMAttsCDSEx>(c, c->qCCMATTS);
         c->ParamCCMID->value = kAcceptedCase;
         return c;
     }},
    {"pS103", [](UserSession &s) -> TServerGenCDS * { return on<TS103CDS>(s); }},
    {"pCCMList",
     [](UserSession &s) -> TServerGenCDS * {
         auto *c = on<TCCMListCDS>(s);
         c->AddSqlParam(QStringLiteral("M.IBSTATUS <> '已受理'"));
         return c;
     }},
    {"pCCMFiles",
     [](UserSession &s) -> TServerGenCDS * {
         auto *c = on<TCCMFilesCDS>(s);
         c->ParamCCMGUID->value = kDemoFile;
         return c;
     }},
    {"p_CCMFiles",
     [](UserSession &s) -> TServerGenCDS * {
         auto *c = on<T_CCMFilesCDS>(s);
         c->ParamCCMGUID->value = kArchivedFile;
         return c;
     }},
    {"pCCMCodeEx", [](UserSession &s) -> TServerGenCDS * { return on<TCCMCodeExCDS>(s); }},
    {"pCCMAttsKind", [](UserSession &s) -> TServerGenCDS * { return on<TCCMAttsKindCDS>(s); }},
    {"pCCMHistory",
     [](UserSession &s) -> TServerGenCDS * {
         auto *c = on<TCCMHistoryCDS>(s);
         c->ParamCCMID->value = kReturnedCase;
         return c;
     }},
    {"pCCMCode", [](UserSession &s) -> TServerGenCDS * { return on<TCCMCodeCDS>(s); }},
    {"pCCMCodePage",
     [](UserSession &s) -> TServerGenCDS * {
         auto *c = on<TCCMCodePageCDS>(s);
         // The one set allowed to answer no rows (see the row check in the test).
         c->ParamPAGEGUID->value = kAcceptedCase;
         return c;
     }},
    {"pCCMRN", [](UserSession &s) -> TServerGenCDS * { return on<TCCMRNCDS>(s); }},
    {"pPost1", [](UserSession &s) -> TServerGenCDS * { return onPost<TPost1CDS>(s); }},
    {"pPost2",
     [](UserSession &s) -> TServerGenCDS * {
         auto *c = onPost<TPost2CDS>(s);
         c->ParamA1->value = QStringLiteral("霽嶺市");
         return c;
     }},
    {"pPost3",
     [](UserSession &s) -> TServerGenCDS * {
         auto *c = onPost<TPost3CDS>(s);
         c->ParamA1->value = QStringLiteral("霽嶺市");
         c->ParamA2->value = QStringLiteral("雲岫區");
         return c;
     }},
    {"pPostLi",
     [](UserSession &s) -> TServerGenCDS * {
         auto *c = onPost<TPostLiCDS>(s);
         // Without a condition this set answers no rows, so one district is given.
         c->AddSqlParam(QStringLiteral("A2 = '雲岫區'"));
         return c;
     }},
};

} // namespace

class ContractTest : public CcmTest
{};

// Every provider answers exactly the columns its data set defines (name, type, size,
// precision and scale, order, nested sets and their links), and every data set opens on
// the demo data with rows.
TEST_F(ContractTest, EveryDataSetMatchesItsProviderAndOpens)
{
    // Archiving the accepted case gives `kArchivedFile` a row for p_CCMFiles.
    department().archive(kAcceptedCase.toStdString());
    auto owner = login(kOwner);
    for (const Contract &c : kContracts) {
        std::unique_ptr<TServerGenCDS> set(c.make(*owner));
        EXPECT_EQ(set->ClientDataSet()->providerName().toStdString(), c.provider);
        // The same request the set would send, from its provider name and wire-form parameters,
        // sent straight to the provider so the raw columns can be compared.
        platform::data::OpenRequest request{set->ClientDataSet()->providerName(), set->Params().toWire()};
        // A reference cast, so a set that is not a TBaseGenCDS throws std::bad_cast here.
        auto *connection = dynamic_cast<TBaseGenCDS &>(*set).Connection();
        const platform::data::OpenResult answer = connection->AppServer()->open(request);
        EXPECT_EQ(describe(answer.columns), describe(expected(*set))) << c.provider;
        EXPECT_FALSE(answer.rows.empty() && std::string(c.provider) != "pCCMCodePage") << c.provider << " has no rows";
        // After the direct check the set must also open normally and hold as many rows as the
        // direct answer.
        ASSERT_NO_THROW(set->Open()) << c.provider;
        EXPECT_EQ(set->RecordCount(), int(answer.rows.size())) << c.provider;
    }
}
