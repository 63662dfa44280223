/*
 * Implements the grid's two-level model over a flat data-set table model. Top-level indexes carry
 * internal id 0 and map row for row onto the source. Each preview child carries its parent's row
 * plus one as its id, so parent() and recordOf() rebuild the record without stored pointers. The
 * constructor relays the source's structural signals as matching begin/end pairs, and
 * forwardDataChanged repeats cell changes for the preview children. The sheet, the read-only
 * columns and the editable switch only shape data() and flags(), and edits pass to the source
 * through sourceIndex().
 */
#include "evgridmodel.h"

#include "grids/evgridstyle.h"
#include "ui/evlook.h"

using platform::dataqt::DataSetTableModel;

EvGridModel::EvGridModel(DataSetTableModel *source, QObject *parent) : QAbstractItemModel(parent), m_source(source)
{
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    // The source is flat, so its parent is ignored and insertions are relayed as top-level rows.
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(source, &QAbstractItemModel::dataChanged, this, &EvGridModel::forwardDataChanged);
    // Preview children are addressed by their parent's row, which a reorder would invalidate, so a
    // layout change is relayed as a full reset.
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] { endResetModel(); });
    connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

void EvGridModel::setPreviewColumn(int column)
{
    // Setting or clearing the preview changes every record's child count, hence a reset rather
    // than a data change.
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
    // Skipped on an empty model, where index(0, 0) would be invalid.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void EvGridModel::setColumnReadOnly(int column, bool readOnly)
{
    if (column < 0)
        return;
    // The flags grow on demand, with the new columns not read-only; negative columns were already
    // ignored.
    if (std::size_t(column) >= m_readOnly.size())
        m_readOnly.resize(std::size_t(column) + 1, false);
    m_readOnly[std::size_t(column)] = readOnly;
}

bool EvGridModel::columnReadOnly(int column) const
{
    return column >= 0 && std::size_t(column) < m_readOnly.size() && m_readOnly[std::size_t(column)];
}

int EvGridModel::recordOf(const QModelIndex &index)
{
    if (!index.isValid())
        return -1;
    // A preview child's id is its record plus one, so id 5 means record 4.
    return isPreview(index) ? int(index.internalId()) - 1 : index.row();
}

QModelIndex EvGridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid())
        return row < rowCount() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // Only a record row has a child, only at row 0, and only while a preview column is set. The
    // child's id is the parent row plus one, so it never collides with the top level's 0.
    if (isPreview(parent) || m_preview < 0 || row != 0)
        return {};
    return createIndex(0, column, quintptr(parent.row() + 1));
}

QModelIndex EvGridModel::parent(const QModelIndex &child) const
{
    if (!isPreview(child))
        return {};
    return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int EvGridModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_source->rowCount();
    // Only column 0 of a record owns the preview child, so a view draws one child per record.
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
    // Every column of a preview child maps to the preview column of its record.
    if (isPreview(index))
        return m_source->index(recordOf(index), m_preview);
    return m_source->index(index.row(), index.column());
}

QVariant EvGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (isPreview(index)) {
        switch (role) {
        case Qt::DisplayRole:
            // The other columns stay empty, so the text appears once.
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
        // Read-only colouring applies only in editable grids and takes precedence over the
        // alternating colours. Row 0 takes ContentEven.
        if (m_editable && columnReadOnly(index.column()))
            return evlook::readOnlyColor();
        if (m_sheet) {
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
        // All other roles, display and edit included, come straight from the source cell.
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
    if (isPreview(index))
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    Qt::ItemFlags f = m_source->flags(sourceIndex(index));
    // Both editing and checking are stripped, so setData refuses them as well.
    if (!m_editable || columnReadOnly(index.column()))
        f &= ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    return f;
}

bool EvGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Going through flags() makes preview children, read-only columns and a non-editable grid all
    // refuse, returning false without touching the source.
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    return m_source->setData(sourceIndex(index), value, role);
}

void EvGridModel::forwardDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    emit dataChanged(index(topLeft.row(), topLeft.column()), index(bottomRight.row(), bottomRight.column()));
    if (m_preview >= 0) {
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            const QModelIndex parentIndex = index(row, 0);
            // A preview child reads the same source row, so each changed record refreshes it as
            // well; rows 2 to 4 yield three extra signals.
            emit dataChanged(index(0, 0, parentIndex), index(0, 0, parentIndex));
        }
    }
}
