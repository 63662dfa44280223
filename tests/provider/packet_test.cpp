// Malformed packets on either side: every cut of a good packet, and packets of the wrong
// shape, give a clear error and change nothing.
#include "fixture.h"
#include "platform/remote/providerclient.h"
#include "platform/wire/cbor.h"

using namespace platform::data;

TEST_F(ProviderTest, EveryCutOfAnAnswerIsADecodeErrorNeverACrash)
{
    auto a = login("A1");
    platform::remote::ProviderClient client(a->message, a->channel, QStringLiteral("ITestRM"));
    const auto rows = module.open(
        "A1", "pCase",
        platform::remote::encodeOpenParams({{QStringLiteral("CASEID"), ParamType::String, QStringLiteral("C1")}}));
    ASSERT_EQ(platform::remote::decodeOpenResult(rows).rows.size(), 1u);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(platform::remote::decodeOpenResult(std::span(rows.data(), n)), platform::wire::DecodeError);
    }

    // A refused update answers with the row's current values: cut that too.
    DeltaRow d{1,
               DeltaOp::Update,
               QByteArray("1"),
               {{QStringLiteral("CASEID"), QStringLiteral("C1")}},
               {{QStringLiteral("FLOORS"), qint64(42)}},
               {{QStringLiteral("FLOORS"), qint64(5)}},
               {}};
    const auto answer = module.apply("A1", "pCaseList", 0, platform::remote::encodeDelta({d}));
    const ApplyResult decoded = platform::remote::decodeApplyResult(answer);
    ASSERT_EQ(decoded.errors.size(), 1u);
    EXPECT_TRUE(decoded.errors[0].hasCurrent);
    for (std::size_t n = 0; n < answer.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(platform::remote::decodeApplyResult(std::span(answer.data(), n)), platform::wire::DecodeError);
    }
}

