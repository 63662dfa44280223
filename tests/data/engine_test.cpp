/*
 * Exercises the data-set engine with GoogleTest. Plain TESTs build their own DataSet by adding
 * fields, then calling createDataSet, append, setValue and post, and read the values back. They
 * cover code page 950 byte limits on strings, null and empty rules, exact Bcd decimals, very large
 * blobs and the decimal text helpers. The fixture tests derive from CaseTableTest and start with
 * the case set defined and opened, then check cursor and state moves, required and read-only
 * fields, locate, calculated and lookup fields, and how event notifications are held back while
 * controls are disabled.
 */
#include <gtest/gtest.h>

#include "case_set.h"
#include "platform/data/decimal.h"
#include "tests/support/utf8.h"

using namespace testdata;

namespace {

// Fixture for tests that need the case set already open: defineCases runs before cases.open(), so
// the set is defined when its rows are fetched.
class Engine : public CaseTableTest
{
protected:
    void SetUp() override
    {
        defineCases();
        cases.open();
    }
};

} // namespace

// String size counts code page 950 bytes, not characters, and a character is kept whole or
// dropped. For size 5 and "AB測試", A and B take one byte each and 測 takes two, 4 bytes in all; 試
// would bring the total to 6, which is over 5, so it is cut.
TEST(EngineFields, StringSizesCountCodePage950Bytes)
{
    struct Case {
        int size;
        const char *given;
        const char *stored; // nullptr: null
    } cases[] = {
        {60, "測測測測測測測測測測測測測測測測測測測測測測測測測測測測測測測",
         "測測測測測測測測測測測測測測測測測測測測測測測測測測測測測測"},
        {5, "AB測試", "AB測"}, // 試 would need bytes 6 and 7
        {3, "ab測", "ab"},     // never half a character
        {3, "a測試", "a測"},
        {10, "A한B", "A?B"}, // a character code page 950 lacks
        {10, "", nullptr},   // empty text stores null
        {4, "€x", "€x"},     // Windows code page 950 has the euro
    };
    // Each case gets a fresh set, so no row or field size from an earlier case carries over.
    for (const auto &c : cases) {
        DataSet set;
        set.addField(QStringLiteral("S"), FieldType::String, c.size);
        set.createDataSet();
        set.append();
        set.fieldByName(QStringLiteral("S")).setValue(u(c.given));
        set.post();
        // The value is read after post, so the test checks what was stored rather than the edit
        // buffer.
        const QVariant v = set.fieldByName(QStringLiteral("S")).value();
        // A null stored pointer marks the cases where the field must read null rather than empty
        // text.
        if (c.stored) {
            EXPECT_EQ(v.toString(), u(c.stored)) << c.given;
        } else {
            EXPECT_TRUE(v.isNull()) << c.given;
        }
    }
}

// With no current row, the typed readers fall back to 0, an empty QString and an invalid date
// time. Empty text or bytes leave a memo or blob null. A memo loses characters that code page 950
// lacks. Text that cannot be read as a decimal or a timestamp is refused with DataError.
TEST(EngineFields, NullRulesAndEmptyValues)
{
    DataSet set;
    set.addField(QStringLiteral("S"), FieldType::String, 10);
    set.addField(QStringLiteral("M"), FieldType::Memo);
    set.addField(QStringLiteral("B"), FieldType::Blob);
    set.addField(QStringLiteral("N"), FieldType::Bcd)->setPrecision(5);
    set.addField(QStringLiteral("T"), FieldType::TimeStamp);
    set.createDataSet();
    // No current row: every field reads null.
    for (Field *field : set.fields()) {
        EXPECT_TRUE(field->isNull());
        EXPECT_EQ(field->asInteger(), 0);
        EXPECT_EQ(field->asString(), QString());
        EXPECT_FALSE(field->asDateTime().isValid());
    }
    // append opens an insert row, so the writes below go into its edit buffer.
    set.append();
    set.fieldByName(QStringLiteral("M")).setValue(QString());
    set.fieldByName(QStringLiteral("B")).setValue(QByteArray());
    set.fieldByName(QStringLiteral("M")).setValue(u("한글 memo"));
    // Each of the two characters outside code page 950 becomes one question mark, while the Latin
    // text survives.
    EXPECT_EQ(set.fieldByName(QStringLiteral("M")).asString(), u("?? memo"));
    set.fieldByName(QStringLiteral("M")).setValue(QString());
    EXPECT_TRUE(set.fieldByName(QStringLiteral("M")).isNull());
    EXPECT_TRUE(set.fieldByName(QStringLiteral("B")).isNull());
    EXPECT_THROW(set.fieldByName(QStringLiteral("N")).setValue(QStringLiteral("12a")), DataError);
    EXPECT_THROW(set.fieldByName(QStringLiteral("T")).setValue(QStringLiteral("not a date")), DataError);
}

