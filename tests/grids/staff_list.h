#pragma once

#include <QDateTime>
#include <QWidget>
#include <memory>

#include "library/ui/grids/evgrid.h"
#include "platform/data/dataset.h"
#include "platform/dataqt/datasource.h"

namespace gridtest {

using platform::data::DataSet;
using platform::data::Field;
using platform::data::FieldType;

// A staff-like list held locally: certificate number, name, hire date, a 1/0 "office" flag,
// a file size with a grouped display format, a memo shown as each row's preview, and a
// hidden key.
struct StaffRow {
    QString passId;
    QString name;
    QDate hired;     // invalid: empty
    QVariant office; // 1, 0 or null
    QVariant size;   // integer or null
    QString memo;
};

class StaffList
{
public:
    StaffList();
    void add(const StaffRow &row);
    void addMany(int count);

    DataSet set;
    std::unique_ptr<platform::dataqt::DataSource> source;
};

// The four rows the view tests read.
void fillSample(StaffList &list);

// A top-level window holding one grid with a record view over the list.
struct GridWindow {
    explicit GridWindow(StaffList &list, bool preview = false);
    std::unique_ptr<QWidget> window;
    TevGrid *grid = nullptr;
    TevRecordGridView *view = nullptr;
};

} // namespace gridtest
