/*
 * Implements a typed column of a DataSet. Field stores only settings (type, size, precision,
 * scale, bounds, formats, lookup and compute settings) and leaves row storage to its owner. Reads
 * go through value(), which picks the source by kind: stored data, a compute callback or the
 * owner's calc value, or a lookup in another data set. The as* accessors and displayText convert
 * from there. normalized, through converted and checkRange, turns an incoming value into the
 * stored form for the type and throws DataError when text does not parse or breaks a bound. Text
 * types are stored as they survive a round trip through code page 950.
 */
#include "platform/data/field.h"

#include <cmath>

#include "platform/data/dataset.h"
#include "platform/data/decimal.h"
#include "platform/data/errors.h"
#include "platform/text/qt/cp950qt.h"

namespace platform::data {

namespace {

QString invalidValue()
{
    // The same message is used by every conversion in this file that refuses a value.
    return QString::fromLatin1(text::InvalidEditValue);
}

QDateTime parseDateTime(const QString &text)
{
    // Tried in order, and the first format that matches the whole text wins. Zero-padded forms
    // come before the yyyy/M/d forms, so text with one-digit months or days only matches the last
    // three formats.
    static const char *formats[] = {"yyyy/MM/dd HH:mm:ss.zzz",
                                    "yyyy/MM/dd HH:mm:ss",
                                    "yyyy/MM/dd HH:mm",
                                    "yyyy/MM/dd",
                                    "yyyy-MM-dd HH:mm:ss.zzz",
                                    "yyyy-MM-dd HH:mm:ss",
                                    "yyyy-MM-ddTHH:mm:ss.zzz",
                                    "yyyy-MM-ddTHH:mm:ss",
                                    "yyyy-MM-dd",
                                    "yyyy/M/d H:m:s",
                                    "yyyy/M/d H:m",
                                    "yyyy/M/d"};
    const QString t = text.trimmed();
    for (const char *f : formats) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    // An invalid QDateTime tells callers that no format matched.
    return {};
}

QString defaultDateTimeText(const QDateTime &dt)
{
    // A value at midnight prints as a date alone. Otherwise seconds are shown and milliseconds are
    // dropped.
    if (dt.time() == QTime(0, 0))
        return dt.toString(QStringLiteral("yyyy/MM/dd"));
    return dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

} // namespace

// Translates a display pattern one run of the same letter at a time, ignoring case. For example,
// "dd/mm/yyyy hh:nn" becomes "dd/MM/yyyy HH:mm". An m run means minutes only right after an h run;
// separators do not clear that flag, and only an m or n run does.
QString toQtDateTimeFormat(const QString &format)
{
    QString out;
    bool afterHour = false;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i].toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run].toLower() == c)
            ++run;
        const QChar orig = format[i];
        if (c == u'y') {
            out += run >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
        } else if (c == u'm') {
            const bool minutes = afterHour;
            out += minutes ? (run >= 2 ? QStringLiteral("mm") : QStringLiteral("m"))
                           : QString(qMin<qsizetype>(run, 4), u'M');
            afterHour = false;
        } else if (c == u'n') {
            out += run >= 2 ? QStringLiteral("mm") : QStringLiteral("m");
            afterHour = false;
        } else if (c == u'd') {
            out += QString(qMin<qsizetype>(run, 4), u'd');
        } else if (c == u'h') {
            out += run >= 2 ? QStringLiteral("HH") : QStringLiteral("H");
            afterHour = true;
        } else if (c == u's') {
            out += run >= 2 ? QStringLiteral("ss") : QStringLiteral("s");
        } else if (c == u'z') {
            out += run >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
        } else if (orig == u'/' || orig == u':' || orig == u' ' || orig == u'-' || orig == u'.') {
            out += QString(run, orig);
        } else {
            // Any other character is quoted so that Qt prints it literally instead of reading it
            // as a format letter.
            out += u'\'' + QString(run, orig) + u'\'';
        }
        i += run;
    }
    return out;
}

// m_owner is a non-owning pointer, so the data set must outlive the field.
Field::Field(DataSet &owner, QString name, FieldType type, int size, FieldKind kind)
    : m_owner(&owner), m_name(std::move(name)), m_type(type), m_kind(kind), m_size(size)
{}

int Field::index() const
{
    // Finds the field by identity among the owner's fields, giving -1 if it is not among them.
    for (int i = 0; i < m_owner->fieldCount(); ++i) {
        if (m_owner->field(i) == this)
            return i;
    }
    return -1;
}