TEST(EngineFields, DecimalsStayExact)
{
    struct Case {
        int precision, scale;
        QVariant given;
        const char *stored;
        qint64 asInteger;
        const char *format;
        const char *display;
    } cases[] = {
        {10, 3, QStringLiteral("0.5"), "0.5", 0, "", "0.5"},
        {10, 3, QStringLiteral("-2.7"), "-2.7", -2, "", "-2.7"},
        {10, 3, QStringLiteral("1.23456"), "1.235", 1, "", "1.235"},
        {32, 8, QStringLiteral("123456789012345678901234.12345678"), "123456789012345678901234.12345678", 0, "",
         nullptr},
        {3, 2, QStringLiteral("1.5"), "1.5", 1, "0.00", "1.50"},
        {10, 0, qint64(1234567), "1234567", 1234567, "##,###,##0", "1,234,567"},
        {3, 0, 0, "0", 0, "##0", "0"},
        {1, 0, true, "1", 1, "", "1"},
    };
    for (const auto &c : cases) {
        DataSet set;
        Field *n = set.addField(QStringLiteral("N"), FieldType::Bcd);
        n->setPrecision(c.precision).setScale(c.scale).setDisplayFormat(QString::fromLatin1(c.format));
        set.createDataSet();
        set.append();
        n->setValue(c.given);
        set.post();
        EXPECT_EQ(n->asString(), QString::fromLatin1(c.stored)) << c.stored;
        // asInteger is checked only under 19 digits of precision; the 32-digit case has 24 integer
        // digits, more than qint64 holds.
        if (c.precision < 19) {
            EXPECT_EQ(n->asInteger(), c.asInteger) << c.stored;
        }
        // A null display means this case does not check displayText.
        if (c.display) {
            EXPECT_EQ(n->displayText(), QString::fromLatin1(c.display)) << c.stored;
        }
    }
    // More integer digits than the precision leaves room for.
    DataSet set;
    Field *n = set.addField(QStringLiteral("N"), FieldType::Bcd);
    n->setPrecision(3).setScale(2);
    set.createDataSet();
    set.append();
    // Precision 3 with scale 2 leaves room for one integer digit, so 12.5, which has two, is
    // refused.
    EXPECT_THROW(n->setValue(QStringLiteral("12.5")), DataError);
}

// The expected values are those of the first row that caseTable builds, read through each field's
// type and display settings.
TEST_F(Engine, LoadsTypedValuesAndFormats)
{
    ASSERT_EQ(cases.recordCount(), 3);
    EXPECT_EQ(f("CASEID").asString(), QStringLiteral("C1"));
    EXPECT_EQ(f("NAME").asString(), u("甲案"));
    EXPECT_EQ(f("AREA").asString(), QStringLiteral("12.5"));
    EXPECT_EQ(f("ADATE").asDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123)));
    // The display format shows minutes only, while the value itself keeps seconds and
    // milliseconds.
    EXPECT_EQ(f("ADATE").displayText(), QStringLiteral("2024/03/05 14:07"));
    EXPECT_EQ(f("FILEDATA").asBytes(), QByteArray("bytes"));
    EXPECT_EQ(f("AREA2").asString(), QStringLiteral("12.50")); // calculated on read
    // The display width comes from the column size of 38.
    EXPECT_EQ(f("CASEID").displayWidth(), 38);
    EXPECT_EQ(f("NAME").displayLabel(), u("場所名稱"));
    // MEMO has no label of its own, so displayLabel falls back to the field name.
    EXPECT_EQ(f("MEMO").displayLabel(), QStringLiteral("MEMO"));
}

