/*
 * Presents a DataSetTableModel as a tree model whose top-level rows are source records, with
 * optional sorting by one column and exact-text filters per column. When mapped() holds, row n
 * shows record m_order[n]; otherwise rows and records match one to one. With a preview column set,
 * each top-level row has one child: its index carries the record plus one as internal id, while
 * top-level indexes carry 0. Source signals are forwarded. Row inserts and removals pass straight
 * through while unmapped, and while mapped they become a reset that rebuilds m_order. The style
 * sheet supplies background, text colour and font roles, and edits are checked by flags and
 * refusalOf before they reach the source.
 */
#include "evgridmodel.h"

#include <algorithm>

#include "library/ui/editors/evfieldlink.h"
#include "library/ui/everror.h"
#include "library/ui/evlook.h"
#include "library/ui/grids/evgridstyle.h"
#include "platform/data/decimal.h"

using platform::dataqt::DataSetTableModel;

EvGridModel::EvGridModel(DataSetTableModel *source, QObject *parent) : QAbstractItemModel(parent), m_source(source)
{
    // In the data set's order the rows follow the source one to one; sorted or filtered, a
    // change of rows is taken in as a reset of the order.
    auto beginChange = [this] {
        // m_resetting keeps a second begin from opening another reset while one is open, and lets
        // only the first matching end close it.
        if (!m_resetting) {
            m_resetting = true;
            beginResetModel();
        }
    };
    auto endChange = [this] {
        if (!m_resetting)
            return;
        // The order is rebuilt at the end of the change, when the source already holds its new
        // rows.
        m_order = mapped() ? orderedRecords() : std::vector<int>();
        m_resetting = false;
        endResetModel();
    };
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, beginChange);
    connect(source, &QAbstractItemModel::modelReset, this, endChange);
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, beginChange);
    connect(source, &QAbstractItemModel::layoutChanged, this, endChange);
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this, beginChange](const QModelIndex &, int first, int last) {
                // While mapped, new records may fall anywhere in the sorted and filtered order, so
                // the insert is taken as a reset.
                if (mapped())
                    beginChange();
                else
                    beginInsertRows({}, first, last);
            });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this, endChange] {
        // This ends the reset opened above when mapped, otherwise the insert begun for the same
        // range.
        if (m_resetting)
            endChange();
        else
            endInsertRows();
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this, beginChange](const QModelIndex &, int first, int last) {
                if (mapped())
                    beginChange();
                else
                    beginRemoveRows({}, first, last);
            });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this, endChange] {
        if (m_resetting)
            endChange();
        else
            endRemoveRows();
    });
    connect(source, &QAbstractItemModel::dataChanged, this, &EvGridModel::forwardDataChanged);
    connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

// ---------------------------------------------------------------- sorting and filtering

namespace {

// Values of one field compared as the field's type: numbers and decimals by value, dates in
// time, texts as the user's locale orders them; empty cells first.
int compareValues(const platform::data::Field *field, const QVariant &a, const QVariant &b)
{
    // Invalid and null values count as empty: two empties are equal, and an empty one sorts before
    // any value.
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn ? 0 : an ? -1 : 1;
    using platform::data::FieldType;
    // Without a field the values are compared as texts.
    switch (field ? field->dataType() : FieldType::String) {
    case FieldType::Bcd:
        // Decimals are compared through their text, which keeps every digit of their value.
        return platform::data::decimal::compare(a.toString(), b.toString());
    case FieldType::Integer:
        return a.toLongLong() < b.toLongLong() ? -1 : a.toLongLong() > b.toLongLong() ? 1 : 0;
    case FieldType::Float:
        return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble() ? 1 : 0;
    case FieldType::Boolean:
        // false sorts before true.
        return int(a.toBool()) - int(b.toBool());
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        return a.toDateTime() < b.toDateTime() ? -1 : a.toDateTime() > b.toDateTime() ? 1 : 0;
    default:
        return QString::localeAwareCompare(a.toString(), b.toString());
    }
}

} // namespace

QString EvGridModel::filterText(int record, int column) const
{
    const QModelIndex cell = m_source->index(record, column);
    // A cell with a check state filters on one of two fixed labels, checked or unchecked, rather
    // than on its display text.
    const QVariant check = m_source->data(cell, Qt::CheckStateRole);
    if (check.isValid())
        return check.toInt() == Qt::Checked ? QStringLiteral("(勾選)") : QStringLiteral("(未勾選)");
    return m_source->data(cell, Qt::DisplayRole).toString();
}

