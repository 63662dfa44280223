// Loading, walking and displaying a 100 000-row case list in the table engine, beside a
// plain vector of QVariant rows filled from the same answer in the same run.
// Targets: load and walk within 3x of the plain rows; memory at most 2x the raw row data.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QDateTime>
#include <optional>

#include "platform/clock.h"
#include "platform/data/dataset.h"
#include "ratio.h"

using namespace platform::data;

namespace {

constexpr int Rows = 100000;

// One column of the case list: its name, its field type, its size for strings, and precision and
// scale for decimals. The format string is handed to the field as its display format and is empty
// for none.
struct Column {
    const char *name;
    FieldType type;
    int size, precision, scale;
    const char *format;
};

const Column Columns[] = {
    {"CASEID", FieldType::String, 38, 0, 0, ""},
    {"STATUS", FieldType::String, 6, 0, 0, ""},
    {"KIND", FieldType::Bcd, 0, 3, 0, ""},
    {"ADATE", FieldType::TimeStamp, 0, 0, 0, "yyyy/mm/dd hh:nn"},
    {"NAME", FieldType::String, 60, 0, 0, ""},
    {"A02", FieldType::String, 6, 0, 0, ""},
    {"ADDR", FieldType::String, 60, 0, 0, ""},
    {"MAN", FieldType::String, 8, 0, 0, ""},
    {"RDATE", FieldType::TimeStamp, 0, 0, 0, "yyyy/mm/dd hh:nn"},
    {"MEMO", FieldType::Memo, 0, 0, 0, ""},
    {"USERID", FieldType::String, 12, 0, 0, ""},
    {"RESULT", FieldType::Memo, 0, 0, 0, ""},
    {"AREA", FieldType::Bcd, 0, 10, 3, ""},
    {"XSIZE", FieldType::Bcd, 0, 32, 8, "##,###,##0"},
    {"TEL", FieldType::String, 20, 0, 0, ""},
    {"FLAG", FieldType::Bcd, 0, 1, 0, ""},
    {"SEQ", FieldType::Bcd, 0, 10, 0, ""},
    {"CDATE", FieldType::TimeStamp, 0, 0, 0, ""},
    {"NOTE", FieldType::String, 40, 0, 0, ""},
    {"VER", FieldType::Bcd, 0, 3, 2, "0.00"},
};

// Builds the answer of Rows rows over Columns, with each row's values in column order and the row
// number i varying them. For example, row 0 has STATUS 已受理 (i % 3 is 0) and a null CDATE (i % 4 is
// 0), and RESULT is null on every row.
OpenResult makeAnswer()
{
    OpenResult r;
    for (const Column &c : Columns)
        r.columns.push_back({QString::fromLatin1(c.name), c.type, c.size, c.precision, c.scale, {}, {}});
    const QDateTime base(QDate(2024, 3, 5), QTime(9, 30, 0, 125));
    r.rows.reserve(Rows);
    for (int i = 0; i < Rows; ++i) {
        RowData d;
        // The token is the row number as text, so it differs on every row.
        d.token = QByteArray::number(i);
        d.values = {
            QStringLiteral("{5A2E7C91-3D4B-4F60-8B1A-%1}").arg(i, 12, 10, QLatin1Char('0')),
            QString::fromUtf8(i % 3 ? "已收件" : "已受理"),
            Decimal{QString::number(i % 200)},
            base.addSecs(i * 60),
            QString::fromUtf8("臺北市消防安全設備場所") + QString::number(i),
            QString::fromUtf8("信義區"),
            QString::fromUtf8("臺北市信義區市府路一號") + QString::number(i % 500) + QString::fromUtf8("樓"),
            QString::fromUtf8("王小明"),
            base.addSecs(i * 90),
            QString::fromUtf8("案件說明文字，含中文與 ASCII text ") + QString::number(i),
            QStringLiteral("A12345%1").arg(i % 1000),
            std::monostate{},
            Decimal{QStringLiteral("%1.5").arg(i % 9999)},
            Decimal{QString::number(qint64(i) * 1024)},
            QStringLiteral("02-2720-%1").arg(i % 10000, 4, 10, QLatin1Char('0')),
            Decimal{QString::number(i % 2)},
            Decimal{QString::number(i)},
            i % 4 ? WireValue{base.addDays(i % 365)} : WireValue{std::monostate{}},
            QStringLiteral("note %1").arg(i),
            Decimal{QStringLiteral("1.25")},
        };
        r.rows.push_back(std::move(d));
    }
    return r;
}

// Built on the first call and shared by every benchmark; calling it before a timed loop keeps its
// construction out of the measured time.
const OpenResult &answer()
{
    static const OpenResult r = makeAnswer();
    return r;
}

// Hands over a prepared answer, as a provider client hands over the one it just decoded.
class StaticProvider : public Provider
{
public:
    // When set, the next open moves it out and clears it, so the timed open pays for no copy; when
    // unset, open returns a copy of the shared answer.
    std::optional<OpenResult> prepared;
    OpenResult open(const OpenRequest &) override
    {
        if (prepared) {
            OpenResult r = std::move(*prepared);
            prepared.reset();
            return r;
        }
        return answer();
    }
    ApplyResult apply(const ApplyRequest &) override { return {}; }
};

// What the rows are worth as data: text in UTF-16, decimals as their digits, 8 bytes for a
// time stamp.
double rawBytesPerRow()
{
    // CASEID is 38 characters and counts 76 bytes, the decimal "1.25" counts 4, a time stamp 8 and
    // a null 0; the sum over all rows is divided by Rows.
    double total = 0;
    for (const RowData &row : answer().rows) {
        for (const WireValue &v : row.values) {
            if (auto s = std::get_if<QString>(&v))
                total += 2.0 * double(s->size());
            else if (auto d = std::get_if<Decimal>(&v))
                total += double(d->text.size());
            else if (!std::holds_alternative<std::monostate>(v))
                total += 8;
        }
    }
    return total / Rows;
}

// Converts a wire value as the plain baseline stores it: a null becomes an invalid QVariant, a
// decimal its text, and any other value is wrapped as it is.
QVariant toVariant(const WireValue &v)
{
    return std::visit(
        [](const auto &x) -> QVariant {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, Decimal>)
                return x.text;
            else
                return QVariant(x);
        },
        v);
}