// After open the set is in Browse and at bof. eof turns true only once next moves past the third
// row, and last sets eof while the last row stays current.
TEST_F(Engine, StatesAndCursor)
{
    EXPECT_EQ(cases.state(), DataSetState::Browse);
    EXPECT_TRUE(cases.bof());
    int visited = 0;
    for (cases.first(); !cases.eof(); cases.next())
        ++visited;
    EXPECT_EQ(visited, 3);
    // From the end, prior lands on the second row, because the third row is still the current one.
    cases.prior();
    EXPECT_EQ(f("CASEID").asString(), QStringLiteral("C2"));
    cases.last();
    EXPECT_TRUE(cases.eof());
    EXPECT_EQ(f("CASEID").asString(), QStringLiteral("C3"));

    // Open of an open set fetches nothing and keeps pending changes.
    cases.edit();
    f("NAME").setValue(QStringLiteral("X"));
    cases.post();
    cases.open();
    // opens logs every fetch, and its single entry is the open made in SetUp.
    EXPECT_EQ(provider.opens.size(), 1u);
    EXPECT_EQ(cases.changeCount(), 1);

    // Close drops rows and log; reading gives null.
    cases.close();
    EXPECT_EQ(cases.changeCount(), 0);
    EXPECT_TRUE(cases.isEmpty());
    EXPECT_TRUE(f("NAME").isNull());
    // first on a closed set throws rather than landing on nothing.
    EXPECT_THROW(cases.first(), DataError);
}

// The post error names the field by its display label, not its field name. A failed post leaves
// the set in Insert, so the key can be filled in and the post tried again.
TEST_F(Engine, PostChecksRequiredFieldsByLabel)
{
    cases.append();
    f("NAME").setValue(QStringLiteral("new"));
    try {
        cases.post();
        FAIL() << "post without the key";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), u("Field '鍵號' must have a value"));
    }
    EXPECT_EQ(cases.state(), DataSetState::Insert);
    f("CASEID").setValue(QStringLiteral("C9"));
    cases.post();
    EXPECT_EQ(cases.recordCount(), 4);
    // Writes outside edit state and to read-only fields are refused with the engine's texts.
    EXPECT_THROW(f("NAME").setValue(QStringLiteral("y")), DataError);
    cases.edit();
    // Making the field read-only in the middle of an edit makes the next write fail with the
    // engine's own message.
    f("NAME").setReadOnly(true);
    try {
        f("NAME").setValue(QStringLiteral("y"));
        FAIL();
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Data is read only."));
    }
    // cancel discards the edit, so the fixture data ends unchanged.
    cases.cancel();
}

// edit with no current row becomes an insert of one row, and cancel removes it again, leaving the
// set empty and at eof.
TEST(EngineStates, EditOnEmptySetInsertsAndCancelDropsIt)
{
    DataSet set;
    set.addField(QStringLiteral("K"), FieldType::String, 4);
    set.createDataSet();
    set.edit();
    EXPECT_EQ(set.state(), DataSetState::Insert);
    EXPECT_EQ(set.recordCount(), 1);
    set.cancel();
    EXPECT_EQ(set.recordCount(), 0);
    EXPECT_TRUE(set.isEmpty());
    EXPECT_TRUE(set.eof());
}

