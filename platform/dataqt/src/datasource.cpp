/*
 * Relays a data set's events as Qt signals. The constructor subscribes a callback that hands each
 * event to onEvent, and the destructor drops that subscription. The table model is built on first
 * request and then shared.
 */
#include "platform/dataqt/datasource.h"

#include "platform/dataqt/tablemodel.h"

namespace platform::dataqt {

using platform::data::DataEvent;

DataSource::DataSource(platform::data::DataSet &dataSet, QObject *parent) : QObject(parent), m_set(&dataSet)
{
    m_subscription = m_set->subscribe([this](const DataEvent &e) { onEvent(e); });
}

DataSource::~DataSource()
{
    m_set->unsubscribe(m_subscription);
}

DataSetTableModel *DataSource::tableModel()
{
    // The model is parented to this object, so Qt deletes it along with the source.
    if (!m_model)
        m_model = new DataSetTableModel(*m_set, this);
    return m_model;
}

void DataSource::onEvent(const DataEvent &event)
{
    switch (event.kind) {
    case DataEvent::Reset:
        emit reset();
        // A reset event has no row of its own, so the current row and the state are read from the
        // set.
        emit currentRowChanged(m_set->currentIndex());
        emit stateChanged(m_set->state());
        break;
    case DataEvent::CurrentChanged:
        emit currentRowChanged(event.row);
        break;
    case DataEvent::StateChanged:
        emit stateChanged(m_set->state());
        break;
    case DataEvent::FieldChanged:
        emit fieldChanged(event.field);
        break;
    case DataEvent::RowChanged:
    case DataEvent::RowInserted:
    case DataEvent::RowRemoved:
        emit rowChanged(event.row);
        break;
    }
}

} // namespace platform::dataqt
