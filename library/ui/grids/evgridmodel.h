#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <map>
#include <optional>
#include <vector>

#include "platform/dataqt/tablemodel.h"

struct TevGridStyleSheet;

// The tree a grid view shows over the flat model of its data set: one top-level row per record,
// and, when the view has a preview field, one child row under each record holding that field's
// text (drawn across the whole row by the view). Reading never moves the set's current row.
//
// The user may sort the rows by a column and filter them by the text a column shows: that
// changes only what the view shows and in which order (top-level row r shows record
// recordOfRow(r)); the data set keeps its rows, their order and its current row.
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
    int recordOf(const QModelIndex &index) const;
    int recordOfRow(int row) const;
    // The top-level row showing a record; -1 when the filter hides it.
    int rowOfRecord(int record) const;

    // Sorting by a column's values (-1: the data set's order) and filtering by the texts columns
    // show (one accepted text per column; nullopt clears). Both apply at once and stay applied
    // while rows come and go.
    void setSort(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void setFilter(int column, const std::optional<QString> &text);
    std::optional<QString> filterOf(int column) const;
    void clearFilters();
    bool hasFilter() const { return !m_filters.empty(); }
    // What a cell shows, as the filter compares it: its text, or "(勾選)" / "(未勾選)" for a
    // check box.
    QString filterText(int record, int column) const;
    // The filter texts of a column over every record, each once, sorted ("" for empty cells).
    QStringList distinctTexts(int column) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A typed value the cell's field refuses (a text longer than the field holds) is not stored:
    // the refusal is shown and false returned, as the editors do (RequireFits).
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    // Why the cell's field would refuse `value` (the size message); none when it takes it.
    std::optional<QString> refusalOf(const QModelIndex &index, const QVariant &value) const;

private:
    QModelIndex sourceIndex(const QModelIndex &index) const;
    void forwardDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    bool mapped() const { return m_sortColumn >= 0 || !m_filters.empty(); }
    std::vector<int> orderedRecords() const;
    void rebuild(); // resets the model

    platform::dataqt::DataSetTableModel *m_source;
    int m_preview = -1;
    bool m_editable = true;
    const TevGridStyleSheet *m_sheet = nullptr;
    std::vector<bool> m_readOnly;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::map<int, QString> m_filters;
    std::vector<int> m_order; // row -> record while sorted or filtered
    bool m_resetting = false; // a source change is being taken in as a reset
};
