#pragma once

#include <QList>
#include <QString>

#include "platform/data/dataset.h"

// Filling a list from a spreadsheet file laid out as the list's own export: a row of headings,
// then one row per record with the columns in the order of the list's grid columns.
namespace evgrid {

struct ImportColumn {
    enum Kind {
        Text, // the cell's text (numbers without ".0", dates as "yyyy/mm/dd")
        Date, // a date cell, or a text the field reads as a date
        Flag, // 1 when the cell holds any text after trimming, otherwise left empty (never 0)
    };
    QString fieldName; // empty: the column is skipped
    Kind kind = Text;
};

// Reads the .xls file first (a file that is not one throws and leaves the list as it was),
// then deletes every row of `list` and appends one row per sheet row below the headings.
// A row whose values or post fail is cancelled and reported through the error display; the
// next rows still come in. A text longer than its field holds fails its row (it is never cut). Rows whose cells are all
// empty are skipped. Nothing is applied. Returns the number of rows added.
int ImportXlsRows(platform::data::DataSet &list, const QString &fileName, const QList<ImportColumn> &columns);

// The "匯入" of a staff list: asks for an .xls file and for "刪除現有資料並匯入?", then
// ImportXlsRows. Returns false when the user stopped before anything changed.
bool ImportStaffList(platform::data::DataSet &list, const QList<ImportColumn> &columns);

} // namespace evgrid
