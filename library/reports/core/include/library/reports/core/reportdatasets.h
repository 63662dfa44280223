#pragma once

#include <QPointer>
#include <QString>
#include <vector>

class QAbstractItemModel;

namespace platform::data {
class DataSet;
}

// The rows a data band walks, and the texts of their fields.
class ReportDataSet
{
public:
    virtual ~ReportDataSet() = default;

    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    virtual bool Eof() const = 0;
    virtual int RecordCount() const = 0;

    // The text a report prints for a field of the current row ("" for unknown fields).
    virtual QString FieldText(const QString &field) const = 0;

    // Called around a whole walk, so a walk can leave its source as it found it.
    virtual void BeginWalk() {}
    virtual void EndWalk() {}
};

// Walks a data set of the table engine; prints fields by their display text. The walk keeps
// the set's current row and does not repaint its controls row by row.
class TfrxDBDataset : public ReportDataSet
{
public:
    explicit TfrxDBDataset(platform::data::DataSet &dataSet) : m_set(&dataSet) {}

    platform::data::DataSet &DataSet() const { return *m_set; }

    void First() override;
    void Next() override;
    void Prior() override;
    bool Eof() const override;
    int RecordCount() const override;
    QString FieldText(const QString &field) const override;
    void BeginWalk() override;
    void EndWalk() override;

private:
    platform::data::DataSet *m_set;
    int m_savedIndex = -1;
};

// A visible column of a grid view as the user sees it, left to right.
struct TGridColumn {
    QString FieldName;   // the name NewDBMemoView refers to
    QString Caption;     // the column's header text
    int Width = 0;       // pixels on screen
    int ModelColumn = 0; // the column of the view's model that shows it
};

// What a report needs of a grid's table view: the model the view shows (filtered and sorted
// as the user sees it) and its visible columns.
struct TGridViewSource {
    QPointer<QAbstractItemModel> Model;
    std::vector<TGridColumn> Columns;
};

// Walks the rows of a grid view in the order the view shows them (its sorting and filtering),
// printing each field as the view displays it.
class TGridDataSet : public ReportDataSet
{
public:
    explicit TGridDataSet(TGridViewSource aGrid) : FGridView(std::move(aGrid)) {}

    void First() override;
    void Next() override;
    void Prior() override;
    bool Eof() const override;
    // The 1-based number of the current row of the walk.
    int RecordCount() const override { return FCnt; }
    QString FieldText(const QString &field) const override;

    int Rows() const { return FRows; }
    const TGridViewSource &GridView() const { return FGridView; }

private:
    int FCnt = 0;
    int FRows = 0;
    TGridViewSource FGridView;
};
