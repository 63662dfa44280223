/*
 * Turns the table engine's open and apply requests into calls on the remote data module and reads
 * their CBOR answers. open encodes the provider's parameters and invokes the open operation
 * through the message and channel. It then finds the result packet among the answer's binaries and
 * decodes it into packed rows, reusing the column description kept per provider when its bytes
 * repeat. apply encodes the change log the same way and decodes the committed flag, errors and new
 * tokens. Texts that repeat down a column are matched against the last one seen and reuse its
 * converted value. A packet that cannot be decoded is handed to failTransport.
 */
#include "platform/remote/providerclient.h"

#include <charconv>
#include <cstring>

#include "platform/data/packedrow.h"
#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"
#include "platform/packet/packet.h"
#include "platform/wire/cbor.h"

namespace platform::remote {

using namespace platform::data;
using wire::cbor::Reader;
using wire::cbor::Writer;

namespace {

// A name's position in packet::kColumnTypes is its FieldType value, so that table and the enum
// must list the types in the same order. A name not listed fails the read.
FieldType typeFromName(Reader &r, std::string_view name)
{
    for (int i = 0; i < int(std::size(packet::kColumnTypes)); ++i) {
        if (packet::kColumnTypes[i] == name)
            return FieldType(i);
    }
    r.fail("unknown column type \"" + std::string(name) + "\"");
}

// Returns the decimal value of n ASCII digits, or -1 if any byte is not a digit. With n at most 4,
// the result cannot overflow.
int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// "yyyy-MM-dd HH:mm:ss.zzz" (or without ".zzz"), read by hand: the open answer of a long
// list carries one or more per row, and QDateTime::fromString costs microseconds each.
QDateTime parseStamp(Reader &r, std::string_view s)
{
    // Only these two lengths are accepted. The separators are expected at offsets 4 and 7
    // (dashes), 10 (space), 13 and 16 (colons), and, with milliseconds, 19 (dot), followed by
    // three digits at 20.
    if (s.size() == packet::kTimeStampLength || s.size() == 19) {
        const char *p = s.data();
        const int y = digits(p, 4), mo = digits(p + 5, 2), d = digits(p + 8, 2), h = digits(p + 11, 2),
                  mi = digits(p + 14, 2), se = digits(p + 17, 2);
        const int ms = s.size() == 19 ? 0 : digits(p + 20, 3);
        if (p[4] == '-' && p[7] == '-' && p[10] == ' ' && p[13] == ':' && p[16] == ':'
            && (s.size() == 19 || p[19] == '.') && y >= 0 && mo >= 0 && d >= 0 && h >= 0 && mi >= 0 && se >= 0
            && ms >= 0) {
            // Digits alone do not make a date: QDate and QTime reject a month 13 or a minute 60,
            // and the read then fails below.
            const QDate date(y, mo, d);
            const QTime time(h, mi, se, ms);
            // Kept in UTC terms: the table engine reads only the date and the time of day,
            // which are the server's civil time either way, and a local-time value would
            // consult the time-zone database for every row of a long list.
            if (date.isValid() && time.isValid())
                return QDateTime(date, time, Qt::UTC);
        }
    }
    // Any wrong length, separator, digit or out-of-range field ends here.
    r.fail("a time stamp is not \"yyyy-MM-dd HH:mm:ss.zzz\": " + std::string(s));
}

QByteArray stampText(const QDateTime &dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
}

QString utf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A value of a known column type, read into `v` (which holds null before): in place, as a
// long list reads a hundred thousand of them.
void readInto(Reader &r, FieldType type, WireValue &v)
{
    if (r.null())
        return;
    switch (type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
        v.emplace<QString>(utf8(r.text()));
        return;
    case FieldType::Bcd: {
        // A decimal may come as its text or as a plain integer; both are kept as decimal text, so
        // 42 becomes "42".
        if (r.peek() == Reader::Kind::Text) {
            const std::string_view t = r.text();
            v.emplace<Decimal>(Decimal{QString::fromLatin1(t.data(), qsizetype(t.size()))});
        } else {
            v.emplace<Decimal>(Decimal{QString::number(r.integer())});
        }
        return;
    }
    case FieldType::Blob:
    case FieldType::Graphic: {
        const auto b = r.bytes();
        v.emplace<QByteArray>(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
        return;
    }
    case FieldType::Integer:
        v.emplace<qint64>(r.integer());
        return;
    case FieldType::Float:
        v.emplace<double>(r.real());
        return;
    case FieldType::Boolean:
        v.emplace<bool>(r.boolean());
        return;
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        v.emplace<QDateTime>(parseStamp(r, r.text()));
        return;
    // Nested rows are read by readRowInto, not here. A data-set value reaching this point is
    // consumed whole and left null.
    case FieldType::DataSet:
        r.skip();
        return;
    }
}

WireValue readValue(Reader &r, FieldType type)
{
    WireValue v;
    readInto(r, type, v);
    return v;
}

// Each alternative becomes the CBOR item that readInto expects for the matching type. A QDateTime
// that is not valid is written as null instead of as a stamp.
void writeValue(Writer &w, const WireValue &value)
{
    std::visit(
        [&w](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                w.null();
            } else if constexpr (std::is_same_v<T, QString>) {
                w.text(v.toUtf8().toStdString());
            } else if constexpr (std::is_same_v<T, Decimal>) {
                w.text(v.text.toLatin1().toStdString());
            } else if constexpr (std::is_same_v<T, qint64>) {
                w.integer(v);
            } else if constexpr (std::is_same_v<T, double>) {
                w.real(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                w.boolean(v);
            } else if constexpr (std::is_same_v<T, QDateTime>) {
                if (v.isValid())
                    w.text(stampText(v).toStdString());
                else
                    w.null();
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                w.bytes(std::string_view(v.constData(), std::size_t(v.size())));
            }
        },
        value);
}

// Reads one column description, a map whose keys may come in any order; unknown keys are skipped,
// and only the name is required. depth counts the data-set levels above this column and is checked
// against packet::kMaxNesting. That check also bounds how deep readRowInto and readPackedInto
// later recurse along the columns.
ColumnDef readColumn(Reader &r, int depth)
{
    if (depth > packet::kMaxNesting)
        r.fail("nested columns too deep");
    ColumnDef c;
    const std::size_t n = r.map();
    bool named = false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view key = r.text();
        if (key == "name") {
            c.name = utf8(r.text());
            named = true;
        } else if (key == "type") {
            c.type = typeFromName(r, r.text());
        } else if (key == "size") {
            c.size = int(r.integer());
        } else if (key == "precision") {
            c.precision = int(r.integer());
        } else if (key == "scale") {
            c.scale = int(r.integer());
        } else if (key == "columns") {
            const std::size_t m = r.array();
            for (std::size_t j = 0; j < m; ++j)
                c.columns.push_back(readColumn(r, depth + 1));
        } else if (key == "link") {
            const std::size_t m = r.array();
            for (std::size_t j = 0; j < m; ++j) {
                if (r.array() != 2)
                    r.fail("a link pair is not two names");
                // Each link entry is a [master, detail] pair. The master is read into a local
                // first because two text reads in one call's arguments would run in no set order.
                QString master = utf8(r.text());
                c.link.emplace_back(std::move(master), utf8(r.text()));
            }
        } else {
            r.skip();
        }
    }
    if (!named)
        r.fail("a column without a name");
    return c;
}

// The last text read per column, with the row that holds its value: lists repeat
// statuses, codes, names and dates row after row, and a repeated text then shares one
// QString instead of allocating its own.
struct ColumnCache {
    struct Last {
        std::string_view bytes;
        const WireValue *value = nullptr; // in a row already read, which does not move
    };
    std::vector<Last> last;
};

// These are the column types whose values arrive as text items, the only kind the caches compare.
bool isCacheable(FieldType type)
{
    return type == FieldType::String || type == FieldType::WideString || type == FieldType::Memo
        || type == FieldType::Bcd || type == FieldType::DateTime || type == FieldType::TimeStamp;
}

// Peeks at the text through a copy of the reader, so a match costs no conversion: the copy's
// position is adopted and the earlier row's value is copied. On a miss, the real reader converts
// the text, and the cache remembers its bytes and the freshly filled value. Null and integer items
// bypass the cache and leave it as it was.
void readCachedInto(Reader &r, FieldType type, ColumnCache::Last &last, WireValue &v)
{
    if (r.peek() != Reader::Kind::Text) {
        readInto(r, type, v);
        return;
    }
    Reader probe = r;
    const std::string_view bytes = probe.text();
    if (last.value && bytes == last.bytes) {
        r = probe;
        v = *last.value;
        return;
    }
    readInto(r, type, v);
    // The view points into the packet, and v points into a row of the already sized vector, so
    // both stay valid for later rows.
    last = {bytes, &v};
}

// A row is an array of its token followed by one value per column; three columns make four items.
// A data-set column holds null or an array of rows described by that column's own columns. Nested
// rows are read without the cache, whose entries belong to top-level columns by index.
void readRowInto(Reader &r, const std::vector<ColumnDef> &columns, RowData &row, ColumnCache *cache = nullptr)
{
    const std::size_t n = r.array();
    if (n != columns.size() + 1)
        r.fail("a row does not hold one value per column");
    const auto token = r.bytes();
    row.token = QByteArray(reinterpret_cast<const char *>(token.data()), qsizetype(token.size()));
    row.values.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnDef &c = columns[i];
        if (c.type != FieldType::DataSet) {
            if (cache && isCacheable(c.type))
                readCachedInto(r, c.type, cache->last[i], row.values[i]);
            else
                readInto(r, c.type, row.values[i]);
            continue;
        }
        if (r.null())
            continue;
        const std::size_t m = r.array();
        std::vector<RowData> nested(m);
        for (RowData &child : nested)
            readRowInto(r, c.columns, child);
        // The nested rows are filed under the column's index; a null data-set column adds no
        // entry.
        row.nested.emplace_back(int(i), std::move(nested));
    }
}

// A row read straight into the table engine's stored form. One builder per level of
// nesting, as a nested row is packed while its master's row is half done; and per column
// of the top level the last text read with its stored value, as lists repeat their
// statuses, codes, names and dates row after row.
struct Packing {
    struct Last {
        std::string_view text; // in the packet
        std::string stored;
        bool null = false;
        bool set = false;
        int misses = 0; // in a row: a column of unique values (keys, names) stops comparing
    };
    // After 32 misses in a row, a column stops comparing for the rest of the packet. The cached
    // branch is no longer taken, so its count never resets.
    static constexpr int kGiveUp = 32;
    // Held by pointer because a level's builder stays in use by reference while a nested row asks
    // for the next level, which may grow the vector.
    std::vector<std::unique_ptr<PackedRowBuilder>> builders;
    std::vector<Last> last; // per top-level column

