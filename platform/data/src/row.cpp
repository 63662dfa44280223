#include "row.h"

#include <QDateTime>
#include <QTimeZone>
#include <cstring>

#include "platform/data/decimal.h"

namespace platform::data::detail {

namespace {

constexpr quint32 NullBit = 0x80000000u;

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
    quint32 v;
    std::memcpy(&v, base + std::size_t(i) * 4, 4);
    return v;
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

int Layout::indexOf(const QString &name) const
{
    for (int i = 0; i < int(columns.size()); ++i) {
        if (columns[std::size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QByteArray pack(const Layout &layout, const Values &values)
{
    const int n = int(layout.columns.size());
    QByteArray out;
    out.resize(qsizetype(n + 1) * 4);
    auto putOffset = [&out](int i, quint32 v) { std::memcpy(out.data() + std::size_t(i) * 4, &v, 4); };
    for (int i = 0; i < n; ++i) {
        const QVariant &v = i < int(values.size()) ? values[std::size_t(i)] : QVariant();
        const quint32 start = quint32(out.size());
        if (!v.isValid() || v.isNull()) {
            putOffset(i, start | NullBit);
            continue;
        }
        putOffset(i, start);
        switch (layout.columns[std::size_t(i)].type) {
        case FieldType::String:
        case FieldType::WideString:
        case FieldType::Memo: {
            const QString s = v.toString();
            out.append(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
            break;
        }
        case FieldType::Bcd:
            out.append(v.toString().toLatin1());
            break;
        case FieldType::Blob:
        case FieldType::Graphic:
            out.append(v.toByteArray());
            break;
        case FieldType::Integer: {
            const qint64 x = v.toLongLong();
            out.append(reinterpret_cast<const char *>(&x), 8);
            break;
        }
        case FieldType::Float: {
            const double x = v.toDouble();
            out.append(reinterpret_cast<const char *>(&x), 8);
            break;
        }
        case FieldType::Boolean:
            out.append(v.toBool() ? '\1' : '\0');
            break;
        case FieldType::DateTime:
        case FieldType::TimeStamp: {
            const qint64 x = encodeTime(v.toDateTime());
            out.append(reinterpret_cast<const char *>(&x), 8);
            break;
        }
        case FieldType::DataSet:
            putOffset(i, start | NullBit);
            break;
        }
    }
    putOffset(n, quint32(out.size()));
    return out;
}

namespace {

// Decimals from a provider are normally canonical already; only odd ones take the slow path.
bool looksCanonical(const QString &t)
{
    const qsizetype n = t.size();
    if (n == 0)
        return false;
    qsizetype i = t[0] == u'-' ? 1 : 0;
    if (i == n)
        return false;
    if (t[i] == u'0' && i + 1 < n && t[i + 1] != u'.')
        return false;
    bool dot = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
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
    return !(t == QLatin1String("-0"));
}

} // namespace

QByteArray packWire(const Layout &layout, const std::vector<WireValue> &values)
{
    const int n = int(layout.columns.size());
    QByteArray out;
    qsizetype estimate = qsizetype(n + 1) * 4;
    for (int i = 0; i < n && i < int(values.size()); ++i) {
        if (auto s = std::get_if<QString>(&values[std::size_t(i)]))
            estimate += s->size() * 2;
        else
            estimate += 8;
    }
    out.reserve(estimate);
    out.resize(qsizetype(n + 1) * 4);
    auto putOffset = [&out](int i, quint32 v) { std::memcpy(out.data() + std::size_t(i) * 4, &v, 4); };
    for (int i = 0; i < n; ++i) {
        const ColumnDef &column = layout.columns[std::size_t(i)];
        const WireValue *v = i < int(values.size()) ? &values[std::size_t(i)] : nullptr;
        const quint32 start = quint32(out.size());
        const auto *text = v ? std::get_if<QString>(v) : nullptr;
        const auto *dec = v ? std::get_if<Decimal>(v) : nullptr;
        const bool textColumn = column.type == FieldType::String || column.type == FieldType::WideString
                                || column.type == FieldType::Memo;
        if (text && textColumn) {
            if (text->isEmpty()) {
                putOffset(i, start | NullBit);
            } else {
                putOffset(i, start);
                out.append(reinterpret_cast<const char *>(text->utf16()), text->size() * 2);
            }
            continue;
        }
        if (dec && column.type == FieldType::Bcd && looksCanonical(dec->text)) {
            putOffset(i, start);
            out.append(dec->text.toLatin1());
            continue;
        }
        if (v && std::holds_alternative<std::monostate>(*v)) {
            putOffset(i, start | NullBit);
            continue;
        }
        if (auto dt = v ? std::get_if<QDateTime>(v) : nullptr;
            dt && dt->isValid() && (column.type == FieldType::TimeStamp || column.type == FieldType::DateTime)) {
            putOffset(i, start);
            const qint64 x = encodeTime(*dt);
            out.append(reinterpret_cast<const char *>(&x), 8);
            continue;
        }
        if (auto bytes = v ? std::get_if<QByteArray>(v) : nullptr;
            bytes && !bytes->isEmpty() && (column.type == FieldType::Blob || column.type == FieldType::Graphic)) {
            putOffset(i, start);
            out.append(*bytes);
            continue;
        }
        // Anything else: through the general conversion.
        const QVariant value = v ? fromWire(*v, column.type) : QVariant();
        Values one(static_cast<std::size_t>(n));
        one[std::size_t(i)] = value;
        const QByteArray single = pack(layout, one);
        const char *base = single.constData();
        const quint32 raw = offsetAt(base, i);
        if (raw & NullBit) {
            putOffset(i, start | NullBit);
            continue;
        }
        const quint32 end = offsetAt(base, i + 1) & ~NullBit;
        putOffset(i, start);
        out.append(base + raw, qsizetype(end - raw));
    }
    putOffset(n, quint32(out.size()));
    return out;
}

bool isNullAt(const QByteArray &packed, int column)
{
    return packed.isEmpty() || (offsetAt(packed.constData(), column) & NullBit) != 0;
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
    const char *p = base + raw;
    const int len = int(end - raw);
    switch (layout.columns[std::size_t(column)].type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
        return QString(reinterpret_cast<const QChar *>(p), len / 2);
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
