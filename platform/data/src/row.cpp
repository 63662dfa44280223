#include "row.h"

#include <QDateTime>
#include <QStringDecoder>
#include <QTimeZone>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/data/decimal.h"
#include "platform/data/packedrow.h"

namespace platform::data::detail {

namespace {

// Packed row: one byte giving the offset width (2 or 4), then one offset per column plus an
// end offset, relative to the data that follows; the top bit of an offset marks a null.
// Rows under 32 KiB of data, nearly all of them, use 2-byte offsets. A row packed from a
// provider's packet may carry its token after the data (see PackedRowBuilder::finish); the
// values end at the end offset either way.
constexpr quint32 NullBit = 0x80000000u;

// A memo's value starts with the form of its text: UTF-16 as every other text, or the UTF-8 it
// arrived in from a provider's packet, converted when the value is read.
constexpr char kMemoUtf16 = 0;
constexpr char kMemoUtf8 = 1;

// Civil time as one exact number: days since the Julian epoch and milliseconds of the day.
qint64 encodeTime(const QDateTime &dt)
{
    return dt.date().toJulianDay() * 86400000LL + dt.time().msecsSinceStartOfDay();
}

QDateTime decodeTime(qint64 v)
{
    const qint64 day = v / 86400000LL;
    const int ms = int(v % 86400000LL);
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(ms));
}

quint32 offsetAt(const char *base, int i)
{
    if (base[0] == 2) {
        quint16 v;
        std::memcpy(&v, base + 1 + std::size_t(i) * 2, 2);
        return (v & 0x8000u) ? (NullBit | (v & 0x7FFFu)) : v;
    }
    quint32 v;
    std::memcpy(&v, base + 1 + std::size_t(i) * 4, 4);
    return v;
}

const char *dataStart(const char *base, int columns)
{
    return base + 1 + std::size_t(base[0]) * std::size_t(columns + 1);
}

// Collects one row's values, then makes the packed array in one exact allocation. Its
// scratch space is the thread's own, or one it is given (a builder that packs nested rows
// while its own row is half done). Given a list for them, it takes a long memo's text where it
// lies (in the answer being read) and copies it once, into the packed array.
class Packer
{
public:
    // A text lent to the row: it follows the first `at` bytes of the scratch data.
    struct Lent {
        std::size_t at;
        std::string_view text;
    };
    static constexpr std::size_t kLentText = 1024;