    PackedRowBuilder &builder(std::size_t depth)
    {
        while (builders.size() <= depth)
            builders.push_back(std::make_unique<PackedRowBuilder>());
        return *builders[depth];
    }
};

// Whether a text of the packet is the one read last in its column. Most are a few bytes long
// and compared in place, without a call.
bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    if (a.size() > 16)
        return std::memcmp(a.data(), b.data(), a.size()) == 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Works like readRowInto but feeds each value into the PackedRowBuilder of its nesting level.
// begin is called with the column count, and finish closes the row with its token. Nulls are
// handled first for every column, including a data-set column, which then gets no nested entry.
void readPackedInto(Reader &r, const std::vector<ColumnDef> &columns, RowData &row, Packing &packing,
                    std::size_t depth = 0)
{
    const std::size_t n = r.array();
    if (n != columns.size() + 1)
        r.fail("a row does not hold one value per column");
    // The token travels in the packed row (PackedRowBuilder::finish).
    const auto token = r.bytes();
    PackedRowBuilder &b = packing.builder(depth);
    b.begin(int(columns.size()));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnDef &c = columns[i];
        if (r.null()) {
            b.addNull();
            continue;
        }
        // Only top-level columns use the cache, as packing.last is indexed by top-level column.
        // Without this check, a nested row's column i would collide with the master's column i.
        if (depth == 0 && isCacheable(c.type) && packing.last[i].misses < Packing::kGiveUp
            && r.peek() == Reader::Kind::Text) {
            Packing::Last &last = packing.last[i];
            const std::string_view text = r.text();
            // A hit adds the stored form saved from the earlier row, skipping decimal, stamp and
            // text conversion, and resets the miss count.
            if (last.set && sameText(text, last.text)) {
                b.addStored(last.stored, last.null);
                last.misses = 0;
                continue;
            }
            ++last.misses;
            if (c.type == FieldType::Bcd)
                b.addDecimal(text);
            else if (c.type == FieldType::DateTime || c.type == FieldType::TimeStamp)
                b.addStamp(parseStamp(r, text));
            else if (c.type == FieldType::Memo)
                b.addMemo(text);
            else
                b.addText(text);
            // The stored form of the value just added is saved with its null flag for the next
            // row's comparison. The text view points into the packet, which outlives the read.
            last.stored = b.lastValue(last.null);
            last.text = text;
            last.set = true;
            continue;
        }
        switch (c.type) {
        case FieldType::String:
        case FieldType::WideString:
            b.addText(r.text());
            break;
        case FieldType::Memo:
            b.addMemo(r.text());
            break;
        case FieldType::Bcd:
            if (r.peek() == Reader::Kind::Text) {
                b.addDecimal(r.text());
            } else {
                // 24 characters hold any int64; the longest, INT64_MIN, takes 20 with its sign.
                char digits[24];
                const auto end = std::to_chars(std::begin(digits), std::end(digits), r.integer()).ptr;
                b.addDecimal(std::string_view(digits, std::size_t(end - digits)));
            }
            break;
        case FieldType::Blob:
        case FieldType::Graphic: {
            const auto bytes = r.bytes();
            b.addBytes(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
            break;
        }
        case FieldType::Integer:
            b.addInteger(r.integer());
            break;
        case FieldType::Float:
            b.addDouble(r.real());
            break;
        case FieldType::Boolean:
            b.addBoolean(r.boolean());
            break;
        case FieldType::DateTime:
        case FieldType::TimeStamp:
            b.addStamp(parseStamp(r, r.text()));
            break;
        case FieldType::DataSet: {
            // The packed row keeps a null in the data-set column's place. The nested rows go to
            // row.nested under the column index, packed by the next level's builder.
            b.addNull();
            const std::size_t m = r.array();
            std::vector<RowData> nested(m);
            for (RowData &child : nested)
                readPackedInto(r, c.columns, child, packing, depth + 1);
            row.nested.emplace_back(int(i), std::move(nested));
            break;
        }
        }
    }
    row.packed = b.finish(std::string_view(reinterpret_cast<const char *>(token.data()), token.size()));
}

// Names and values go as an array of [name, value] pairs, in the order the container yields them.
void writeNamed(Writer &w, const NamedValues &values)
{
    w.array(values.size());
    for (const auto &[name, value] : values) {
        w.array(2);
        w.text(name.toUtf8().toStdString());
        writeValue(w, value);
    }
}

// Each change becomes a map of seven keys. The operation is sent as its name from
// packet::kDeltaOps, indexed by the enum value. Nested changes go as [name, changes] pairs written
// by this same function, one recursion per level.
void writeDelta(Writer &w, const std::vector<DeltaRow> &rows)
{
    w.array(rows.size());
    for (const DeltaRow &d : rows) {
        w.map(7);
        w.text("id");
        w.integer(d.id);
        w.text("op");
        w.text(packet::kDeltaOps[int(d.op)]);
        w.text("token");
        w.bytes(std::string_view(d.token.constData(), std::size_t(d.token.size())));
        w.text("key");
        writeNamed(w, d.key);
        w.text("old");
        writeNamed(w, d.old);
        w.text("values");
        writeNamed(w, d.values);
        w.text("nested");
        w.array(d.nested.size());
        for (const auto &[name, nested] : d.nested) {
            w.array(2);
            w.text(name.toUtf8().toStdString());
            writeDelta(w, nested);
        }
    }
}

// The data packet of an answer, read where it lies in the channel's answer (`binaries` as
// BinMessage::invoke leaves them): a packet of rows is never copied before it is read.
std::span<const std::uint8_t> resultBytes(const wire::Params &out,
                                          const std::vector<std::span<const std::uint8_t>> &binaries)
{
    // out and binaries are read as parallel, so the binary of parameter i is binaries[i]. A result
    // that is not binary, or has no entry there, is treated the same as a missing one.
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i].name == packet::kResult) {
            if (out[i].value.type() != wire::Type::Binary || i >= binaries.size())
                break;
            return binaries[i];
        }
    }
    throw wire::DecodeError("the answer holds no data packet");
}

} // namespace