// locate compares in the field's own type: KIND is Bcd, so 0 and the string "2.0" match by value,
// while NAME must match whole unless loPartialKey is given. A failed locate returns false and
// leaves the cursor where the last success put it, which is why the table rows depend on their
// order.
TEST_F(Engine, LocateComparesByFieldType)
{
    struct Case {
        const char *field;
        QVariant value;
        bool found;
        const char *at;
    } table[] = {
        {"KIND", 0, true, "C3"},
        {"KIND", QStringLiteral("2.0"), true, "C2"},
        {"KIND", 7, false, "C2"}, // not found: the cursor stays
        {"NAME", u("甲案"), true, "C1"},
        {"NAME", u("甲"), false, "C1"},
        {"CASEID", QStringLiteral("C2"), true, "C2"},
    };
    for (const auto &c : table) {
        EXPECT_EQ(cases.locate(QString::fromLatin1(c.field), c.value), c.found) << c.field;
        EXPECT_EQ(f("CASEID").asString(), QString::fromLatin1(c.at)) << c.field;
    }
    // Names separated by semicolons take a list with one value per field, and both values must
    // match the same row.
    EXPECT_TRUE(cases.locate(QStringLiteral("KIND;NAME"), QVariantList{1, u("甲案")}));
    EXPECT_TRUE(cases.locate(QStringLiteral("CASEID"), QStringLiteral("c3"), loCaseInsensitive));
    EXPECT_EQ(f("CASEID").asString(), QStringLiteral("C3"));
    // With loPartialKey the text only has to begin the name, so one character is enough to find
    // C2.
    EXPECT_TRUE(cases.locate(QStringLiteral("NAME"), u("乙"), loPartialKey));
    EXPECT_EQ(f("CASEID").asString(), QStringLiteral("C2"));
}

// The loop relies on remove leaving the cursor on the following row, so it ends at eof once every
// row is gone. The change count includes the nested staff rows: two under C1 and one under C2.
TEST_F(Engine, DeleteLoopEmptiesTheSet)
{
    cases.first();
    while (!cases.eof())
        cases.remove();
    EXPECT_TRUE(cases.isEmpty());
    EXPECT_EQ(cases.changeCount(), 3 + 3); // three cases and their three staff rows
}

// On a new row the calculated field reads null until AREA is set. It then follows the unposted
// edit buffer, and direct writes to it are refused.
TEST_F(Engine, CalculatedFieldsFollowTheEditBuffer)
{
    cases.append();
    EXPECT_TRUE(f("AREA2").isNull());
    f("AREA").setValue(QStringLiteral("3"));
    EXPECT_EQ(f("AREA2").asString(), QStringLiteral("30"));
    EXPECT_THROW(f("AREA2").setValue(1), DataError);
    cases.cancel();
}

// A second provider serves pKind with two kinds. KINDNAME is bound as a lookup from this set's
// KIND to the kind set's KIND, returning its KINDNAME. Opening the main set opens the lookup set
// as well, and the lookup field becomes read-only.
TEST_F(Engine, LookupFieldsOpenTheirSetAndShowEmptyForUnknownKeys)
{
    FakeProvider kinds;
    OpenResult table;
    // The entries give name, type, size, precision and scale in the same order caseTable uses, so
    // KIND has precision 3.
    table.columns = {{QStringLiteral("KIND"), FieldType::Bcd, 0, 3, 0, {}, {}},
                     {QStringLiteral("KINDNAME"), FieldType::String, 20, 0, 0, {}, {}}};
    for (auto [k, n] : {std::pair{"1", "一般"}, std::pair{"2", "特殊"}}) {
        RowData d;
        d.values = {N(k), S(n)};
        table.rows.push_back(d);
    }
    kinds.tables[QStringLiteral("pKind")] = table;
    DataSet kindSet;
    kindSet.setProvider(&kinds);
    kindSet.setProviderName(QStringLiteral("pKind"));

    DataSet set;
    defineCaseSet(set, provider);
    Field *name = set.addField(QStringLiteral("KINDNAME"), FieldType::String, 20, FieldKind::Lookup);
    name->setLookup(&kindSet, QStringLiteral("KIND"), QStringLiteral("KIND"), QStringLiteral("KINDNAME"));
    set.open();
    EXPECT_TRUE(kindSet.active());
    EXPECT_TRUE(name->readOnly());
    EXPECT_EQ(name->asString(), u("一般"));
    set.next();
    EXPECT_EQ(name->asString(), u("特殊"));
    set.next();
    EXPECT_TRUE(name->isNull());          // KIND 0 is not in the kinds
    EXPECT_EQ(kindSet.currentIndex(), 0); // looking up never moves the lookup set
}

