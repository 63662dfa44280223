#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <vector>

#include "platform/dataqt/tablemodel.h"

struct TevGridStyleSheet;

// The tree a grid view shows over the flat model of its data set: one top-level row per record,
// and, when the view has a preview field, one child row under each record holding that field's
// text (drawn across the whole row by the view). Reading never moves the set's current row.
class EvGridModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit EvGridModel(platform::dataqt::DataSetTableModel *source, QObject *parent = nullptr);

    platform::dataqt::DataSetTableModel *source() const { return m_source; }

    void setPreviewColumn(int column);
    int previewColumn() const { return m_preview; }
    void setStyleSheet(const TevGridStyleSheet *sheet);
    // Tells views that every record changed (its look or its height).
    void refreshAll();
    // Whether cells may be edited at all (list views: no).
    void setEditable(bool editable) { m_editable = editable; }
    void setColumnReadOnly(int column, bool readOnly);
    bool columnReadOnly(int column) const;

    static bool isPreview(const QModelIndex &index) { return index.isValid() && index.internalId() != 0; }
    // The record (source row) an index belongs to, preview rows included; -1 for none.
    static int recordOf(const QModelIndex &index);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    QModelIndex sourceIndex(const QModelIndex &index) const;
    void forwardDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    platform::dataqt::DataSetTableModel *m_source;
    int m_preview = -1;
    bool m_editable = true;
    const TevGridStyleSheet *m_sheet = nullptr;
    std::vector<bool> m_readOnly;
};