std::vector<int> EvGridModel::orderedRecords() const
{
    const int records = m_source->rowCount();
    std::vector<int> order;
    order.reserve(std::size_t(records));
    for (int record = 0; record < records; ++record) {
        bool shown = true;
        for (const auto &[column, text] : m_filters) {
            // A record is shown only when every filtered column's text equals its filter text
            // exactly.
            if (filterText(record, column) != text) {
                shown = false;
                break;
            }
        }
        if (shown)
            order.push_back(record);
    }
    // A sort column out of range leaves the shown records in source order.
    if (m_sortColumn >= 0 && m_sortColumn < m_source->columnCount()) {
        const platform::data::Field *field = m_source->fieldAt(m_sortColumn);
        // Keys are indexed by record number and read once per shown record, so the comparator does
        // not go back to the source for each comparison.
        std::vector<QVariant> keys(static_cast<std::size_t>(records));
        for (int record : order)
            keys[std::size_t(record)] = m_source->data(m_source->index(record, m_sortColumn), Qt::EditRole);
        // A stable sort keeps records with equal keys in source order, and descending flips the
        // comparison rather than reversing the result, so ties keep that order too.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = compareValues(field, keys[std::size_t(a)], keys[std::size_t(b)]);
            return m_sortOrder == Qt::AscendingOrder ? c < 0 : c > 0;
        });
    }
    return order;
}

void EvGridModel::rebuild()
{
    beginResetModel();
    // A reset makes attached views drop their persistent indexes, selection and current cell.
    m_order = mapped() ? orderedRecords() : std::vector<int>();
    endResetModel();
}

void EvGridModel::setSort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    rebuild();
}

void EvGridModel::setFilter(int column, const std::optional<QString> &text)
{
    // An empty text is still a filter, matching only empty cells; nullopt removes the column's
    // filter.
    if (text)
        m_filters[column] = *text;
    else
        m_filters.erase(column);
    rebuild();
}

std::optional<QString> EvGridModel::filterOf(int column) const
{
    const auto it = m_filters.find(column);
    return it == m_filters.end() ? std::nullopt : std::optional<QString>(it->second);
}

void EvGridModel::clearFilters()
{
    m_filters.clear();
    rebuild();
}

QStringList EvGridModel::distinctTexts(int column) const
{
    QStringList texts;
    // Every record is read, not just the shown ones, so the list also offers values that other
    // filters hide.
    for (int record = 0; record < m_source->rowCount(); ++record)
        texts << filterText(record, column);
    texts.removeDuplicates();
    std::sort(texts.begin(), texts.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    return texts;
}

int EvGridModel::recordOfRow(int row) const
{
    if (!mapped())
        return row >= 0 && row < m_source->rowCount() ? row : -1;
    return row >= 0 && std::size_t(row) < m_order.size() ? m_order[std::size_t(row)] : -1;
}

int EvGridModel::rowOfRecord(int record) const
{
    if (!mapped())
        return record >= 0 && record < m_source->rowCount() ? record : -1;
    // A linear search through the order, one pass per call.
    const auto it = std::find(m_order.begin(), m_order.end(), record);
    return it == m_order.end() ? -1 : int(it - m_order.begin());
}

void EvGridModel::setPreviewColumn(int column)
{
    // A reset, because every top-level row gains or loses its child.
    beginResetModel();
    m_preview = column;
    endResetModel();
}

void EvGridModel::setStyleSheet(const TevGridStyleSheet *sheet)
{
    m_sheet = sheet;
    refreshAll();
}

void EvGridModel::refreshAll()
{
    // An empty model emits nothing.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void EvGridModel::setColumnReadOnly(int column, bool readOnly)
{
    if (column < 0)
        return;
    // The vector grows only as needed, and columns past its end count as not read-only.
    if (std::size_t(column) >= m_readOnly.size())
        m_readOnly.resize(std::size_t(column) + 1, false);
    m_readOnly[std::size_t(column)] = readOnly;
}

bool EvGridModel::columnReadOnly(int column) const
{
    return column >= 0 && std::size_t(column) < m_readOnly.size() && m_readOnly[std::size_t(column)];
}

int EvGridModel::recordOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    // The child's internal id is its record plus one, which keeps 0 for top-level indexes;
    // subtracting 1 recovers the record.
    return isPreview(index) ? int(index.internalId()) - 1 : recordOfRow(index.row());
}

QModelIndex EvGridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid())
        return row < rowCount() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // Only row 0 under a top-level row exists, and only while a preview column is set.
    if (isPreview(parent) || m_preview < 0 || row != 0)
        return {};
    // A top-level row 2 that shows record 7 gets a child with internal id 8.
    return createIndex(0, column, quintptr(recordOfRow(parent.row()) + 1));
}

QModelIndex EvGridModel::parent(const QModelIndex &child) const
{
    if (!isPreview(child))
        return {};
    // The parent row is looked up from the record, so it follows the current sort and filter.
    return createIndex(rowOfRecord(int(child.internalId()) - 1), 0, quintptr(0));
}

int EvGridModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return mapped() ? int(m_order.size()) : m_source->rowCount();
    // Only column 0 of a top-level row has a child.
    if (isPreview(parent) || parent.column() != 0)
        return 0;
    return m_preview >= 0 ? 1 : 0;
}

int EvGridModel::columnCount(const QModelIndex &) const
{
    return m_source->columnCount();
}

