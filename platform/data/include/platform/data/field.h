#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

#include "platform/data/provider.h"

namespace platform::data {

class DataSet;

enum class FieldKind { Data, Calculated, Lookup };

// How a field takes part when changes are applied: written (update), compared to find the
// row (where), identifying the row (key). No flags: never sent.
enum ProviderFlag : unsigned { pfInUpdate = 1, pfInWhere = 2, pfInKey = 4 };
using ProviderFlags = unsigned;
inline constexpr ProviderFlags DefaultProviderFlags = pfInUpdate | pfInWhere;
inline constexpr ProviderFlags KeyProviderFlags = pfInUpdate | pfInWhere | pfInKey;

// One column of a data set as callers see it: attributes, typed access to the value in the
// current row (or in the row a reader has selected), and the change event.
//
// Null rules: with no current row every field reads null; asInteger/asDateTime of null give
// 0 / an invalid date-time, asString gives "". Assigning "" to a string or memo field or
// zero bytes to a blob stores null. Strings are cut to `size` code-page-950 bytes at a
// character boundary; characters the code page lacks become '?'.
class Field
{
public:
    Field(DataSet &owner, QString name, FieldType type, int size, FieldKind kind);
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    DataSet &dataSet() const { return *m_owner; }
    const QString &fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    FieldKind kind() const { return m_kind; }
    bool isData() const { return m_kind == FieldKind::Data; }
    int index() const;

    int size() const { return m_size; }
    Field &setSize(int size);
    int precision() const { return m_precision; }
    Field &setPrecision(int precision);
    int scale() const { return m_scale; }
    Field &setScale(int scale);
    // Numeric fields: the smallest and largest value a row may take (null: no bound). Values
    // outside are refused when written.
    const QVariant &minValue() const { return m_minValue; }
    Field &setMinValue(const QVariant &value);
    const QVariant &maxValue() const { return m_maxValue; }
    Field &setMaxValue(const QVariant &value);
    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    Field &setDisplayLabel(const QString &label);
    int displayWidth() const;
    Field &setDisplayWidth(int width);
    const QString &displayFormat() const { return m_displayFormat; }
    Field &setDisplayFormat(const QString &format);
    const QString &editFormat() const { return m_editFormat; }
    Field &setEditFormat(const QString &format);
    bool visible() const { return m_visible; }
    Field &setVisible(bool visible);
    bool required() const { return m_required; }
    Field &setRequired(bool required);
    bool readOnly() const { return m_readOnly || m_kind == FieldKind::Lookup; }
    Field &setReadOnly(bool readOnly);
    ProviderFlags providerFlags() const { return m_flags; }
    Field &setProviderFlags(ProviderFlags flags);

    // Lookup fields: the value of `resultField` in the row of `lookupSet` whose
    // `lookupKeyFields` equal this row's `keyFields` (names joined by ';').
    Field &setLookup(DataSet *lookupSet, const QString &keyFields, const QString &lookupKeyFields,
                     const QString &resultField);
    DataSet *lookupDataSet() const { return m_lookupSet; }
    const QString &keyFields() const { return m_keyFields; }
    const QString &lookupKeyFields() const { return m_lookupKeyFields; }
    const QString &lookupResultField() const { return m_lookupResult; }

    // A calculated field may compute itself instead of relying on the set's calc handler.
    Field &setCompute(std::function<QVariant(const DataSet &)> compute);

    QVariant value() const;
    bool isNull() const;
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;
    QString displayText() const;
    // Original value of the current row as fetched or last applied (the current value for
    // unchanged or inserted rows).
    QVariant oldValue() const;

    void setValue(const QVariant &value);
    void setAsString(const QString &text) { setValue(text); }
    void clear() { setValue(QVariant()); }

    // Called after the value changed in edit or insert state.
    std::function<void(Field &)> onChange;

    // The value a QVariant takes once stored in this field (throws DataError on bad input).
    QVariant normalized(const QVariant &value) const;

private:
    friend class DataSet;
    QVariant converted(const QVariant &value) const;
    void checkRange(const QVariant &value) const;

    DataSet *m_owner;
    QString m_name;
    FieldType m_type;
    FieldKind m_kind;
    int m_size = 0;
    int m_precision = 0;
    int m_scale = 0;
    QVariant m_minValue, m_maxValue;
    QString m_label;
    int m_displayWidth = -1;
    QString m_displayFormat;
    QString m_qtDateFormat; // m_displayFormat in Qt's notation
    QString m_editFormat;
    bool m_visible = true;
    bool m_required = false;
    bool m_readOnly = false;
    ProviderFlags m_flags = DefaultProviderFlags;
    DataSet *m_lookupSet = nullptr;
    QString m_keyFields, m_lookupKeyFields, m_lookupResult;
    std::function<QVariant(const DataSet &)> m_compute;
    int m_slot = -1;        // storage column, data fields of an open set
    bool m_dynamic = false; // made from the provider's columns, dropped on close
};

// Converts a display format of the original notation ("yyyy/mm/dd hh:nn") to Qt's.
QString toQtDateTimeFormat(const QString &format);

} // namespace platform::data