// The parameters go as an array of [name, type name, value] triples, each type named through
// packet::kParamTypes by its enum value.
wire::Bytes encodeOpenParams(const std::vector<ParamData> &params)
{
    Writer w;
    w.array(params.size());
    for (const ParamData &p : params) {
        w.array(3);
        w.text(p.name.toUtf8().toStdString());
        w.text(packet::kParamTypes[int(p.type)]);
        writeValue(w, p.value);
    }
    return w.take();
}

// The answer is a map read in any key order, except that rows must follow columns, since rows are
// read by them. Unknown keys are skipped, and bytes after the map fail the read.
OpenResult decodeOpenResult(std::span<const std::uint8_t> bytes, RowForm form, ProviderClient::KnownColumns *known)
{
    Reader r(bytes, packet::kMalformed);
    OpenResult result;
    const std::size_t n = r.map();
    bool haveColumns = false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view key = r.text();
        if (key == "columns") {
            // The offset of the column description within bytes, used both to compare it with the
            // kept description and to cut out its bytes afterwards.
            const std::size_t from = r.position();
            if (known && !known->bytes.empty()) {
                // The description read last is one whole item, and an item's encoding ends
                // where its own bytes say: the same bytes here are the same item, ending at
                // the same place, without a walk through it.
                const auto rest = bytes.subspan(from);
                if (rest.size() >= known->bytes.size()
                    && std::equal(known->bytes.begin(), known->bytes.end(), rest.begin())) {
                    result.columns = known->columns;
                    // The reader moves to the offset just past the matched description and reads
                    // on from there.
                    r = r.at(from + known->bytes.size());
                    haveColumns = true;
                    continue;
                }
            }
            const std::size_t m = r.array();
            for (std::size_t j = 0; j < m; ++j)
                result.columns.push_back(readColumn(r, 0));
            haveColumns = true;
            // The description just read is kept with its exact bytes, so the next answer from the
            // same provider can match it.
            if (known) {
                known->bytes.assign(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(r.position()));
                known->columns = result.columns;
            }
        } else if (key == "rows") {
            if (!haveColumns)
                r.fail("rows before their columns");
            const std::size_t m = r.array();
            // Every row takes room in the packet, so the count is bounded by its size, and
            // the rows do not move once sized: the cache points into them.
            result.rows.resize(m);
            // A fresh Packing serves each rows array, since its builders and text views belong to
            // this packet's rows.
            if (form == RowForm::Packed) {
                Packing packing;
                packing.last.resize(result.columns.size());
                for (RowData &row : result.rows)
                    readPackedInto(r, result.columns, row, packing);
                continue;
            }
            // The value cache points into result.rows, which was sized above and is not resized
            // while the cache is in use.
            ColumnCache cache;
            cache.last.resize(result.columns.size());
            for (RowData &row : result.rows)
                readRowInto(r, result.columns, row, &cache);
        } else {
            r.skip();
        }
    }
    r.expectEnd();
    return result;
}