// Each setter returns *this so that calls can be chained.
Field &Field::setSize(int size)
{
    m_size = size;
    return *this;
}
Field &Field::setPrecision(int precision)
{
    m_precision = precision;
    return *this;
}
Field &Field::setScale(int scale)
{
    m_scale = scale;
    return *this;
}
Field &Field::setMinValue(const QVariant &value)
{
    // Bounds are stored already converted to this field's type, so type, size, precision and scale
    // must be set first. A bound that does not convert throws DataError here.
    m_minValue = converted(value);
    return *this;
}
Field &Field::setMaxValue(const QVariant &value)
{
    m_maxValue = converted(value);
    return *this;
}
Field &Field::setDisplayLabel(const QString &label)
{
    m_label = label;
    return *this;
}
Field &Field::setDisplayWidth(int width)
{
    m_displayWidth = width;
    return *this;
}
Field &Field::setDisplayFormat(const QString &format)
{
    m_displayFormat = format;
    // The Qt pattern is built once here so that displayText does not translate it on every call.
    m_qtDateFormat = toQtDateTimeFormat(format);
    return *this;
}
Field &Field::setEditFormat(const QString &format)
{
    m_editFormat = format;
    return *this;
}
Field &Field::setVisible(bool visible)
{
    m_visible = visible;
    return *this;
}
Field &Field::setRequired(bool required)
{
    m_required = required;
    return *this;
}
Field &Field::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    return *this;
}
Field &Field::setProviderFlags(ProviderFlags flags)
{
    m_flags = flags;
    return *this;
}

Field &Field::setLookup(DataSet *lookupSet, const QString &keyFields, const QString &lookupKeyFields,
                        const QString &resultField)
{
    // keyFields names the owner's fields, separated by ';'. lookupKeyFields and resultField are
    // passed to the lookup set as they stand.
    m_lookupSet = lookupSet;
    m_keyFields = keyFields;
    m_lookupKeyFields = lookupKeyFields;
    m_lookupResult = resultField;
    return *this;
}

Field &Field::setCompute(std::function<QVariant(const DataSet &)> compute)
{
    m_compute = std::move(compute);
    return *this;
}

int Field::displayWidth() const
{
    // A width of zero or more set explicitly wins over the type defaults.
    if (m_displayWidth >= 0)
        return m_displayWidth;
    switch (m_type) {
    case FieldType::String:
    case FieldType::WideString:
        return m_size;
    case FieldType::Bcd:
        // Precision, defaulting to 10, plus one for the point when there is a scale, plus one
        // more. Precision 12 with scale 2 gives 14.
        return (m_precision > 0 ? m_precision : 10) + (m_scale > 0 ? 1 : 0) + 1;
    case FieldType::Integer:
    case FieldType::Float:
        return 10;
    case FieldType::Boolean:
        return 5;
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        return 19;
    default:
        return 10;
    }
}

QVariant Field::value() const
{
    switch (m_kind) {
    case FieldKind::Data:
        return m_owner->dataValue(*this);
    case FieldKind::Calculated:
        if (m_compute)
            return m_owner->activeRow() ? m_compute(*m_owner) : QVariant();
        return m_owner->calcValue(*this);
    case FieldKind::Lookup: {
        // With no lookup set, an inactive lookup set or no active row, the value is null.
        if (!m_lookupSet || !m_lookupSet->active() || !m_owner->activeRow())
            return {};
        const QStringList keys = m_keyFields.split(u';');
        QVariantList values;
        for (const QString &k : keys)
            values << m_owner->fieldByName(k).value();
        // Only a single null key skips the lookup. Several keys go as one QVariantList, for
        // example two values for "A;B", even if some of them are null.
        if (values.size() == 1 && values.front().isNull())
            return {};
        return m_lookupSet->lookup(m_lookupKeyFields, values.size() == 1 ? values.front() : QVariant(values),
                                   m_lookupResult);
    }
    }
    return {};
}

