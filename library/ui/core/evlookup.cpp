/*
 * Presents a data set's records as a lookup list and builds the settings of a lookup combo around
 * it. EvLookupListModel caches a row count and refreshes it by resetting itself whenever its
 * DataSource resets or reports a changed row. Cell text and keys are read row by row through a
 * RowReader, and rowOfKey scans those keys linearly. NewLookupProperties fills a
 * TevEditRepositoryLookupComboBoxItem with columns sized by evsizing and fixed drop-down settings.
 */
#include "library/ui/core/evlookup.h"

#include "library/ui/core/evsizing.h"
#include "platform/data/dataset.h"

using platform::data::DataEvent;
using platform::data::DataSet;
using platform::data::Field;

EvLookupListModel::EvLookupListModel(platform::dataqt::DataSource *source, std::vector<TevLookupListColumn> columns,
                                     QString keyFieldNames, QObject *parent)
    : QAbstractTableModel(parent), m_source(source), m_columns(std::move(columns)),
      m_keyFieldNames(std::move(keyFieldNames))
{
    // Without a source the model stays empty and connects to nothing. The readers below also check
    // m_source, which the QPointer clears if the source is destroyed.
    if (!source)
        return;
    const DataSet &set = source->dataSet();
    // An inactive data set shows no rows.
    m_rows = set.active() ? set.recordCount() : 0;
    // Qt connections end with either side; the list shows posted rows only.
    connect(source, &platform::dataqt::DataSource::reset, this, &EvLookupListModel::reload);
    connect(source, &platform::dataqt::DataSource::rowChanged, this, &EvLookupListModel::reload);
}

EvLookupListModel::~EvLookupListModel() = default;

void EvLookupListModel::reload()
{
    beginResetModel();
    const DataSet &set = m_source->dataSet();
    m_rows = set.active() ? set.recordCount() : 0;
    endResetModel();
}

int EvLookupListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int EvLookupListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString EvLookupListModel::textAt(int row, int column) const
{
    // Rows are bounded by the cached count, not by the set's live count, so rows past it read
    // empty until the next reload.
    if (!m_source || row < 0 || row >= m_rows || column < 0 || column >= int(m_columns.size()))
        return {};
    const DataSet &set = m_source->dataSet();
    // The field is looked up by name on each call; a column naming a missing field shows empty
    // text.
    const Field *f = set.findField(m_columns[std::size_t(column)].FieldName);
    if (!f)
        return {};
    // The reader stays in scope across the read below, so the text comes from `row`.
    DataSet::RowReader reader(set, row);
    return f->displayText();
}

QVariant EvLookupListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return textAt(index.row(), index.column());
    // UserRole gives the row's key, as keyAt builds it.
    if (role == Qt::UserRole)
        return keyAt(index.row());
    return {};
}

QVariant EvLookupListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return {};
    const TevLookupListColumn &c = m_columns[std::size_t(section)];
    if (role == Qt::DisplayRole)
        return c.Caption;
    if (role == Qt::TextAlignmentRole)
        return int(c.HeaderAlignment | Qt::AlignVCenter);
    return {};
}

QVariant EvLookupListModel::keyAt(int row) const
{
    if (!m_source || row < 0 || row >= m_rows)
        return {};
    const DataSet &set = m_source->dataSet();
    // Key names are separated by semicolons, with empty names skipped, and a missing key field
    // contributes a null value in its place. With one name the bare value is returned, otherwise
    // the list, so "A;B" gives a two-item list.
    const QStringList names = m_keyFieldNames.split(u';', Qt::SkipEmptyParts);
    DataSet::RowReader reader(set, row);
    QVariantList values;
    for (const QString &name : names) {
        const Field *f = set.findField(name);
        values << (f ? f->value() : QVariant());
    }
    return values.size() == 1 ? values.front() : QVariant(values);
}

int EvLookupListModel::rowOfKey(const QVariant &key) const
{
    if (!key.isValid() || key.isNull() || !m_source)
        return -1;
    const DataSet &set = m_source->dataSet();
    const QStringList names = m_keyFieldNames.split(u';', Qt::SkipEmptyParts);
    // A single key field takes `key` as it is; several key fields expect a list of the same
    // length, else -1. Each wanted value is first converted to the field's stored form, and a
    // value the field rejects with DataError gives -1 instead of an exception.
    const QVariantList wanted = names.size() == 1 ? QVariantList{key} : key.toList();
    if (wanted.size() != names.size())
        return -1;
    QVariantList normalizedWanted;
    try {
        for (int i = 0; i < names.size(); ++i) {
            const Field *f = set.findField(names[i]);
            if (!f)
                return -1;
            normalizedWanted << f->normalized(wanted[i]);
        }
    } catch (const platform::data::DataError &) {
        return -1;
    }
    // Scans the cached rows in order, comparing each row's key list with the normalized values;
    // the first match wins.
    for (int row = 0; row < m_rows; ++row) {
        const QVariant k = keyAt(row);
        const QVariantList have = names.size() == 1 ? QVariantList{k} : k.toList();
        if (have == normalizedWanted)
            return row;
    }
    return -1;
}

TevEditRepositoryLookupComboBoxItem::TevEditRepositoryLookupComboBoxItem(QObject *owner) : QObject(owner) {}

int TevEditRepositoryLookupComboBoxItem::dropDownWidth() const
{
    // A width of 0 or less falls back to the sum of the columns; columns of 80 and 120 give 200.
    if (DropDownWidth > 0)
        return DropDownWidth;
    int sum = 0;
    for (const TevLookupListColumn &c : ListColumns)
        sum += c.Width;
    return sum;
}

TevEditRepositoryLookupComboBoxItem *NewLookupProperties(QObject *owner, platform::dataqt::DataSource *listSource,
                                                         const Field &aKey, const std::vector<const Field *> &aList,
                                                         int nWidth)
{
    auto *item = new TevEditRepositoryLookupComboBoxItem(owner);
    item->ListSource = listSource;
    item->KeyFieldNames = aKey.fieldName();
    // Null entries in aList are skipped, so there can be fewer columns than entries.
    for (const Field *f : aList) {
        if (!f)
            continue;
        item->ListColumns.push_back({f->fieldName(), f->displayLabel(),
                                     evsizing::lookupColumn(f->displayWidth(), f->displayLabel()), Qt::AlignHCenter});
    }
    item->DropDownRows = kLookupDropDownRows;
    // A positive nWidth fixes the width. Otherwise the width is 0 and auto width is on, which
    // dropDownWidth resolves to the column sum.
    item->DropDownWidth = nWidth > 0 ? nWidth : 0;
    item->DropDownAutoWidth = nWidth <= 0;
    item->SyncMode = true;
    item->ClearKey = Qt::Key_Delete;
    item->ImmediateDropDown = false;
    return item;
}