bool EvGridModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QModelIndex EvGridModel::sourceIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    // Every column of a preview row maps to the record's cell in the preview column.
    if (isPreview(index))
        return m_source->index(recordOf(index), m_preview);
    return m_source->index(recordOfRow(index.row()), index.column());
}

QVariant EvGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (isPreview(index)) {
        switch (role) {
        case Qt::DisplayRole:
            // Only column 0 carries the preview text; the other columns stay empty.
            return index.column() == 0 ? m_source->data(sourceIndex(index), Qt::DisplayRole) : QVariant();
        case Qt::BackgroundRole:
            return m_sheet && m_sheet->Preview.background ? QVariant(*m_sheet->Preview.background) : QVariant();
        case Qt::ForegroundRole:
            return m_sheet && m_sheet->Preview.text ? QVariant(*m_sheet->Preview.text) : QVariant();
        case Qt::FontRole:
            return m_sheet ? QVariant(m_sheet->fontOf(m_sheet->Preview)) : QVariant();
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::BackgroundRole:
        // The read-only tint applies only while the model is editable, and it wins over the
        // alternating row colours.
        if (m_editable && columnReadOnly(index.column()))
            return evlook::readOnlyColor();
        if (m_sheet) {
            // Even and odd are taken from the view row, not the record, so stripes keep
            // alternating after sorting or filtering.
            const TevGridStyle &s = index.row() % 2 == 0 ? m_sheet->ContentEven : m_sheet->ContentOdd;
            if (s.background)
                return *s.background;
        }
        return {};
    case Qt::ForegroundRole:
        return m_sheet && m_sheet->Content.text ? QVariant(*m_sheet->Content.text) : QVariant();
    case Qt::FontRole:
        return m_sheet ? QVariant(m_sheet->fontOf(m_sheet->Content)) : QVariant();
    default:
        return m_source->data(sourceIndex(index), role);
    }
}

QVariant EvGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role == Qt::FontRole && m_sheet)
            return m_sheet->fontOf(m_sheet->Header);
    }
    return m_source->headerData(section, orientation, role);
}

Qt::ItemFlags EvGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Preview rows are enabled but not selectable or editable, so the selection never takes them.
    if (isPreview(index))
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    Qt::ItemFlags f = m_source->flags(sourceIndex(index));
    // When the model is not editable, or the column is read-only, editing and checking are removed
    // and the source's other flags are kept.
    if (!m_editable || columnReadOnly(index.column()))
        f &= ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    return f;
}

bool EvGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // This check also refuses preview rows, whose flags never include editing.
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    if (role == Qt::EditRole) {
        // Only edit values are checked here; check-state changes go straight to the source.
        if (const std::optional<QString> refusal = refusalOf(index, value)) {
            // The refusal is shown to the user and nothing is stored.
            everror::show(std::make_exception_ptr(EvException(*refusal)));
            return false;
        }
    }
    return m_source->setData(sourceIndex(index), value, role);
}

std::optional<QString> EvGridModel::refusalOf(const QModelIndex &index, const QVariant &value) const
{
    if (!index.isValid() || isPreview(index))
        return std::nullopt;
    // The field is looked up by the source column, which for a table cell is its own column.
    const platform::data::Field *field = m_source->fieldAt(sourceIndex(index).column());
    if (!field)
        return std::nullopt;
    try {
        // RequireFits reports a value that does not fit by throwing an EvException, whose message
        // becomes the refusal text.
        RequireFits(*field, value);
    } catch (const EvException &e) {
        return e.message();
    }
    return std::nullopt;
}

void EvGridModel::forwardDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // Changes that come in during a reset are skipped, since the order rebuilt when it ends reads
    // the new values anyway.
    if (!topLeft.isValid() || !bottomRight.isValid() || m_resetting)
        return;
    if (mapped()) {
        // A changed value may move its row or hide it: the order is made again when it changed.
        std::vector<int> order = orderedRecords();
        if (order != m_order) {
            beginResetModel();
            m_order = std::move(order);
            endResetModel();
            return;
        }
        // Source rows are records; each is mapped to its view row and signalled on its own, since
        // the rows need not be next to each other, and hidden records are skipped.
        for (int record = topLeft.row(); record <= bottomRight.row(); ++record) {
            const int row = rowOfRecord(record);
            if (row < 0)
                continue;
            emit dataChanged(index(row, topLeft.column()), index(row, bottomRight.column()));
            if (m_preview >= 0)
                emit dataChanged(index(0, 0, index(row, 0)), index(0, 0, index(row, 0)));
        }
        return;
    }
    // Unmapped, rows equal records, so the range is forwarded as it came.
    emit dataChanged(index(topLeft.row(), topLeft.column()), index(bottomRight.row(), bottomRight.column()));
    if (m_preview >= 0) {
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            const QModelIndex parentIndex = index(row, 0);
            emit dataChanged(index(0, 0, parentIndex), index(0, 0, parentIndex));
        }
    }
}