QVariant Field::oldValue() const
{
    // Calculated and lookup fields keep no original, so their current value is returned.
    if (m_kind != FieldKind::Data)
        return value();
    return m_owner->originalValue(*this);
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

// Floats keep 15 significant digits, booleans read "True" or "False", and blobs are decoded as
// code-page-950 text.
QString Field::asString() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return {};
    switch (m_type) {
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        return defaultDateTimeText(v.toDateTime());
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    case FieldType::Blob:
    case FieldType::Graphic:
        return cp950::decode(v.toByteArray());
    default:
        return v.toString();
    }
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return 0;
    switch (m_type) {
    case FieldType::Bcd:
        // Bcd values lose their fraction and saturate at the qint64 limits.
        return decimal::toInt64(v.toString());
    case FieldType::Float:
        // Truncates toward zero, unlike the conversion on write, which rounds to nearest.
        return qint64(std::trunc(v.toDouble()));
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo: {
        const auto c = decimal::canonical(v.toString());
        // Text that is not a decimal number reads as 0 instead of throwing.
        return c ? decimal::toInt64(*c) : 0;
    }
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        return 0;
    default:
        return v.toLongLong();
    }
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return 0;
    return v.toDouble();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return false;
    if (m_type == FieldType::Bcd)
        return decimal::compare(v.toString(), QStringLiteral("0")) != 0;
    return v.toBool();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return {};
    // String values are parsed with the same format list used on input, and unparsable text yields
    // an invalid QDateTime.
    if (v.typeId() == QMetaType::QString)
        return parseDateTime(v.toString());
    return v.toDateTime();
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString)
        return cp950::encode(v.toString());
    return v.toByteArray();
}

// Each type has a fallback when no display format is set.
QString Field::displayText() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return {};
    switch (m_type) {
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        return m_displayFormat.isEmpty() ? defaultDateTimeText(v.toDateTime())
                                         : v.toDateTime().toString(m_qtDateFormat);
    case FieldType::Bcd:
        return m_displayFormat.isEmpty() ? v.toString() : decimal::format(v.toString(), m_displayFormat);
    case FieldType::Integer:
        return m_displayFormat.isEmpty() ? QString::number(v.toLongLong())
                                         : decimal::format(QString::number(v.toLongLong()), m_displayFormat);
    case FieldType::Float:
        return m_displayFormat.isEmpty() ? QString::number(v.toDouble(), 'g', 15)
                                         : decimal::format(decimal::fromDouble(v.toDouble(), 15), m_displayFormat);
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    case FieldType::Graphic:
        return QStringLiteral("(GRAPHIC)");
    case FieldType::DataSet:
        return QStringLiteral("(DATASET)");
    default:
        return asString();
    }
}

QVariant Field::normalized(const QVariant &value) const
{
    QVariant out = converted(value);
    // Bounds are checked only when the converted value is not null and at least one bound is set.
    if (!out.isNull() && (!m_minValue.isNull() || !m_maxValue.isNull()))
        checkRange(out);
    return out;
}

// Numeric fields with a minimum or maximum refuse values outside it (either bound may be
// missing); other types have none.
void Field::checkRange(const QVariant &value) const
{
    // Types other than the three numeric ones compare as equal, so bounds never refuse them.
    auto compare = [this](const QVariant &a, const QVariant &b) {
        switch (m_type) {
        case FieldType::Bcd:
            return decimal::compare(a.toString(), b.toString());
        case FieldType::Integer:
            return a.toLongLong() < b.toLongLong() ? -1 : a.toLongLong() > b.toLongLong() ? 1 : 0;
        case FieldType::Float:
            return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble() ? 1 : 0;
        default:
            return 0;
        }
    };
    if ((!m_minValue.isNull() && compare(value, m_minValue) < 0)
        || (!m_maxValue.isNull() && compare(value, m_maxValue) > 0))
        throw DataError(QString::fromLatin1(text::FieldRange)
                            .arg(value.toString(), displayLabel(), m_minValue.toString(), m_maxValue.toString()));
}