    explicit Packer(int columns) : Packer(columns, s_offsets, s_data) {}
    Packer(int columns, std::vector<quint32> &offsets, std::string &data, std::vector<Lent> *lent = nullptr)
        : m_offsets(offsets), m_data(data), m_lent(lent)
    {
        if (m_lent)
            m_lent->clear();
        // Sized once for the row (the scratch space of the next row of the same list already
        // is): an offset is then a store, not a call.
        if (m_offsets.size() < std::size_t(columns) + 1)
            m_offsets.resize(std::size_t(columns) + 1);
        m_data.clear();
    }
    void addNull() { pushOffset(quint32(size()) | NullBit); }
    void addBytes(const char *p, std::size_t n)
    {
        pushOffset(quint32(size()));
        m_data.append(p, n);
    }
    void addText(const QString &s) { addBytes(reinterpret_cast<const char *>(s.utf16()), std::size_t(s.size()) * 2); }
    // A decimal's digits, one byte each, without a temporary array.
    void addLatin1(const QString &s)
    {
        pushOffset(quint32(size()));
        for (const QChar c : s)
            m_data.push_back(char(c.unicode()));
    }
    // UTF-8 as UTF-16, converted as Qt converts it. The text of this system (ASCII and CJK,
    // all of it in the Basic Multilingual Plane) is decoded in place; whatever else a text
    // holds goes to Qt: a long one through QString::fromUtf8 (its allocation is then the
    // smaller cost), a short one through a decoder.
    static constexpr std::size_t kLongText = 32;
    void addUtf8(std::string_view utf8)
    {
        pushOffset(quint32(size()));
        const std::size_t at = m_data.size();
        m_data.resize(at + 2 * utf8.size());
        if (const qsizetype units = planeText(utf8, m_data.data() + at); units >= 0) {
            m_data.resize(at + 2 * std::size_t(units));
            return;
        }
        m_data.resize(at);
        if (utf8.size() >= kLongText) {
            // QString::fromUtf8 decodes runs of ASCII many bytes at a time; a decoder with
            // a state goes byte by byte, three times slower on a form page's text.
            const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            m_data.append(reinterpret_cast<const char *>(text.utf16()), std::size_t(text.size()) * 2);
            return;
        }
        thread_local QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        m_data.resize(at + 2 * std::size_t(decoder.requiredSpace(qsizetype(utf8.size()))));
        auto *begin = reinterpret_cast<QChar *>(m_data.data() + at);
        const QChar *end = decoder.appendToBuffer(begin, QByteArrayView(utf8.data(), qsizetype(utf8.size())));
        m_data.resize(at + 2 * std::size_t(end - begin));
    }
    // Well-formed UTF-8 of characters of the Basic Multilingual Plane, as UTF-16 units written
    // to `out` (room for one unit per byte): the number of units, or -1 for a text Qt's rules
    // must decode (a malformed sequence, a character beyond the plane, a noncharacter, a byte
    // order mark).
    static qsizetype planeText(std::string_view utf8, char *out)
    {
        const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
        const auto *const end = p + utf8.size();
        qsizetype units = 0;
        while (p < end) {
            char32_t c = *p;
            if (c < 0x80) {
                ++p;
            } else if (c >= 0xC2 && c < 0xE0) {
                if (end - p < 2 || (p[1] & 0xC0) != 0x80)
                    return -1;
                c = ((c & 0x1F) << 6) | (p[1] & 0x3F);
                p += 2;
            } else if (c >= 0xE0 && c < 0xF0) {
                if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
                    return -1;
                c = ((c & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
                if (c < 0x800 || (c >= 0xD800 && c < 0xE000) || (c >= 0xFDD0 && c < 0xFDF0) || c == 0xFEFF
                    || c >= 0xFFFE)
                    return -1;
                p += 3;
            } else {
                return -1;
            }
            const char16_t unit = char16_t(c);
            std::memcpy(out + 2 * units++, &unit, 2);
        }
        return units;
    }
    // The last value added, as stored: empty with `null` set for a null.
    std::string_view lastValue(bool &null)
    {
        settle();
        const quint32 start = m_offsets[m_count - 1];
        null = (start & NullBit) != 0;
        return std::string_view(m_data).substr(start & ~NullBit);
    }
    void addStored(std::string_view stored, bool null)
    {
        if (null)
            addNull();
        else
            addBytes(stored.data(), stored.size());
    }
    // A memo: its form's byte, then its text in that form.
    void addMemo(const QString &s)
    {
        pushOffset(quint32(size()));
        m_data.push_back(kMemoUtf16);
        m_data.append(reinterpret_cast<const char *>(s.utf16()), std::size_t(s.size()) * 2);
    }
    void addMemoUtf8(std::string_view utf8)
    {
        pushOffset(quint32(size()));
        m_data.push_back(kMemoUtf8);
        if (m_lent && utf8.size() >= kLentText) {
            m_lent->push_back({m_data.size(), utf8});
            m_lentBytes += utf8.size();
            return;
        }
        m_data.append(utf8);
    }
    void addInt(qint64 x) { addBytes(reinterpret_cast<const char *>(&x), 8); }
    void addDouble(double x) { addBytes(reinterpret_cast<const char *>(&x), 8); }

    void addVariant(FieldType type, const QVariant &v)
    {
        if (!v.isValid() || v.isNull()) {
            addNull();
            return;
        }
        switch (type) {
        case FieldType::String:
        case FieldType::WideString:
            addText(v.toString());
            return;
        case FieldType::Memo:
            addMemo(v.toString());
            return;
        case FieldType::Bcd: {
            const QByteArray t = v.toString().toLatin1();
            addBytes(t.constData(), std::size_t(t.size()));
            return;
        }
        case FieldType::Blob:
        case FieldType::Graphic: {
            const QByteArray b = v.toByteArray();
            addBytes(b.constData(), std::size_t(b.size()));
            return;
        }
        case FieldType::Integer:
            addInt(v.toLongLong());
            return;
        case FieldType::Float:
            addDouble(v.toDouble());
            return;
        case FieldType::Boolean: {
            const char b = v.toBool() ? 1 : 0;
            addBytes(&b, 1);
            return;
        }
        case FieldType::DateTime:
        case FieldType::TimeStamp: {
            const QDateTime dt = v.toDateTime();
            if (!dt.isValid())
                addNull();
            else
                addInt(encodeTime(dt));
            return;
        }
        case FieldType::DataSet:
            addNull();
            return;
        }
        addNull();
    }

    QByteArray finish(std::string_view trailer = {})
    {
        pushOffset(quint32(size()));
        const int width = size() < 0x8000 ? 2 : 4;
        QByteArray out(qsizetype(1 + std::size_t(width) * m_count + size() + trailer.size()), Qt::Uninitialized);
        char *p = out.data();
        *p++ = char(width);
        for (std::size_t i = 0; i < m_count; ++i) {
            const quint32 o = m_offsets[i];
            if (width == 2) {
                const quint16 v = quint16((o & ~NullBit) | ((o & NullBit) ? 0x8000u : 0u));
                std::memcpy(p, &v, 2);
            } else {
                std::memcpy(p, &o, 4);
            }
            p += width;
        }
        std::size_t from = 0;
        if (m_lent) {
            for (const Lent &lent : *m_lent) {
                std::memcpy(p, m_data.data() + from, lent.at - from);
                p += lent.at - from;
                std::memcpy(p, lent.text.data(), lent.text.size());
                p += lent.text.size();
                from = lent.at;
            }
            m_lent->clear();
            m_lentBytes = 0;
        }
        if (m_data.size() > from)
            std::memcpy(p, m_data.data() + from, m_data.size() - from);
        p += m_data.size() - from;
        if (!trailer.empty())
            std::memcpy(p, trailer.data(), trailer.size());
        if (m_data.capacity() > (1u << 20))
            std::string().swap(m_data); // don't keep an attachment's worth of scratch space
        return out;
    }

private:
    // The row's data so far, with the texts lent to it.
    std::size_t size() const { return m_data.size() + m_lentBytes; }
    // Copies the lent texts into the scratch data, where the stored values are then whole.
    void settle()
    {
        if (m_lentBytes == 0)
            return;
        std::string whole;
        whole.reserve(size());
        std::size_t from = 0;
        for (const Lent &lent : *m_lent) {
            whole.append(m_data, from, lent.at - from);
            whole.append(lent.text);
            from = lent.at;
        }
        whole.append(m_data, from);
        m_data = std::move(whole);
        m_lent->clear();
        m_lentBytes = 0;
    }

    void pushOffset(quint32 offset)
    {
        if (m_count == m_offsets.size()) [[unlikely]]
            growOffsets();
        m_offsets[m_count++] = offset;
    }
    Q_NEVER_INLINE void growOffsets() { m_offsets.resize(2 * m_offsets.size() + 8); }

    std::vector<quint32> &m_offsets;
    std::size_t m_count = 0; // offsets written
    std::string &m_data;
    std::vector<Lent> *m_lent;
    std::size_t m_lentBytes = 0;
    static thread_local std::vector<quint32> s_offsets;
    static thread_local std::string s_data;
};

thread_local std::vector<quint32> Packer::s_offsets;
thread_local std::string Packer::s_data;

char16_t unit(QChar c)
{
    return c.unicode();
}

char16_t unit(char c)
{
    return char16_t(static_cast<unsigned char>(c));
}

// Decimals from a provider are normally canonical already; only odd ones take the slow path.
// `Text` is a QString or the bytes of a std::string_view.
template <class Text>
bool looksCanonical(const Text &t)
{
    const auto n = t.size();
    if (n == 0)
        return false;
    decltype(t.size()) i = t[0] == u'-' ? 1 : 0;
    if (i == n)
        return false;
    if (t[i] == u'0' && i + 1 < n && t[i + 1] != u'.')
        return false;
    bool dot = false;
    for (; i < n; ++i) {
        const char16_t c = unit(t[i]);
        if (c == u'.') {
            if (dot)
                return false;
            dot = true;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
    }
    if (dot && (t.back() == u'0' || t.back() == u'.'))
        return false;
    return !(n == 2 && t[0] == u'-' && t[1] == u'0');
}

} // namespace

std::shared_ptr<Layout> Layout::make(std::vector<ColumnDef> columns)
{
    auto layout = std::make_shared<Layout>();
    layout->columns = std::move(columns);
    for (int i = 0; i < int(layout->columns.size()); ++i) {
        const ColumnDef &c = layout->columns[std::size_t(i)];
        if (c.type == FieldType::DataSet) {
            layout->nestedOrdinal.push_back(int(layout->nestedLayouts.size()));
            layout->nestedLayouts.push_back(make(c.columns));
            layout->nestedColumn.push_back(i);
        } else {
            layout->nestedOrdinal.push_back(-1);
        }
    }
    return layout;
}

int Layout::indexOf(const QString &name, int hint) const
{
    // Fields are nearly always bound in their columns' order: the column after the one bound
    // last is tried first.
    if (hint >= 0 && hint < int(columns.size()) && columns[std::size_t(hint)].name == name)
        return hint;
    // Fields nearly always spell their column as the server does: compare exactly first,
    // which rejects most columns on their length alone.
    for (int i = 0; i < int(columns.size()); ++i) {
        if (columns[std::size_t(i)].name == name)
            return i;
    }
    for (int i = 0; i < int(columns.size()); ++i) {
        if (columns[std::size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QByteArray pack(const Layout &layout, const Values &values)
{
    const int n = int(layout.columns.size());
    Packer packer(n);
    for (int i = 0; i < n; ++i)
        packer.addVariant(layout.columns[std::size_t(i)].type,
                          i < int(values.size()) ? values[std::size_t(i)] : QVariant());
    return packer.finish();
}

namespace {

void addWire(Packer &packer, FieldType type, const WireValue &v)
{
    {
        const bool textColumn = type == FieldType::String || type == FieldType::WideString || type == FieldType::Memo;
        if (std::holds_alternative<std::monostate>(v)) {
            packer.addNull();
        } else if (auto text = std::get_if<QString>(&v); text && textColumn) {
            if (text->isEmpty())
                packer.addNull();
            else if (type == FieldType::Memo)
                packer.addMemo(*text);
            else
                packer.addText(*text);
        } else if (auto dec = std::get_if<Decimal>(&v); dec && type == FieldType::Bcd && looksCanonical(dec->text)) {
            packer.addLatin1(dec->text);
        } else if (auto dt = std::get_if<QDateTime>(&v);
                   dt && dt->isValid() && (type == FieldType::TimeStamp || type == FieldType::DateTime)) {
            packer.addInt(encodeTime(*dt));
        } else if (auto n = std::get_if<qint64>(&v); n && type == FieldType::Integer) {
            packer.addInt(*n);
        } else if (auto d = std::get_if<double>(&v); d && type == FieldType::Float) {
            packer.addDouble(*d);
        } else if (auto b = std::get_if<bool>(&v); b && type == FieldType::Boolean) {
            const char byte = *b ? 1 : 0;
            packer.addBytes(&byte, 1);
        } else {
            packer.addVariant(type, fromWire(v, type));
        }
    }
}

} // namespace

QByteArray packWire(const Layout &layout, const std::vector<WireValue> &values)
{
    const int n = int(layout.columns.size());
    Packer packer(n);
    for (int i = 0; i < n; ++i) {
        if (i >= int(values.size()))
            packer.addNull();
        else
            addWire(packer, layout.columns[std::size_t(i)].type, values[std::size_t(i)]);
    }
    return packer.finish();
}

} // namespace platform::data::detail

namespace platform::data {

struct PackedRowBuilder::Scratch {
    std::vector<quint32> offsets;
    std::string data;
    std::vector<detail::Packer::Lent> lent;
    std::optional<detail::Packer> packer;
};

PackedRowBuilder::PackedRowBuilder() : m_scratch(std::make_unique<Scratch>()) {}
PackedRowBuilder::~PackedRowBuilder() = default;

void PackedRowBuilder::begin(int columns)
{
    m_scratch->packer.emplace(columns, m_scratch->offsets, m_scratch->data, &m_scratch->lent);
}

void PackedRowBuilder::addNull()
{
    m_scratch->packer->addNull();
}

void PackedRowBuilder::addText(std::string_view utf8)
{
    if (utf8.empty())
        m_scratch->packer->addNull();
    else
        m_scratch->packer->addUtf8(utf8);
}

void PackedRowBuilder::addMemo(std::string_view utf8)
{
    if (utf8.empty())
        m_scratch->packer->addNull();
    else
        m_scratch->packer->addMemoUtf8(utf8);
}

void PackedRowBuilder::addDecimal(std::string_view text)
{
    if (detail::looksCanonical(text))
        m_scratch->packer->addBytes(text.data(), text.size());
    else
        add(FieldType::Bcd, Decimal{QString::fromLatin1(text.data(), qsizetype(text.size()))});
}

void PackedRowBuilder::addInteger(qint64 value)
{
    m_scratch->packer->addInt(value);
}

void PackedRowBuilder::addDouble(double value)
{
    m_scratch->packer->addDouble(value);
}

void PackedRowBuilder::addBoolean(bool value)
{
    const char byte = value ? 1 : 0;
    m_scratch->packer->addBytes(&byte, 1);
}

void PackedRowBuilder::addStamp(const QDateTime &value)
{
    add(FieldType::TimeStamp, value);
}

void PackedRowBuilder::addBytes(std::string_view bytes)
{
    if (bytes.empty())
        m_scratch->packer->addNull();
    else
        m_scratch->packer->addBytes(bytes.data(), bytes.size());
}

void PackedRowBuilder::add(FieldType type, const WireValue &value)
{
    detail::addWire(*m_scratch->packer, type, value);
}

std::string_view PackedRowBuilder::lastValue(bool &null) const
{
    return m_scratch->packer->lastValue(null);
}

void PackedRowBuilder::addStored(std::string_view stored, bool null)
{
    m_scratch->packer->addStored(stored, null);
}

QByteArray PackedRowBuilder::finish(std::string_view token)
{
    QByteArray packed = m_scratch->packer->finish(token);
    m_scratch->packer.reset();
    return packed;
}

} // namespace platform::data

namespace platform::data::detail {

std::string_view packedToken(const Layout &layout, const QByteArray &packed)
{
    if (packed.isEmpty())
        return {};
    const char *base = packed.constData();
    const int columns = int(layout.columns.size());
    const char *end = dataStart(base, columns) + (offsetAt(base, columns) & ~NullBit);
    return std::string_view(end, std::size_t(base + packed.size() - end));
}

bool isNullAt(const QByteArray &packed, int column)
{
    return packed.isEmpty() || (offsetAt(packed.constData(), column) & NullBit) != 0;
}

bool sameStored(const Layout &layout, const QByteArray &a, const QByteArray &b, int column)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    if (a.constData() == b.constData())
        return true;
    const char *baseA = a.constData(), *baseB = b.constData();
    const quint32 rawA = offsetAt(baseA, column), rawB = offsetAt(baseB, column);
    const bool nullA = (rawA & NullBit) != 0, nullB = (rawB & NullBit) != 0;
    if (nullA || nullB)
        return nullA && nullB;
    const int columns = int(layout.columns.size());
    const quint32 lenA = (offsetAt(baseA, column + 1) & ~NullBit) - rawA;
    const quint32 lenB = (offsetAt(baseB, column + 1) & ~NullBit) - rawB;
    return lenA == lenB && std::memcmp(dataStart(baseA, columns) + rawA, dataStart(baseB, columns) + rawB, lenA) == 0;
}

QVariant unpackOne(const Layout &layout, const QByteArray &packed, int column)
{
    if (packed.isEmpty())
        return {};
    const char *base = packed.constData();
    const quint32 raw = offsetAt(base, column);
    if (raw & NullBit)
        return {};
    const quint32 end = offsetAt(base, column + 1) & ~NullBit;
    const char *p = dataStart(base, int(layout.columns.size())) + raw;
    const int len = int(end - raw);
    switch (layout.columns[std::size_t(column)].type) {
    case FieldType::String:
    case FieldType::WideString:
        return QString(reinterpret_cast<const QChar *>(p), len / 2);
    case FieldType::Memo:
        if (len == 0)
            return QString(QLatin1StringView(""));
        if (*p == kMemoUtf8)
            return QString::fromUtf8(p + 1, len - 1);
        return QString(reinterpret_cast<const QChar *>(p + 1), (len - 1) / 2);
    case FieldType::Bcd:
        return QString::fromLatin1(p, len);
    case FieldType::Blob:
    case FieldType::Graphic:
        return QByteArray(p, len);
    case FieldType::Integer: {
        qint64 x;
        std::memcpy(&x, p, 8);
        return x;
    }
    case FieldType::Float: {
        double x;
        std::memcpy(&x, p, 8);
        return x;
    }
    case FieldType::Boolean:
        return *p != 0;
    case FieldType::DateTime:
    case FieldType::TimeStamp: {
        qint64 x;
        std::memcpy(&x, p, 8);
        return decodeTime(x);
    }
    case FieldType::DataSet:
        return {};
    }
    return {};
}

Values unpack(const Layout &layout, const QByteArray &packed)
{
    Values out(layout.columns.size());
    for (int i = 0; i < int(out.size()); ++i)
        out[std::size_t(i)] = unpackOne(layout, packed, i);
    return out;
}

QByteArray emptyPacked(const Layout &layout)
{
    return pack(layout, Values(layout.columns.size()));
}

QVariant fromWire(const WireValue &value, FieldType type)
{
    return std::visit(
        [type](const auto &v) -> QVariant {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, Decimal>) {
                if (type == FieldType::Bcd) {
                    const auto c = decimal::canonical(v.text);
                    return c ? QVariant(*c) : QVariant();
                }
                return v.text;
            } else if constexpr (std::is_same_v<T, qint64>) {
                if (type == FieldType::Bcd)
                    return QString::number(v);
                return QVariant(v);
            } else if constexpr (std::is_same_v<T, double>) {
                if (type == FieldType::Bcd)
                    return decimal::fromDouble(v, 17);
                return QVariant(v);
            } else if constexpr (std::is_same_v<T, QString>) {
                if (type == FieldType::Bcd) {
                    const auto c = decimal::canonical(v);
                    return c ? QVariant(*c) : QVariant();
                }
                return v.isEmpty() ? QVariant() : QVariant(v);
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                return v.isEmpty() ? QVariant() : QVariant(v);
            } else {
                return QVariant(v);
            }
        },
        value);
}

WireValue toWire(const QVariant &value, FieldType type)
{
    if (!value.isValid() || value.isNull())
        return std::monostate{};
    switch (type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
        return value.toString();
    case FieldType::Bcd:
        return Decimal{value.toString()};
    case FieldType::Blob:
    case FieldType::Graphic:
        return value.toByteArray();
    case FieldType::Integer:
        return qint64(value.toLongLong());
    case FieldType::Float:
        return value.toDouble();
    case FieldType::Boolean:
        return value.toBool();
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        return value.toDateTime();
    case FieldType::DataSet:
        return std::monostate{};
    }
    return std::monostate{};
}

} // namespace platform::data::detail