// The bytes held in chunks allocated by glibc's malloc; the difference across a load is the memory
// that the load kept.
std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Gives the set its provider and provider name, then adds one field per column with its size,
// precision, scale and display format; every benchmark calls it before open.
void defineFields(DataSet &set, StaticProvider &provider)
{
    set.setProvider(&provider);
    set.setProviderName(QStringLiteral("pCaseList"));
    for (const Column &c : Columns) {
        Field *f = set.addField(QString::fromLatin1(c.name), c.type, c.size);
        f->setPrecision(c.precision).setScale(c.scale).setDisplayFormat(QString::fromLatin1(c.format));
    }
}

// Times only set.open(). Building the set, defining the fields, copying the answer into prepared,
// reading the heap and closing all fall outside the measured time.
void EngineLoad(benchmark::State &state)
{
    answer();
    StaticProvider provider;
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DataSet set;
        defineFields(set, provider);
        // Read after the fields exist but before the answer is copied in, so the difference after
        // open counts what the rows cost, not the fields.
        const std::size_t before = heapInUse();
        provider.prepared = answer();
        state.ResumeTiming();
        set.open();
        // A short count marks the benchmark failed and leaves the loop, so the run reports the
        // error rather than a time.
        if (set.recordCount() != Rows) {
            state.SkipWithError("the table lost rows");
            break;
        }
        state.PauseTiming();
        // The answer itself is gone once open returns; what stays is the table. (The heap's
        // count walks the allocator's bins: outside the time.)
        bytes = double(heapInUse() - before) / Rows;
        set.close();
        state.ResumeTiming();
    }
    // The counters keep the last iteration's figure. memory_ratio divides it by the raw size: for
    // example, 300 bytes kept per row over 150 raw gives 2.0, exactly the memory/raw target.
    state.counters["bytes_per_row"] = bytes;
    state.counters["raw_bytes_per_row"] = rawBytesPerRow();
    state.counters["memory_ratio"] = bytes / rawBytesPerRow();
}

