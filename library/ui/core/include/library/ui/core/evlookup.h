#pragma once

#include <QAbstractTableModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "platform/dataqt/datasource.h"

namespace platform::data {
class Field;
}

// One column of a lookup combo's drop-down list.
struct TevLookupListColumn {
    QString FieldName;
    QString Caption; // header text: the field's display label
    int Width = 0;   // pixels
    Qt::Alignment HeaderAlignment = Qt::AlignHCenter;
};

// The rows of a data set as a lookup list: the given columns, one row per record, read without
// moving the set's current row. Follows the set's resets, inserts, deletes and posts.
class EvLookupListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    EvLookupListModel(platform::dataqt::DataSource *source, std::vector<TevLookupListColumn> columns,
                      QString keyFieldNames, QObject *parent = nullptr);
    ~EvLookupListModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The key value of a row (the values of several key fields as a QVariantList).
    QVariant keyAt(int row) const;
    // The row whose key equals `key`, compared as the key field stores it; -1 when none.
    int rowOfKey(const QVariant &key) const;
    // Text of a column in a row.
    QString textAt(int row, int column) const;

private:
    void reload();

    QPointer<platform::dataqt::DataSource> m_source;
    std::vector<TevLookupListColumn> m_columns;
    QString m_keyFieldNames;
    int m_rows = 0;
};

// The settings of a lookup combo, shared by the editors that take it: the list's data source,
// its key fields, the columns shown in the drop-down, the drop-down's rows and width, whether
// choosing a value moves the list's current row (sync), and the key that clears the value.
// The drop-down never opens by itself when the editor is entered, and only listed keys can be
// chosen.
class TevEditRepositoryLookupComboBoxItem : public QObject
{
    Q_OBJECT
public:
    explicit TevEditRepositoryLookupComboBoxItem(QObject *owner = nullptr);

    QPointer<platform::dataqt::DataSource> ListSource;
    QString KeyFieldNames;
    std::vector<TevLookupListColumn> ListColumns;
    int DropDownRows = 8;
    int DropDownWidth = 0; // pixels; 0 sizes the drop-down to its columns
    bool DropDownAutoWidth = true;
    bool SyncMode = false; // choosing a value moves the list set to its row
    int ClearKey = 0;      // a Qt::Key, 0 for none
    bool ImmediateDropDown = false;

    // The width the drop-down takes: DropDownWidth, or the columns' widths added up.
    int dropDownWidth() const;
};

// A lookup-combo item over the rows of `listSource`'s data set: key `aKey`, one column per field
// of `aList` (header centred, width from evsizing::lookupColumn), 40 drop-down rows, width nWidth
// when above 0 and otherwise from the columns, sync on, Delete clears, no drop-down on entry.
// The item is owned by `owner`.
TevEditRepositoryLookupComboBoxItem *NewLookupProperties(QObject *owner, platform::dataqt::DataSource *listSource,
                                                         const platform::data::Field &aKey,
                                                         const std::vector<const platform::data::Field *> &aList,
                                                         int nWidth);

// Drop-down rows of a lookup combo made by NewLookupProperties.
inline constexpr int kLookupDropDownRows = 40;
