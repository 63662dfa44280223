/*
 * Tests the TServerGenCDS wrapper. Each subclass builds its fields and parameters in
 * DefineDataSet, and Construct or CreateByDataSetField creates it against a FakeProvider. The
 * Wrapper fixture gives every test a case set whose qMan dataset field carries a nested man set,
 * so each test starts from a parent-child tree. The tests then open, delete, apply, add
 * conditions, build fields, look up values and use bookmarks on that tree. They check what the
 * wrapper sends by reading the opens and applies the fake provider records.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "fake_provider.h"
#include "library/data/servergencds.h"
#include "tests/support/utf8.h"

using namespace testdata;

namespace {

// Case table used by every test; `defined` counts DefineDataSet calls so a test can prove the
// set-up ran exactly once.
class TCaseCDS : public TServerGenCDS
{
public:
    using TServerGenCDS::TServerGenCDS;
    // These pointers stay null until DefineDataSet has run; tests reach fields through them
    // instead of by name.
    Field *CASEID = nullptr, *NAME = nullptr, *KIND = nullptr, *MEMO = nullptr, *FILEDATA = nullptr, *NOTE = nullptr,
          *qMan = nullptr;
    platform::data::Param *ParamCASEID = nullptr;
    int defined = 0;

protected:
    void DefineDataSet() override
    {
        ++defined;
        // The name must match the key the fixture registers in provider.tables, or Open has no
        // rows to read; one test clears the tables to make Open throw.
        ClientDataSet()->setProviderName(QStringLiteral("pCase"));
        ParamCASEID = CreateStringParam(QStringLiteral("CASEID"));
        CASEID = AddField(QStringLiteral("CASEID"), FieldType::String, 38);
        // Key column, required and hidden; its empty-to-value change still shows in UpdateLog
        // under the field name, as no label is set.
        CASEID->setProviderFlags(platform::data::KeyProviderFlags).setRequired(true).setVisible(false);
        NAME = AddField(QStringLiteral("NAME"), FieldType::String, 20);
        NAME->setDisplayLabel(u("場所名稱"));
        KIND = AddBCDField(QStringLiteral("KIND"), 3);
        // AREA is kept only by name: precision 10, scale 3, with no member pointer.
        AddBCDField(QStringLiteral("AREA"), 10, 3);
        AddField(QStringLiteral("ADATE"), FieldType::TimeStamp);
        MEMO = AddField(QStringLiteral("MEMO"), FieldType::Memo);
        MEMO->setDisplayLabel(u("說明"));
        FILEDATA = AddField(QStringLiteral("FILEDATA"), FieldType::Blob);
        NOTE = AddField(QStringLiteral("NOTE"), FieldType::String, 10);
        // Even with no provider flags, NOTE still appears in UpdateLog under its field name,
        // because it has no display label.
        NOTE->setProviderFlags(0);
        // Holds each case's nested man rows; the fixture passes this field to
        // CreateByDataSetField.
        qMan = AddDataSetField(QStringLiteral("qMan"));
    }
};

// An extension adds its calculated field after the inherited set-up.
class TCaseCDSEx : public TCaseCDS
{
public:
    using TCaseCDS::TCaseCDS;
    Field *KINDNAME = nullptr;

protected:
    void DefineDataSet() override
    {
        // The base set-up must run first so KIND exists; the last argument below places KINDNAME
        // right after KIND, which the first test checks by index.
        TCaseCDS::DefineDataSet();
        KINDNAME = NewCalcSField(QStringLiteral("KINDNAME"), u("類別"), 20, KIND);
        // Assigning replaces any earlier handler; kind 1 gets a fixed label and every other kind
        // an empty string.
        ClientDataSet()->onCalcFields = [this](DataSet &) {
            KINDNAME->setValue(KIND->asInteger() == 1 ? u("一般") : QString());
        };
    }
};

// Nested set with no provider name of its own; its rows come through the parent's qMan field.
class TManCDS : public TServerGenCDS
{
public:
    using TServerGenCDS::TServerGenCDS;
    Field *CASEID = nullptr, *MANID = nullptr, *MANNAME = nullptr;

protected:
    void DefineDataSet() override
    {
        CASEID = AddField(QStringLiteral("CASEID"), FieldType::String, 38);
        CASEID->setProviderFlags(platform::data::KeyProviderFlags).setRequired(true);
        MANID = AddField(QStringLiteral("MANID"), FieldType::String, 10);
        MANNAME = AddField(QStringLiteral("MANNAME"), FieldType::String, 20);
    }
};

class Wrapper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before Construct, whose init lambda attaches this fake provider to the client
        // data set.
        provider.tables[QStringLiteral("pCase")] = caseTable();
        cases = TServerGenCDS::Construct<TCaseCDSEx>(
            &owner, [this](TCaseCDSEx &c) { c.ClientDataSet()->setProvider(&provider); });
        // Links men to the qMan field; cases then lists men as its only child and deletes it when
        // it is itself destroyed.
        men = TServerGenCDS::CreateByDataSetField<TManCDS>(cases, cases->qMan);
    }
    // Condition texts are stored as parameters with empty names, so this collects just those
    // values and skips named ones such as CASEID.
    QStringList conditions() const
    {
        QStringList out;
        for (int i = 0; i < cases->ClientDataSet()->params().count(); ++i) {
            const auto &p = cases->ClientDataSet()->params().at(i);
            if (p.name.isEmpty())
                out << p.value.toString();
        }
        return out;
    }

    // Owner of cases for the fixture's lifetime; cases and men are raw pointers owned through the
    // QObject tree.
    QObject owner;
    FakeProvider provider;
    TCaseCDSEx *cases = nullptr;
    TManCDS *men = nullptr;
};

} // namespace

TEST_F(Wrapper, SetUpRunsOnceAfterTheMostDerivedConstructor)
{
    EXPECT_EQ(cases->defined, 1);
    ASSERT_NE(cases->KINDNAME, nullptr); // the extension's own step ran too
    EXPECT_EQ(cases->KINDNAME->index(), cases->KIND->index() + 1);
    // A second AfterConstruction call must not run DefineDataSet again, so defined stays 1.
    cases->AfterConstruction();
    EXPECT_EQ(cases->defined, 1);
    EXPECT_EQ(cases->Childs().Count(), 1);
    EXPECT_EQ(cases->Childs().GetItem(0), men);

    // Wrappers go with their owner; nested ones with their parent.
    QPointer<TCaseCDSEx> alive(cases);
    QPointer<TManCDS> child(men);
    {
        // Reparenting to a short-lived owner: its destruction deletes cases and, through it, men,
        // which the QPointers observe.
        QObject scope;
        cases->setParent(&scope);
    }
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(child.isNull());
}

TEST_F(Wrapper, OpenSendsParametersAndFollowsNestedRows)
{
    // Named parameters are set before Open; they are sent first, ahead of the unnamed condition
    // text added next.
    cases->ParamCASEID->value = QStringLiteral("C1");
    cases->AddSqlParam(QStringLiteral(" M.NAME LIKE '%A%'"));
    cases->Open();
    ASSERT_EQ(provider.opens.size(), 1u);
    const auto &params = provider.opens[0].params;
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].name, QStringLiteral("CASEID"));
    EXPECT_EQ(std::get<QString>(params[0].value), QStringLiteral("C1"));
    EXPECT_TRUE(params[1].name.isEmpty());
    // KINDNAME is computed for the first case, whose kind is 1.
    EXPECT_EQ(cases->KINDNAME->asString(), u("一般"));
    // The first case has two nested rows and the second has one, so moving the parent re-filters
    // the child set.
    EXPECT_EQ(men->RecordCount(), 2);
    cases->Next();
    EXPECT_EQ(men->RecordCount(), 1);
    EXPECT_TRUE(men->Active());
}

TEST_F(Wrapper, OpenReEnablesChildrenWhenItFails)
{
    // Open must throw here; the check below shows children are not left with controls disabled
    // after the failure.
    provider.tables.clear(); // the fake throws for an unknown provider
    EXPECT_ANY_THROW(cases->Open());
    EXPECT_FALSE(men->ClientDataSet()->controlsDisabled());
}

TEST_F(Wrapper, DeleteRemovesNestedRowsFirstAndAppliesOnce)
{
    cases->Open();
    // Makes the next Delete remove the current case's nested rows before the case itself.
    cases->ForceDeleteChilds();
    cases->Delete();
    EXPECT_EQ(cases->RecordCount(), 2);
    // Three changes: the deleted case plus its two nested rows.
    EXPECT_EQ(cases->ChangeCount(), 3);
    // Applying from the child goes through the root: it returns 0, and the provider sees a single
    // apply whose delta carries the nested deletions.
    EXPECT_EQ(men->ApplyUpdates(0), 0); // a nested set applies through its root
    ASSERT_EQ(provider.applies.size(), 1u);
    const DeltaRow &d = provider.applies[0].delta.at(0);
    EXPECT_EQ(d.op, DeltaOp::Delete);
    EXPECT_EQ(d.nested.at(0).second.size(), 2u);

    // Deleting until empty ends and empties every level.
    cases->First();
    // Each Delete moves to the following row, so the loop ends at Eof with both levels empty.
    while (!cases->Eof())
        cases->Delete();
    EXPECT_TRUE(cases->IsEmpty());
    EXPECT_TRUE(men->IsEmpty());
}

TEST_F(Wrapper, CheckCanApplyCoversTheTree)
{
    cases->Open();
    // Freshly opened with no edits or pending changes, so there is nothing to apply.
    EXPECT_FALSE(cases->CheckCanApply());
    cases->Append();
    EXPECT_TRUE(cases->CheckCanApply()); // in insert state before anything is posted
    EXPECT_TRUE(cases->PostCheck());
    cases->Cancel();
    // Only the nested set is in edit state; PostCheck below returns false while the root is not
    // editing.
    men->Edit();
    EXPECT_TRUE(cases->CheckCanApply()); // a nested editor is open
    EXPECT_FALSE(cases->PostCheck());
    men->MANNAME->setValue(QStringLiteral("x"));
    men->Post();
    EXPECT_TRUE(cases->CheckCanApply());
    // A posted nested edit counts as one change on the root.
    EXPECT_EQ(cases->ChangeCount(), 1);
    // Cancelling on the root also discards the nested change, so nothing is left to apply.
    cases->CancelUpdates();
    EXPECT_FALSE(cases->CheckCanApply());
}

TEST_F(Wrapper, UpdateLogListsChangedFieldsButNotBlobs)
{
    cases->Open();
    cases->Last(); // C3
    cases->Edit();
    cases->NAME->setValue(QStringLiteral("new"));
    cases->MEMO->setValue(QStringLiteral("changed"));
    // The blob change is left out of the log; the memo change is listed.
    cases->FILEDATA->setValue(QByteArray("other"));
    cases->NOTE->clear();
    cases->Post();
    // Each entry is label or field name, old value, arrow, new value, ended by CRLF; an empty
    // value shows as a fixed word.
    EXPECT_EQ(cases->UpdateLog(), u("場所名稱:丙案->new\r\n說明:memo->changed\r\nNOTE:note->空白\r\n"));
    cases->Append();
    cases->CASEID->setValue(QStringLiteral("C9"));
    // The log reflects the record being inserted even before Post.
    EXPECT_EQ(cases->UpdateLog(), u("CASEID:空白->C9\r\n"));
    cases->Cancel();
    cases->First();
    // The log belongs to the current record: C1 has no changes even though C3 still holds its
    // posted edit.
    EXPECT_EQ(cases->UpdateLog(), QString());
}

TEST_F(Wrapper, ConditionParameters)
{
    struct Case {
        const char *name;
        std::function<void(TCaseCDS &)> add;
        QStringList texts;
    } table[] = {
        {"empty condition", [](TCaseCDS &c) { c.AddSqlParam(QString()); }, {}},
        {"where like",
         [](TCaseCDS &c) { c.AddSQLWhereLike(QStringLiteral("F"), QStringLiteral("a_b")); },
         {QStringLiteral(" F LIKE 'a[_]b'")}},
        {"in like",
         [](TCaseCDS &c) { c.AddSQLInLike(QStringLiteral("F"), QStringLiteral("a,b")); },
         {QStringLiteral("(F LIKE '%a%' OR F LIKE '%b%')")}},
        {"in like escapes",
         [](TCaseCDS &c) { c.AddSQLInLike(QStringLiteral("F"), u("a_b 北")); },
         {u("(F LIKE '%a[_]b%' OR F LIKE '%北%')")}},
        {"in like empty", [](TCaseCDS &c) { c.AddSQLInLike(QStringLiteral("F"), QString()); }, {}},
        {"between dates",
         [](TCaseCDS &c) {
             // The end date is exclusive: the next day is used and its time of day is dropped, so
             // 2024/03/31 12:00 gives < 2024/04/01.
             c.QueryBetweenDate(QStringLiteral("F"), QDateTime(QDate(2024, 3, 1), QTime()),
                                QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
         },
         {QStringLiteral("F >= '2024/03/01'"), QStringLiteral("F < '2024/04/01'")}},
        {"end date only",
         [](TCaseCDS &c) {
             // With no start date only the upper bound is added; 2024/12/31 rolls over to
             // 2025/01/01.
             c.QueryBetweenDate(QStringLiteral("F"), QDateTime(), QDateTime(QDate(2024, 12, 31), QTime()));
         },
         {QStringLiteral("F < '2025/01/01'")}},
        {"no dates", [](TCaseCDS &c) { c.QueryBetweenDate(QStringLiteral("F"), QDateTime(), QDateTime()); }, {}},
    };
    // Params are cleared before each row so conditions from earlier rows do not leak into later
    // checks.
    for (const auto &c : table) {
        cases->Params().clear();
        c.add(*cases);
        EXPECT_EQ(conditions(), c.texts) << c.name;
    }
    cases->Params().clear();
    cases->CreateIntegerParam(QStringLiteral("N"), 5);
    // An empty condition clears every parameter, including the named N added just above.
    cases->SetParamCondition(QString());
    EXPECT_EQ(cases->Params().count(), 0);
    cases->SetParamCondition(QStringLiteral("A = 1"));
    EXPECT_EQ(conditions(), QStringList{QStringLiteral("A = 1")});
}

TEST_F(Wrapper, FieldFactoriesFollowTheDisplayRules)
{
    // Built directly rather than through Construct, so AfterConstruction is called by hand before
    // NAME and the factories are used.
    TCaseCDS plain(nullptr);
    plain.AfterConstruction();
    struct Case {
        const char *name;
        std::function<Field *(TCaseCDS &)> make;
        int size, width;
        const char *format;
    } table[] = {
        {"string, no size", [](TCaseCDS &c) { return c.NewStringField(QStringLiteral("A"), QStringLiteral("a"), 20); },
         20, 20, ""},
        {"string with size",
         [](TCaseCDS &c) { return c.NewStringField(QStringLiteral("B"), QStringLiteral("b"), 20, nullptr, 30); }, 30,
         20, ""},
        {"wide string, narrow",
         [](TCaseCDS &c) { return c.NewWideStringField(QStringLiteral("C"), QStringLiteral("c"), 30, nullptr, 40); },
         40, 100, ""},
        {"wide string, wide",
         [](TCaseCDS &c) { return c.NewWideStringField(QStringLiteral("D"), QStringLiteral("d"), 60, nullptr, 40); },
         40, 120, ""},
        {"integer",
         [](TCaseCDS &c) {
             return c.NewIntegerField(QStringLiteral("E"), QStringLiteral("e"), QStringLiteral("##,###,##0"), 10);
         },
         0, 10, "##,###,##0"},
        {"calc integer, no format",
         [](TCaseCDS &c) { return c.NewCalcIField(QStringLiteral("F"), QStringLiteral("f"), 8, QString()); }, 0, 8, ""},
        {"calc float",
         [](TCaseCDS &c) {
             return c.NewCalcFField(QStringLiteral("G"), QStringLiteral("g"), 8, QStringLiteral("0.00"));
         },
         0, 8, "0.00"},
        {"date", [](TCaseCDS &c) { return c.NewDateField(QStringLiteral("H"), QStringLiteral("h")); }, 0, 10,
         "yyyy/mm/dd"},
        {"date and time", [](TCaseCDS &c) { return c.NewDateHHNNField(QStringLiteral("I"), QStringLiteral("i")); }, 0,
         16, "yyyy/mm/dd hh:nn"},
        {"calc date", [](TCaseCDS &c) { return c.NewCalcDField(QStringLiteral("J"), QStringLiteral("j")); }, 0, 10,
         "yyyy/mm/dd"},
        {"calc string", [](TCaseCDS &c) { return c.NewCalcSField(QStringLiteral("K"), QStringLiteral("k"), 12); }, 12,
         12, ""},
    };
    for (const auto &c : table) {
        Field *f = c.make(plain);
        // Every factory in the table, string and integer ones included, gives a calculated field
        // with no provider flags.
        EXPECT_EQ(f->kind(), platform::data::FieldKind::Calculated) << c.name;
        EXPECT_EQ(f->size(), c.size) << c.name;
        EXPECT_EQ(f->displayWidth(), c.width) << c.name;
        EXPECT_EQ(f->displayFormat(), QString::fromLatin1(c.format)) << c.name;
        // With no position field the new field is appended as the last column.
        EXPECT_EQ(f->index(), plain.ClientDataSet()->fieldCount() - 1) << c.name; // no column: at the end
        EXPECT_EQ(f->providerFlags(), 0u) << c.name;
    }
    // Passing NAME places the new field directly after it.
    Field *placed = plain.NewBooleanField(QStringLiteral("L"), QStringLiteral("l"), plain.NAME);
    EXPECT_EQ(placed->index(), plain.NAME->index() + 1);
}

TEST_F(Wrapper, LookupFieldTakesTheResultFieldsLook)
{
    class TKindCDS : public TServerGenCDS
    {
    public:
        using TServerGenCDS::TServerGenCDS;
        Field *KIND = nullptr, *KINDDESC = nullptr;

    protected:
        void DefineDataSet() override
        {
            ClientDataSet()->setProviderName(QStringLiteral("pKind"));
            KIND = AddBCDField(QStringLiteral("KIND"), 3);
            KINDDESC = AddField(QStringLiteral("KINDDESC"), FieldType::String, 16);
            KINDDESC->setDisplayLabel(u("類別名稱")).setDisplayWidth(12);
        }
    };
    FakeProvider kindProvider;
    OpenResult kinds;
    kinds.columns = {{QStringLiteral("KIND"), FieldType::Bcd, 0, 3, 0, {}, {}},
                     {QStringLiteral("KINDDESC"), FieldType::String, 16, 0, 0, {}, {}}};
    RowData row;
    row.values = {N("2"), S("特殊")};
    kinds.rows.push_back(row);
    kindProvider.tables[QStringLiteral("pKind")] = kinds;
    auto *kindSet =
        TServerGenCDS::Construct<TKindCDS>(cases, [&](TKindCDS &k) { k.ClientDataSet()->setProvider(&kindProvider); });

    // The lookup field takes the result field's name, label, size and width; it is read-only and
    // sits after the key field.
    Field *look = cases->NewLookupField(kindSet, cases->KIND, kindSet->KIND, kindSet->KINDDESC);
    EXPECT_EQ(look->fieldName(), QStringLiteral("KINDDESC"));
    // A second field of the same name, whatever its case, is refused and leaves the set as it was.
    const int fields = cases->ClientDataSet()->fieldCount();
    try {
        cases->NewLookupField(kindSet, cases->KIND, kindSet->KIND, kindSet->KINDDESC);
        ADD_FAILURE() << "a duplicate field name was accepted";
    } catch (const platform::data::DataError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Duplicate field name 'KINDDESC'"));
    }
    // Names are compared without regard to case, and a refused add leaves the field count
    // unchanged.
    EXPECT_THROW(cases->ClientDataSet()->addField(QStringLiteral("kinddesc"), FieldType::Integer),
                 platform::data::DataError);
    EXPECT_EQ(cases->ClientDataSet()->fieldCount(), fields);
    EXPECT_EQ(look->displayLabel(), u("類別名稱"));
    EXPECT_EQ(look->size(), 16);
    EXPECT_EQ(look->displayWidth(), 12);
    EXPECT_EQ(look->index(), cases->KIND->index() + 1);
    EXPECT_TRUE(look->readOnly());
    // Opening the case set also opens the lookup set.
    cases->Open();
    EXPECT_TRUE(kindSet->Active());
    EXPECT_TRUE(look->isNull()); // C1 has kind 1, which the kinds lack
    cases->Next();
    EXPECT_EQ(look->asString(), u("特殊"));
}

TEST_F(Wrapper, BcdLookupTakesTheResultFieldsPrecisionAndRange)
{
    class TKindCDS : public TServerGenCDS
    {
    public:
        using TServerGenCDS::TServerGenCDS;
        Field *KIND = nullptr, *RATE = nullptr;

    protected:
        void DefineDataSet() override
        {
            ClientDataSet()->setProviderName(QStringLiteral("pKind"));
            KIND = AddBCDField(QStringLiteral("KIND"), 3);
            RATE = AddBCDField(QStringLiteral("RATE"), 5, 2);
            RATE->setMinValue(QStringLiteral("0"))
                .setMaxValue(QStringLiteral("100"))
                .setDisplayFormat(QStringLiteral("0.00"));
        }
    };
    FakeProvider kindProvider;
    OpenResult kinds;
    kinds.columns = {{QStringLiteral("KIND"), FieldType::Bcd, 0, 3, 0, {}, {}},
                     {QStringLiteral("RATE"), FieldType::Bcd, 0, 5, 2, {}, {}}};
    RowData row;
    row.values = {N("2"), N("12.5")};
    kinds.rows.push_back(row);
    kindProvider.tables[QStringLiteral("pKind")] = kinds;
    auto *kindSet =
        TServerGenCDS::Construct<TKindCDS>(cases, [&](TKindCDS &k) { k.ClientDataSet()->setProvider(&kindProvider); });

    // A BCD lookup also copies precision, scale, range and display format from RATE.
    Field *rate = cases->NewLookupFmtBCDField(kindSet, cases->KIND, kindSet->KIND, kindSet->RATE);
    EXPECT_EQ(rate->fieldName(), QStringLiteral("RATE"));
    EXPECT_EQ(rate->precision(), 5);
    EXPECT_EQ(rate->scale(), 2);
    EXPECT_EQ(rate->minValue().toString(), QStringLiteral("0"));
    EXPECT_EQ(rate->maxValue().toString(), QStringLiteral("100"));
    EXPECT_EQ(rate->displayFormat(), QStringLiteral("0.00"));
    cases->Open();
    cases->Next(); // kind 2
    // The value 12.5 is shown as 12.50 through the copied 0.00 format.
    EXPECT_EQ(rate->displayText(), QStringLiteral("12.50"));

    // The range holds for the result field's own rows: inside it is taken, outside refused.
    kindSet->Edit();
    kindSet->RATE->setValue(QStringLiteral("100"));
    // Out-of-range values throw, and the last accepted value, 100, stays in the field.
    EXPECT_THROW(kindSet->RATE->setValue(QStringLiteral("100.01")), platform::data::DataError);
    EXPECT_THROW(kindSet->RATE->setValue(-1), platform::data::DataError);
    EXPECT_EQ(kindSet->RATE->asString(), QStringLiteral("100"));
    kindSet->Cancel();
}

TEST_F(Wrapper, BookmarksAndLocalTables)
{
    cases->Open();
    cases->Next();
    // Saves the position of C2; PopBookmark returns to it after Last moved away.
    cases->PushBookmark();
    cases->Last();
    cases->PopBookmark();
    EXPECT_EQ(cases->CASEID->asString(), QStringLiteral("C2"));

    // Makes a local, empty table: the provider name is cleared, yet the set is active and takes
    // appended rows.
    cases->CreateDataSet();
    EXPECT_TRUE(cases->ClientDataSet()->providerName().isEmpty());
    EXPECT_TRUE(cases->Active());
    EXPECT_TRUE(cases->IsEmpty());
    cases->Append();
    cases->CASEID->setValue(QStringLiteral("L1"));
    cases->Post();
    EXPECT_EQ(cases->RecordCount(), 1);
    // Repeated calls give back the same data source.
    EXPECT_EQ(cases->NewDataSource(), cases->NewDataSource());
}