wire::Bytes encodeDelta(const std::vector<DeltaRow> &delta)
{
    Writer w;
    writeDelta(w, delta);
    return w.take();
}

// Reads committed, errorCount, errors and tokens in any order, skipping unknown keys. An error map
// may carry id, message and current. current is null or a list of [name, type name, value]
// triples, and hasCurrent is set only when it is a list.
ApplyResult decodeApplyResult(std::span<const std::uint8_t> bytes)
{
    Reader r(bytes, packet::kMalformed);
    ApplyResult result;
    const std::size_t n = r.map();
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view key = r.text();
        if (key == "committed") {
            result.committed = r.boolean();
        } else if (key == "errorCount") {
            result.errorCount = int(r.integer());
        } else if (key == "errors") {
            const std::size_t m = r.array();
            for (std::size_t j = 0; j < m; ++j) {
                RowError e;
                const std::size_t k = r.map();
                for (std::size_t q = 0; q < k; ++q) {
                    const std::string_view ek = r.text();
                    if (ek == "id") {
                        e.id = int(r.integer());
                    } else if (ek == "message") {
                        e.message = utf8(r.text());
                    } else if (ek == "current") {
                        if (r.null())
                            continue;
                        e.hasCurrent = true;
                        const std::size_t c = r.array();
                        for (std::size_t x = 0; x < c; ++x) {
                            if (r.array() != 3)
                                r.fail("a current value is not [name, type, value]");
                            QString name = utf8(r.text());
                            const FieldType type = typeFromName(r, r.text());
                            e.current.emplace_back(std::move(name), readValue(r, type));
                        }
                    } else {
                        r.skip();
                    }
                }
                result.errors.push_back(std::move(e));
            }
        } else if (key == "tokens") {
            const std::size_t m = r.array();
            for (std::size_t j = 0; j < m; ++j) {
                // Each tokens entry is an [id, token] pair, kept in the order sent.
                if (r.array() != 2)
                    r.fail("a token entry is not [id, token]");
                const int id = int(r.integer());
                const auto t = r.bytes();
                result.tokens.emplace_back(id,
                                           QByteArray(reinterpret_cast<const char *>(t.data()), qsizetype(t.size())));
            }
        } else {
            r.skip();
        }
    }
    r.expectEnd();
    return result;
}

