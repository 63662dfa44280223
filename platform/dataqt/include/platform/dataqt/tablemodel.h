#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "platform/data/dataset.h"

namespace platform::dataqt {

// A table model over a data set: one column per visible field (nested fields excluded),
// one row per record. Reading any row never moves the set's current row. Editing a cell
// makes that row current and puts the set into edit state (posting is left to the editor,
// as in a grid that posts when the row is left). BCD(1,0) fields are check boxes.
class DataSetTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetTableModel(platform::data::DataSet &dataSet, QObject *parent = nullptr);
    ~DataSetTableModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    platform::data::Field *fieldAt(int column) const;
    int columnOf(const QString &fieldName) const;
    platform::data::DataSet &dataSet() const { return *m_set; }
    static bool isCheckBoxField(const platform::data::Field &field);

signals:
    void currentRowChanged(int row);
    // An edit the data set refused (the message is the engine's text).
    void editFailed(const QString &message);

private:
    void onEvent(const platform::data::DataEvent &event);
    void refreshColumns();

    platform::data::DataSet *m_set;
    int m_subscription = 0;
    int m_rows = 0;
    std::vector<platform::data::Field *> m_columns;
};

} // namespace platform::dataqt
