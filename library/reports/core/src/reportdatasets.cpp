/*
 * Adapts two row sources to one row-walking interface for the report engine. TfrxDBDataset
 * forwards to a platform data set; BeginWalk and EndWalk bracket a walk, keeping its controls off
 * and then returning to the saved row. TGridDataSet walks a grid's model with a 1-based counter:
 * First takes the row count, and FieldText finds the column by field name.
 */
#include "library/reports/core/reportdatasets.h"

#include <QAbstractItemModel>

#include "platform/data/dataset.h"
#include "platform/data/field.h"

// ---- data sets of the table engine ---------------------------------------------------------

void TfrxDBDataset::First()
{
    m_set->first();
}
void TfrxDBDataset::Next()
{
    m_set->next();
}
void TfrxDBDataset::Prior()
{
    m_set->prior();
}
bool TfrxDBDataset::Eof() const
{
    // An inactive or empty set reads as finished, so a walk over it prints no rows.
    return !m_set->active() || m_set->isEmpty() || m_set->eof();
}
int TfrxDBDataset::RecordCount() const
{
    return m_set->active() ? m_set->recordCount() : 0;
}

QString TfrxDBDataset::FieldText(const QString &field) const
{
    if (!m_set->active() || m_set->isEmpty())
        return {};
    const platform::data::Field *f = m_set->findField(field);
    return f ? f->displayText() : QString();
}

void TfrxDBDataset::BeginWalk()
{
    // -1 marks that there was no position to return to; EndWalk then leaves the cursor where the
    // walk ended.
    m_savedIndex = m_set->active() ? m_set->currentIndex() : -1;
    m_set->disableControls();
}

// The window's grids and editors stay on the row the user had chosen.
void TfrxDBDataset::EndWalk()
{
    // The saved row is used only if it still exists, since the set may have fewer rows now.
    if (m_savedIndex >= 0 && m_savedIndex < m_set->recordCount())
        m_set->moveTo(m_savedIndex);
    m_set->enableControls();
}

// ---- grid views ----------------------------------------------------------------------------

void TGridDataSet::First()
{
    // The row count is taken once here, so Next and Eof need First to have run. FCnt 1 is the
    // first row.
    FRows = FGridView.Model ? FGridView.Model->rowCount() : 0;
    FCnt = 1;
}

void TGridDataSet::Next()
{
    ++FCnt;
}

void TGridDataSet::Prior()
{
    if (FCnt > 1)
        --FCnt;
}

bool TGridDataSet::Eof() const
{
    return FCnt > FRows || !FGridView.Model;
}

QString TGridDataSet::FieldText(const QString &field) const
{
    const QAbstractItemModel *model = FGridView.Model;
    // Also checked against the model's current row count, in case rows were removed after First.
    if (!model || FCnt < 1 || FCnt > FRows || FCnt > model->rowCount())
        return {};
    for (const TGridColumn &c : FGridView.Columns) {
        // Field names match columns case-insensitively, and the first match wins; an unknown field
        // gives empty text. FCnt 1 reads model row 0.
        if (c.FieldName.compare(field, Qt::CaseInsensitive) == 0)
            return model->data(model->index(FCnt - 1, c.ModelColumn), Qt::DisplayRole).toString();
    }
    return {};
}