// The baseline converts the same answer into vectors of QVariant, timed from the first allocation
// to the last push, and reads the heap outside the time as EngineLoad does.
void PlainLoad(benchmark::State &state)
{
    answer();
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::size_t before = heapInUse();
        state.ResumeTiming();
        std::vector<std::vector<QVariant>> rows;
        rows.reserve(Rows);
        for (const RowData &d : answer().rows) {
            std::vector<QVariant> row;
            row.reserve(d.values.size());
            for (const WireValue &v : d.values)
                row.push_back(toVariant(v));
            rows.push_back(std::move(row));
        }
        // Keeps the compiler from dropping the rows as unused.
        benchmark::DoNotOptimize(rows.data());
        state.PauseTiming();
        bytes = double(heapInUse() - before) / Rows;
        rows.clear();
        state.ResumeTiming();
    }
    state.counters["bytes_per_row"] = bytes;
    state.counters["raw_bytes_per_row"] = rawBytesPerRow();
}

// Opens the set once, outside the loop, from the shared answer, since prepared is empty. Each
// iteration then walks every record and sums the display-text length of every field.
void EngineWalk(benchmark::State &state)
{
    StaticProvider provider;
    DataSet set;
    defineFields(set, provider);
    set.open();
    // Taken once before the loop, so the timed walk spends its time moving between records and
    // formatting values.
    const std::vector<Field *> fields = set.fields();
    for (auto _ : state) {
        qsizetype chars = 0;
        for (set.first(); !set.eof(); set.next()) {
            for (const Field *f : fields)
                chars += f->displayText().size();
        }
        benchmark::DoNotOptimize(chars);
    }
}

// Builds the QVariant rows outside the loop, then times converting every value to text, the
// counterpart of EngineWalk's display text.
void PlainWalk(benchmark::State &state)
{
    std::vector<std::vector<QVariant>> rows;
    for (const RowData &d : answer().rows) {
        std::vector<QVariant> row;
        for (const WireValue &v : d.values)
            row.push_back(toVariant(v));
        rows.push_back(std::move(row));
    }
    for (auto _ : state) {
        qsizetype chars = 0;
        for (const auto &row : rows) {
            for (const QVariant &v : row)
                chars += v.toString().size();
        }
        benchmark::DoNotOptimize(chars);
    }
}

} // namespace

// Fixed iteration counts keep every run's work the same; with runWithRatios' default of 3
// repetitions, each benchmark runs 15 iterations.
BENCHMARK(PlainLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EngineLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PlainWalk)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EngineWalk)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    // As the client does at its start: the time zone is read once, not at every date shown.
    platform::clock::readZoneOnce();
    // The two time ratios divide engine time by plain time, so EngineLoad at 90 ms over PlainLoad
    // at 40 ms gives 2.25, which meets the limit of 3. memory/raw reads EngineLoad's memory_ratio
    // counter as it stands.
    return bench::runWithRatios(
        argc, argv,
        {
            bench::Ratio::time("load/plain", "EngineLoad", "PlainLoad", bench::AtMost, 3.0),
            bench::Ratio::time("walk/plain", "EngineWalk", "PlainWalk", bench::AtMost, 3.0),
            bench::Ratio::counterOf("memory/raw", "EngineLoad", "memory_ratio", bench::AtMost, 2.0),
        });
}
