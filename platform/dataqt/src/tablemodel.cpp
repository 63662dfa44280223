/*
 * Presents a data set as a flat Qt table. The columns are a cached list of the set's field
 * pointers, rebuilt on reset. The row count is cached in m_rows and changes only inside onEvent,
 * between Qt's begin and end calls. Reads go through a row reader. An edit makes its row current
 * and puts the set in edit state before the field is assigned, and views refresh from the events
 * that come back.
 */
#include "platform/dataqt/tablemodel.h"

#include "platform/data/decimal.h"

namespace platform::dataqt {

using platform::data::DataError;
using platform::data::DataEvent;
using platform::data::DataSet;
using platform::data::Field;
using platform::data::FieldKind;
using platform::data::FieldType;

DataSetTableModel::DataSetTableModel(DataSet &dataSet, QObject *parent) : QAbstractTableModel(parent), m_set(&dataSet)
{
    refreshColumns();
    m_rows = m_set->active() ? m_set->recordCount() : 0;
    // Subscribing last means no event reaches onEvent before the columns and the row count exist.
    m_subscription = m_set->subscribe([this](const DataEvent &e) { onEvent(e); });
}

DataSetTableModel::~DataSetTableModel()
{
    m_set->unsubscribe(m_subscription);
}

bool DataSetTableModel::isCheckBoxField(const Field &field)
{
    return field.dataType() == FieldType::Bcd && field.precision() == 1 && field.scale() == 0;
}

void DataSetTableModel::refreshColumns()
{
    m_columns.clear();
    // Keeps the set's field order but gives hidden and nested data-set fields no column, so column
    // numbers can differ from the set's field positions.
    for (Field *f : m_set->fields()) {
        if (f->visible() && f->dataType() != FieldType::DataSet)
            m_columns.push_back(f);
    }
}

Field *DataSetTableModel::fieldAt(int column) const
{
    return column >= 0 && column < int(m_columns.size()) ? m_columns[std::size_t(column)] : nullptr;
}

int DataSetTableModel::columnOf(const QString &fieldName) const
{
    for (int i = 0; i < int(m_columns.size()); ++i) {
        // The comparison ignores case and the first match wins, so "name" finds a field called
        // "NAME"; no match gives -1.
        if (m_columns[std::size_t(i)]->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DataSetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataSetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetTableModel::data(const QModelIndex &index, int role) const
{
    Field *f = fieldAt(index.column());
    // Bounds use the set's own record count, not the cached m_rows; an out-of-range row or unknown
    // column gives an empty value.
    if (!f || index.row() < 0 || index.row() >= m_set->recordCount())
        return {};
    DataSet::RowReader reader(*m_set, index.row());
    switch (role) {
    case Qt::DisplayRole:
        // Check-box cells have no text; the view draws only the box from CheckStateRole.
        return isCheckBoxField(*f) ? QVariant() : QVariant(f->displayText());
    case Qt::EditRole:
        return f->value();
    case Qt::CheckStateRole:
        if (!isCheckBoxField(*f))
            return {};
        return f->asInteger() != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        switch (f->dataType()) {
        case FieldType::Bcd:
        case FieldType::Integer:
        case FieldType::Float:
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
        }
    default:
        return {};
    }
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const Field *f = fieldAt(section);
    return f ? QVariant(f->displayLabel()) : QVariant();
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex &index) const
{
    const Field *f = fieldAt(index.column());
    if (!f)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Only fields of kind Data can change, and only when neither the field nor the whole set is
    // read-only.
    const bool editable = f->kind() == FieldKind::Data && !f->readOnly() && !m_set->readOnly();
    if (editable)
        flags |= isCheckBoxField(*f) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

bool DataSetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Field *f = fieldAt(index.column());
    if (!f || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    try {
        // The set edits through its current record, so the row is made current and edit state is
        // entered before the value is assigned.
        m_set->moveTo(index.row());
        m_set->edit();
        if (role == Qt::CheckStateRole)
            f->setValue(value.toInt() == Qt::Checked ? 1 : 0);
        else if (role == Qt::EditRole)
            f->setValue(value);
        else
            return false;
    } catch (const DataError &e) {
        // The exception stops here: the view gets false, and listeners receive the engine's text.
        emit editFailed(e.message());
        return false;
    }
    // No dataChanged is emitted here; views repaint from the FieldChanged or RowChanged events
    // that onEvent handles.
    return true;
}

void DataSetTableModel::onEvent(const DataEvent &event)
{
    switch (event.kind) {
    case DataEvent::Reset:
        // Columns may differ after a reset, so columns and rows are both rebuilt inside one model
        // reset.
        beginResetModel();
        refreshColumns();
        m_rows = m_set->active() ? m_set->recordCount() : 0;
        endResetModel();
        emit currentRowChanged(m_set->currentIndex());
        break;
    case DataEvent::RowInserted:
        // Each event covers one row; m_rows is re-read between begin and end because Qt needs the
        // count to change inside that bracket.
        beginInsertRows({}, event.row, event.row);
        m_rows = m_set->recordCount();
        endInsertRows();
        break;
    case DataEvent::RowRemoved:
        beginRemoveRows({}, event.row, event.row);
        m_rows = m_set->recordCount();
        endRemoveRows();
        break;
    case DataEvent::RowChanged:
    case DataEvent::FieldChanged:
        // The whole row, from column 0 to the last, is repainted. A row outside the cached count,
        // or a table with no columns, sends no signal.
        if (event.row >= 0 && event.row < m_rows && !m_columns.empty())
            emit dataChanged(index(event.row, 0), index(event.row, int(m_columns.size()) - 1));
        break;
    case DataEvent::CurrentChanged:
        emit currentRowChanged(event.row);
        break;
    case DataEvent::StateChanged:
        break;
    }
}

} // namespace platform::dataqt
