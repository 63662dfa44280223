#pragma once

#include <QObject>

#include "platform/data/dataset.h"

namespace platform::dataqt {

class DataSetTableModel;

// The Qt face of one data set for data-aware editors and grids: signals for the current
// row, the state and field changes, and one reset after controls are enabled again.
// The data set must outlive its data sources (the data set's owner owns both).
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(platform::data::DataSet &dataSet, QObject *parent = nullptr);
    ~DataSource() override;

    platform::data::DataSet &dataSet() const { return *m_set; }
    // A table model over the set, made on first use and owned by this source.
    DataSetTableModel *tableModel();

signals:
    void reset();
    void currentRowChanged(int row);
    void stateChanged(platform::data::DataSetState state);
    void fieldChanged(const platform::data::Field *field);
    void rowChanged(int row);

private:
    void onEvent(const platform::data::DataEvent &event);

    platform::data::DataSet *m_set;
    int m_subscription = 0;
    DataSetTableModel *m_model = nullptr;
};

} // namespace platform::dataqt