namespace {

// One conversion per field type: a value of any type to the stored form. A null or empty
// value stores null; a text that does not read as the type is refused.

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

bool isFloatingPoint(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// Cut to `size` code-page-950 bytes, never inside a character; what the code page cannot hold
// is stored as the code page reads it back.
QVariant toText(const QVariant &value, int size)
{
    const QString s = value.toString();
    if (s.isEmpty())
        return {};
    // A size of zero or less passes -1 to cut. Text that is empty after the cut is stored as null.
    const QString out = cp950::decode(cp950::cut(cp950::encode(s), size > 0 ? size : -1));
    return out.isEmpty() ? QVariant() : QVariant(out);
}

QVariant toWideText(const QVariant &value, int size)
{
    QString s = value.toString();
    // The size here counts UTF-16 units, not code-page bytes.
    if (size > 0 && s.size() > size)
        s.truncate(size);
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QVariant toMemo(const QVariant &value)
{
    const QString s = value.toString();
    if (s.isEmpty())
        return {};
    // Has no size limit, but still keeps only what code page 950 can represent.
    return cp950::decode(cp950::encode(s));
}

QVariant toBytes(const QVariant &value)
{
    // Text is encoded to code page 950. Other values are taken as raw bytes.
    const QByteArray b = isText(value) ? cp950::encode(value.toString()) : value.toByteArray();
    return b.isEmpty() ? QVariant() : QVariant(b);
}

QVariant toInteger(const QVariant &value)
{
    // Doubles round half away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    if (isFloatingPoint(value))
        return qint64(std::llround(value.toDouble()));
    const QString text = isText(value) ? value.toString().trimmed() : QString();
    if (isText(value) && text.isEmpty())
        return {};
    bool ok = false;
    // Text is parsed as a whole integer, so "12.0" is refused. Whitespace-only text has already
    // returned null.
    const qint64 x = isText(value) ? text.toLongLong(&ok) : value.toLongLong(&ok);
    if (!ok)
        throw DataError(invalidValue());
    return x;
}

QVariant toFloat(const QVariant &value)
{
    if (isText(value) && value.toString().trimmed().isEmpty())
        return {};
    bool ok = false;
    const double x = isText(value) ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    if (!ok)
        throw DataError(invalidValue());
    return x;
}

QVariant toBoolean(const QVariant &value)
{
    // Non-text values use QVariant::toBool and are never refused.
    if (!isText(value))
        return value.toBool();
    const QString t = value.toString().trimmed().toLower();
    if (t.isEmpty())
        return {};
    // Matching ignores case and surrounding spaces.
    if (t == u"true" || t == u"1" || t == u"y" || t == u"yes")
        return true;
    if (t == u"false" || t == u"0" || t == u"n" || t == u"no")
        return false;
    throw DataError(invalidValue());
}

QVariant toDateTime(const QVariant &value)
{
    QDateTime dt;
    if (isText(value)) {
        if (value.toString().trimmed().isEmpty())
            return {};
        dt = parseDateTime(value.toString());
        if (!dt.isValid())
            throw DataError(invalidValue());
    } else if (value.typeId() == QMetaType::QDate) {
        // A plain date is stored at the start of its day.
        dt = value.toDate().startOfDay();
    } else {
        dt = value.toDateTime();
    }
    // A non-text value that does not hold a valid date and time becomes null instead of being
    // refused.
    if (!dt.isValid())
        return {};
    return dt;
}

// Canonical decimal text rounded to `scale`; more integer digits than the precision leaves
// room for are refused.
QVariant toDecimal(const QVariant &value, int precision, int scale)
{
    QString text;
    if (isText(value)) {
        if (value.toString().trimmed().isEmpty())
            return {};
        const auto c = decimal::canonical(value.toString());
        if (!c)
            throw DataError(invalidValue());
        text = *c;
    } else if (isFloatingPoint(value)) {
        // Floats are fixed at the field's scale first, so binary noise beyond the scale is dropped
        // before rounding.
        text = decimal::fromDouble(value.toDouble(), scale > 0 ? scale : 0);
    } else if (value.typeId() == QMetaType::Bool) {
        text = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    } else {
        bool ok = false;
        const qint64 x = value.toLongLong(&ok);
        if (!ok)
            throw DataError(invalidValue());
        text = QString::number(x);
    }
    text = decimal::round(text, scale);
    // At most precision minus scale integer digits are allowed. With precision 5 and scale 2,
    // "999.995" rounds to "1000", which has 4 digits and is refused.
    if (precision > 0 && decimal::integerDigits(text) > precision - scale)
        throw DataError(invalidValue());
    return text;
}

} // namespace

QVariant Field::converted(const QVariant &value) const
{
    // Invalid and null input become null for every type before the type switch.
    if (!value.isValid() || value.isNull())
        return {};
    switch (m_type) {
    case FieldType::String:
        return toText(value, m_size);
    case FieldType::WideString:
        return toWideText(value, m_size);
    case FieldType::Memo:
        return toMemo(value);
    case FieldType::Blob:
    case FieldType::Graphic:
        return toBytes(value);
    case FieldType::Integer:
        return toInteger(value);
    case FieldType::Float:
        return toFloat(value);
    case FieldType::Boolean:
        return toBoolean(value);
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        return toDateTime(value);
    case FieldType::Bcd:
        return toDecimal(value, m_precision, m_scale);
    case FieldType::DataSet:
        // Nested data set columns never store a value here.
        return {};
    }
    return {};
}

void Field::setValue(const QVariant &value)
{
    // The raw value is handed to the owner, which decides what to store.
    m_owner->writeValue(*this, value);
}

} // namespace platform::data
