/*
 * Helpers a grid view uses to turn a data set's fields into column settings and cell texts:
 * key-field lists, column widths from labels, which fields count as check boxes or stay read-only,
 * and footer summaries and export texts. No helper keeps state. footerText positions its own
 * DataSet::RowReader for each row it reads, while exportText reads whatever row the caller's
 * reader has positioned, so callers scope a reader around it.
 */
#include "library/ui/grids/evgridrules.h"

#include <algorithm>

#include "library/ui/core/evconvert.h"
#include "library/ui/evrepository.h"
#include "platform/data/decimal.h"
#include "platform/dataqt/tablemodel.h"

namespace evgrid {

using platform::data::DataSet;
using platform::data::Field;
using platform::data::FieldKind;
using platform::data::FieldType;

// Fields whose provider flags include pfInKey, in field order, joined with ';'; an empty string
// when no field is in the key.
QString GetKeyFieldList(const DataSet &dataSet)
{
    QStringList names;
    for (const Field *f : dataSet.fields()) {
        if (f->providerFlags() & platform::data::pfInKey)
            names << f->fieldName();
    }
    return names.join(QLatin1Char(';'));
}

bool isMultiLineLabel(const QString &label)
{
    return label.contains(QLatin1Char('\n'));
}

// Pixels from the widest label line or the display width, whichever is larger, at 8 px a unit plus
// 6: 10 units give 86, and 88 once an open set adds its 2.
int columnWidth(const QString &label, int displayWidth, bool dataSetOpen)
{
    int units = 0;
    const QStringList lines = label.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        QString text = line;
        text.remove(QLatin1Char('\r'));
        units = std::max(units, std::max(displayWidth, evconvert::ansiWidth(text)));
    }
    int width = units * 8 + 6;
    // Only an open set widens for long labels: a three-character label over a display width of 2
    // gets at least 3*16+4 = 52, then 54.
    if (dataSetOpen) {
        // Labels wider than the values they head: make room for the label's first line at
        // sixteen pixels a character, whatever its code-page width.
        if (displayWidth < 2 * int(label.size())) {
            const QString first = label.section(QLatin1Char('\n'), 0, 0);
            width = std::max(width, int(first.size()) * 16 + 4);
        }
        width += 2;
    }
    return width;
}

bool isCheckBoxField(const Field &field)
{
    // While the global KeepBcdAsNumber is set, no field counts as a check box, whatever the table
    // model says of it.
    return !::KeepBcdAsNumber && platform::dataqt::DataSetTableModel::isCheckBoxField(field);
}

bool isReadOnlyColumn(const Field &field)
{
    const auto flags = field.providerFlags();
    // Read-only when calculated or marked read-only, or when the provider flags are exactly zero
    // or exactly pfInUpdate alone; pfInUpdate combined with other flags stays editable.
    return field.kind() == FieldKind::Calculated || field.readOnly() || flags == 0
        || flags == platform::data::pfInUpdate;
}

bool isMemoField(const Field &field)
{
    return field.dataType() == FieldType::Memo;
}

bool isNumericField(const Field &field)
{
    switch (field.dataType()) {
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Bcd:
        return true;
    default:
        return false;
    }
}

QString footerFormat(const Field &field, const QString &picture)
{
    // An explicit picture wins; numeric fields fall back to their display format; anything still
    // empty becomes "0".
    QString format = picture;
    if (format.isEmpty() && isNumericField(field))
        format = field.displayFormat();
    return format.isEmpty() ? QStringLiteral("0") : format;
}

QString footerText(const Field &field, SummaryKind kind, const QString &format,
                   const std::optional<std::vector<int>> &records)
{
    const DataSet &set = field.dataSet();
    // Summarises the given records (the caller passes them in view order) or every record when
    // nullopt. Count counts rows, nulls included; other kinds add asFloat over non-null values.
    // None or an inactive set gives empty text.
    if (kind == SummaryKind::None || !set.active())
        return {};
    std::vector<int> rows;
    if (records) {
        rows = *records;
    } else {
        for (int row = 0; row < set.recordCount(); ++row)
            rows.push_back(row);
    }
    double total = 0;
    if (kind == SummaryKind::Count) {
        total = double(rows.size());
    } else {
        for (const int row : rows) {
            DataSet::RowReader reader(set, row);
            if (!field.isNull())
                total += field.asFloat();
        }
    }
    namespace decimal = platform::data::decimal;
    return decimal::format(decimal::fromDouble(total, 6), format);
}

QString exportText(const Field &field)
{
    // Check boxes export "1" when set (non-null and non-zero) and empty text otherwise, so
    // unchecked and null cells come out alike.
    if (isCheckBoxField(field))
        return !field.isNull() && field.asInteger() != 0 ? QStringLiteral("1") : QString();
    return field.displayText();
}

} // namespace evgrid