// disableControls nests: two disables need two enables before events flow again. Everything done
// in between is then reported as a single Reset, not as scroll or change events.
TEST_F(Engine, ControlsStayQuietUntilTheLastEnableThenResetOnce)
{
    std::vector<DataEvent::Kind> seen;
    // Records only the event kinds, in the order they arrive.
    cases.subscribe([&](const DataEvent &e) { seen.push_back(e.kind); });
    cases.disableControls();
    cases.disableControls();
    cases.next();
    cases.edit();
    f("NAME").setValue(QStringLiteral("x"));
    cases.post();
    cases.enableControls();
    EXPECT_TRUE(seen.empty());
    cases.enableControls();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], DataEvent::Reset);
    cases.enableControls(); // unbalanced enable is harmless
    EXPECT_EQ(seen.size(), 1u);
}

// canonical trims blanks, a plus sign, and leading and trailing zeros, turns -0.000 into 0, and
// returns no value for exponent notation. round takes 9.995 up at the half to 10.00, which comes
// back as 10 once the zeros are dropped. compare returns -1 or 1 by numeric value, not by text. In
// format, # is an optional digit and 0 a forced one, so -1234.5 gains grouping and a second
// decimal.
TEST(EngineDecimal, TextArithmetic)
{
    using namespace platform::data::decimal;
    EXPECT_EQ(*canonical(QStringLiteral(" +007.500 ")), QStringLiteral("7.5"));
    EXPECT_EQ(*canonical(QStringLiteral("-0.000")), QStringLiteral("0"));
    EXPECT_FALSE(canonical(QStringLiteral("1e5")).has_value());
    EXPECT_EQ(round(QStringLiteral("9.995"), 2), QStringLiteral("10"));
    EXPECT_EQ(round(QStringLiteral("-0.004"), 2), QStringLiteral("0"));
    EXPECT_EQ(compare(QStringLiteral("-1"), QStringLiteral("0.5")), -1);
    EXPECT_EQ(compare(QStringLiteral("10"), QStringLiteral("9.99")), 1);
    EXPECT_EQ(format(QStringLiteral("-1234.5"), QStringLiteral("##,###,##0.00")), QStringLiteral("-1,234.50"));
}

TEST(EngineFields, LargeAndSmallRowsKeepEveryValue)
{
    // Rows of a few bytes and rows with a 15 MiB attachment are stored differently.
    for (const qsizetype size : {qsizetype(1), qsizetype(40000), qsizetype(15 * 1024 * 1024)}) {
        DataSet set;
        set.addField(QStringLiteral("BLOBFILE"), FieldType::Blob);
        set.addField(QStringLiteral("EXT"), FieldType::String, 3);
        set.addField(QStringLiteral("EMPTY"), FieldType::String, 3);
        set.addField(QStringLiteral("XSIZE"), FieldType::Bcd)->setPrecision(32).setScale(8);
        set.createDataSet();
        set.append();
        // i*7 cut to char gives a repeating pattern that starts with a zero byte, so a copy that
        // stopped at a zero or shifted bytes would fail the comparison.
        QByteArray bytes(size, '\0');
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(i * 7);
        set.fieldByName(QStringLiteral("BLOBFILE")).setValue(bytes);
        set.fieldByName(QStringLiteral("EXT")).setValue(QStringLiteral("pdf"));
        set.fieldByName(QStringLiteral("XSIZE")).setValue(qint64(size));
        set.post();
        EXPECT_EQ(set.fieldByName(QStringLiteral("BLOBFILE")).asBytes(), bytes) << size;
        EXPECT_EQ(set.fieldByName(QStringLiteral("EXT")).asString(), QStringLiteral("pdf")) << size;
        EXPECT_TRUE(set.fieldByName(QStringLiteral("EMPTY")).isNull()) << size;
        // asInteger on a scale-8 Bcd gives back the whole byte count, including 15728640 for the
        // largest row.
        EXPECT_EQ(set.fieldByName(QStringLiteral("XSIZE")).asInteger(), size) << size;
    }
}