TEST_F(ProviderTest, MalformedChangeLogsAreRefusedAndWriteNothing)
{
    DeltaRow insert{
        1,  DeltaOp::Insert,
        {}, {},
        {}, {{QStringLiteral("CASEID"), QStringLiteral("N1")}, {QStringLiteral("STATUS"), QStringLiteral("編輯中")}},
        {}};
    const auto good = platform::remote::encodeDelta({insert});
    const std::string before = dumpAll();
    for (std::size_t n = 0; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(module.apply("A1", "pCaseList", 0, std::span(good.data(), n)), fireserver::ServiceFault);
    }
    const std::vector<std::vector<std::uint8_t>> shapes = {
        {0xa0},                                                 // a map, not an array
        {0x81, 0x01},                                           // a row that is not a map
        {0x81, 0xa1, 0x62, 'o', 'p', 0x63, 'z', 'a', 'p'},      // an unknown change
        {0x9b, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, // a count past the end
        {0x81, 0xa1, 0x66, 'n', 'e', 's', 't', 'e', 'd', 0x81, 0x82, 0x61, 'q', 0x81, 0xa0, 0x00}, // trailing
    };
    for (const auto &bytes : shapes)
        EXPECT_THROW(module.apply("A1", "pCaseList", 0, bytes), fireserver::ServiceFault);
    EXPECT_EQ(dumpAll(), before);
    EXPECT_EQ(platform::remote::decodeApplyResult(module.apply("A1", "pCaseList", 0, good)).errorCount, 0);
}

namespace {

// Hands over a prepared answer, as the provider client hands over the one it decoded.
class PreparedProvider : public platform::data::Provider
{
public:
    explicit PreparedProvider(OpenResult answer) : m_answer(std::move(answer)) {}
    OpenResult open(const OpenRequest &) override { return m_answer; }
    ApplyResult apply(const ApplyRequest &) override { return {}; }

private:
    OpenResult m_answer;
};

// Every field of every row, nested rows included, as the data set shows it.
QStringList contents(DataSet &set, DataSet &kids)
{
    QStringList out;
    for (set.first(); !set.eof(); set.next()) {
        QString line;
        for (Field *f : set.fields())
            line += f->isNull() ? QStringLiteral("<null>|") : f->value().toString() + QLatin1Char('|');
        for (kids.first(); !kids.eof(); kids.next()) {
            line += QLatin1Char('[');
            for (Field *f : kids.fields())
                line += f->isNull() ? QStringLiteral("<null>|") : f->value().toString() + QLatin1Char('|');
            line += QLatin1Char(']');
        }
        out << line;
    }
    return out;
}

} // namespace

// The provider client packs rows as it reads them; the table engine must then hold what it
// holds when it packs the same rows from their values: empty texts and blobs as null,
// decimals made canonical, invalid UTF-8 and a leading byte-order mark as QString::fromUtf8
// reads them, repeated values, and values unique to their row.
TEST(PackedRows, HoldWhatTheValuesHold)
{
    using platform::wire::cbor::Writer;
    Writer w;
    w.map(2);
    w.text("columns");
    w.array(10);
    const auto column = [&](const char *name, const char *type) {
        w.map(5);
        w.text("name");
        w.text(name);
        w.text("type");
        w.text(type);
        w.text("size");
        w.integer(0);
        w.text("precision");
        w.integer(10);
        w.text("scale");
        w.integer(2);
    };
    for (const auto &[name, type] : std::initializer_list<std::pair<const char *, const char *>>{{"CASEID", "string"},
                                                                                                 {"NAME", "widestring"},
                                                                                                 {"MEMO", "memo"},
                                                                                                 {"AREA", "bcd"},
                                                                                                 {"FLOORS", "integer"},
                                                                                                 {"RATE", "float"},
                                                                                                 {"FLAG", "boolean"},
                                                                                                 {"ADATE", "timestamp"},
                                                                                                 {"PIC", "blob"}})
        column(name, type);
    w.map(4);
    w.text("name");
    w.text("qKids");
    w.text("type");
    w.text("dataset");
    w.text("columns");
    w.array(3);
    column("KID", "string");
    column("AMOUNT", "bcd");
    column("NOTE", "memo");
    w.text("link");
    w.array(1);
    w.array(2);
    w.text("CASEID");
    w.text("KID");

    // Form pages' texts of more than a kilobyte each: a memo's long text is copied only once,
    // into its packed row, from where it lies in the answer.
    std::string page;
    for (int n = 1; page.size() < 1500; ++n)
        page += std::to_string(n) + (n % 3 ? "=○\r\n" : "=設備" + std::to_string(n) + "\r\n");
    const std::string pages[] = {page, "\xef\xbb\xbf" + page, page + "cut short 王\xe7\x8e", page};
    const std::vector<std::string> names = {"王小明",
                                            "",
                                            "a\xff"
                                            "b",
                                            "\xef\xbb\xbf"
                                            "BOM",
                                            "王小明",
                                            "王小明",
                                            // a form page's lines, long and mixed; then every width
                                            // of character and every way to be malformed
                                            "1=○\r\n2=設備2002\r\n3=○\r\n10=ASCII only, eight at a time\r\n",
                                            "é ß ○ 😀 𠀀 end",
                                            "\xc0\xaf overlong",
                                            "\xe0\x80\xaf overlong in three",
                                            "\xed\xa0\x80 surrogate",
                                            "\xf4\x90\x80\x80 beyond U+10FFFF",
                                            "cut short 王\xe7\x8e",
                                            "\x80 stray continuation",
                                            "noncharacters \xef\xbf\xbf \xef\xb7\x90",
                                            "12345678\xe7\x8e\x8b after eight",
                                            "\xef\xbb\xbf"
                                            "BOM before a long text of more than thirty-two bytes"};
    const std::vector<std::string> areas = {"12.50", "0.5", "-0", "007", "abc", "3", "3", "3"};
    constexpr int kRows = 80; // enough for a unique column to stop being compared
    w.text("rows");
    w.array(kRows);
    for (int i = 0; i < kRows; ++i) {
        w.array(11);
        w.bytes(std::to_string(i));
        w.text("{0000" + std::to_string(1000 + i) + "-0000-4000-8000-000000000000}");
        w.text(names[std::size_t(i) % names.size()]);
        if (i % 3) // a memo is kept as it came and read when asked for: every odd text too
            w.text(i % 2 == 0 ? "" : i % 7 < 4 ? pages[std::size_t(i % 7)] : names[std::size_t(i / 2) % names.size()]);
        else
            w.null();
        if (i % 9 == 8)
            w.integer(42 + i);
        else
            w.text(areas[std::size_t(i) % areas.size()]);
        if (i % 5 == 0)
            w.null();
        else
            w.integer(i - 3);
        if (i % 2)
            w.real(1.5 * i);
        else
            w.integer(i);
        w.boolean(i % 4 == 0);
        w.text(i < 40 ? "2024-03-01 10:20:30.000" : "2024-03-0" + std::to_string(1 + i % 9) + " 00:00:00.125");
        w.bytes(std::string_view(i % 2 ? "\x00\x01" : "", i % 2 ? 2 : 0));
        w.array(std::size_t(i % 3));
        for (int k = 0; k < i % 3; ++k) {
            w.array(4);
            w.bytes(std::to_string(100 * i + k));
            w.text("K" + std::to_string(k));
            w.text(areas[std::size_t(k + i) % areas.size()]);
            w.text(k ? pages[std::size_t(i) % std::size(pages)] : names[std::size_t(i) % names.size()]);
        }
    }
    const auto packet = w.take();

    QStringList shown[2];
    const platform::remote::RowForm forms[] = {platform::remote::RowForm::Values, platform::remote::RowForm::Packed};
    for (int f = 0; f < 2; ++f) {
        const OpenResult result = platform::remote::decodeOpenResult(packet, forms[f]);
        ASSERT_EQ(result.rows.size(), std::size_t(kRows));
        EXPECT_EQ(result.rows[0].packed.isEmpty(), forms[f] == platform::remote::RowForm::Values);
        PreparedProvider provider(result);
        DataSet set;
        set.setProvider(&provider);
        set.setProviderName(QStringLiteral("p"));
        set.open();
        DataSet kids;
        kids.bindToDataSetField(&set.fieldByName(QStringLiteral("qKids")));
        kids.open();
        shown[f] = contents(set, kids);
    }
    ASSERT_EQ(shown[0].size(), kRows);
    ASSERT_EQ(shown[1].size(), kRows);
    for (int i = 0; i < kRows; ++i)
        EXPECT_EQ(shown[1][i].toStdString(), shown[0][i].toStdString()) << "row " << i;
    EXPECT_TRUE(shown[0][0].contains(QStringLiteral("12.5|"))) << shown[0][0].toStdString();
    EXPECT_TRUE(shown[0][2].contains(QStringLiteral("a\uFFFDb"))) << shown[0][2].toStdString();
}

namespace {

std::string described(const std::vector<ColumnDef> &columns)
{
    std::string out;
    for (const ColumnDef &c : columns) {
        out += c.name.toStdString() + ":" + std::to_string(int(c.type)) + ":" + std::to_string(c.size) + ":"
            + std::to_string(c.precision) + ":" + std::to_string(c.scale) + "[" + described(c.columns);
        for (const auto &[master, nested] : c.link)
            out += master.toStdString() + "=" + nested.toStdString() + ";";
        out += "] ";
    }
    return out;
}

} // namespace

// The provider client keeps the columns it last read for a provider: a description that comes
// again is taken as known, any other is read anew, and a cut answer still fails whole.
TEST_F(ProviderTest, KnownColumnsServeOnlyTheirOwnDescription)
{
    using platform::remote::decodeOpenResult;
    using platform::remote::RowForm;
    const auto one = module.open(
        "A1", "pCase",
        platform::remote::encodeOpenParams({{QStringLiteral("CASEID"), ParamType::String, QStringLiteral("C1")}}));
    const auto other =
        module.open("A1", "pCaseList",
                    platform::remote::encodeOpenParams({{{}, ParamType::String, QStringLiteral("M.FLOORS >= 0")}}));
    const std::string oneColumns = described(decodeOpenResult(one).columns);
    const std::string otherColumns = described(decodeOpenResult(other).columns);
    ASSERT_NE(oneColumns, otherColumns);

    platform::remote::ProviderClient::KnownColumns known;
    const std::pair<const std::vector<std::uint8_t> *, const std::string *> answers[] = {
        {&one, &oneColumns}, {&one, &oneColumns}, {&other, &otherColumns}, {&one, &oneColumns}};
    for (const auto &[answer, columns] : answers) {
        const OpenResult result = decodeOpenResult(*answer, RowForm::Packed, &known);
        EXPECT_EQ(described(result.columns), *columns);
        EXPECT_EQ(described(known.columns), *columns);
        EXPECT_FALSE(result.rows.empty());
    }
    for (std::size_t n = 0; n < one.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(decodeOpenResult(std::span(one.data(), n), RowForm::Packed, &known), platform::wire::DecodeError);
    }
    EXPECT_EQ(described(decodeOpenResult(one, RowForm::Packed, &known).columns), oneColumns);
}