ProviderClient::ProviderClient(BinMessage &message, HttpChannel &channel, QString module)
    : m_message(message), m_channel(channel), m_module(std::move(module))
{}

// Sends the provider's name and the encoded parameters to the data module's open operation.
// m_columns gets an entry for the provider on its first open; decodeOpenResult fills it, and later
// opens compare against it. The answer's binaries are spans into the channel's answer, decoded
// straight into packed rows. A DecodeError goes to failTransport with the channel's target URL.
OpenResult ProviderClient::open(const OpenRequest &request)
{
    wire::Params params;
    params.push_back({std::string(packet::kProviderParam), wire::Value::unicode(request.provider.toStdString())});
    params.push_back({std::string(packet::kParamsParam), wire::Value::binary(encodeOpenParams(request.params))});
    std::vector<std::span<const std::uint8_t>> binaries;
    wire::Params out = m_message.invoke(m_channel, std::string(packet::kDataLibrary), m_module.toStdString(),
                                        std::string(packet::kOpenOperation), std::move(params), binaries);
    try {
        return decodeOpenResult(resultBytes(out, binaries), RowForm::Packed, &m_columns[request.provider]);
    } catch (const wire::DecodeError &e) {
        failTransport(m_channel.targetUrl().toStdString(), std::string("the rows cannot be read: ") + e.what(),
                      "伺服器傳回的資料無法讀取");
    }
}

// Sends the provider's name, the error limit and the encoded change log to the apply operation.
// The answer is decoded the same way as open's, and a DecodeError likewise goes to failTransport.
ApplyResult ProviderClient::apply(const ApplyRequest &request)
{
    wire::Params params;
    params.push_back({std::string(packet::kProviderParam), wire::Value::unicode(request.provider.toStdString())});
    params.push_back({std::string(packet::kMaxErrorsParam), wire::Value::integer(request.maxErrors)});
    params.push_back({std::string(packet::kDeltaParam), wire::Value::binary(encodeDelta(request.delta))});
    std::vector<std::span<const std::uint8_t>> binaries;
    wire::Params out = m_message.invoke(m_channel, std::string(packet::kDataLibrary), m_module.toStdString(),
                                        std::string(packet::kApplyOperation), std::move(params), binaries);
    try {
        return decodeApplyResult(resultBytes(out, binaries));
    } catch (const wire::DecodeError &e) {
        failTransport(m_channel.targetUrl().toStdString(), std::string("the apply answer cannot be read: ") + e.what(),
                      "伺服器的存檔結果無法讀取");
    }
}

} // namespace platform::remote
