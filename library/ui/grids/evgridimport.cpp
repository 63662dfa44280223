/*
 * Replaces all records of a data set with the rows of an xls sheet. Each ImportColumn maps a sheet
 * column, by position, to a field or to none, and its kind decides how a cell becomes a value.
 * Rows are taken one at a time. A row with a refused cell, or one that leaves a required field
 * empty, is cancelled and reported through the error display, and the import goes on with the next
 * row. ImportStaffList asks for a file and a confirmation before calling ImportXlsRows.
 */
#include "library/ui/grids/evgridimport.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "library/ui/editors/evedits.h"
#include "library/ui/everror.h"
#include "library/ui/evmessages.h"
#include "platform/data/errors.h"
#include "platform/spreadsheet/xls.h"
#include "platform/text/qt/cp950qt.h"

namespace ss = platform::spreadsheet;
using platform::data::DataSet;
using platform::data::Field;

namespace evgrid {
namespace {

bool isEmptyRow(const std::vector<ss::Cell> &row)
{
    // Only trimmed text counts, so a row of blank cells is skipped and neither imported nor
    // reported.
    for (const ss::Cell &cell : row) {
        if (!QString::fromStdString(ss::cellText(cell)).trimmed().isEmpty())
            return false;
    }
    return true;
}

// Why one cell of a row was refused; the import names its row, column and value.
struct CellRefused {
    // The text put after the cell's value in the row's error message.
    QString reason;
};

QVariant cellValue(const ss::Cell &cell, ImportColumn::Kind kind)
{
    // A spreadsheet date cell becomes a date-time only in a Date column; in other kinds it falls
    // through to its text.
    if (const auto *date = std::get_if<ss::DateTime>(&cell)) {
        if (kind == ImportColumn::Date)
            return QDateTime(QDate(date->year, date->month, date->day), QTime(date->hour, date->minute, date->second));
    }
    const QString text = QString::fromStdString(ss::cellText(cell));
    // A flag is set (1) by any non-blank text and left unset by a blank cell.
    if (kind == ImportColumn::Flag)
        return text.trimmed().isEmpty() ? QVariant() : QVariant(1);
    // An invalid value tells the caller to store nothing, which leaves the field empty for the
    // required-field check.
    if (text.trimmed().isEmpty())
        return QVariant();
    if (kind == ImportColumn::Date) {
        // A date typed as text reads in every form the date edits take.
        const std::optional<QDate> date = TevDateEdit::ParseDate(text);
        if (!date)
            throw CellRefused{QStringLiteral("不是日期（例如 2024/03/05）")};
        // A date typed as text is stored at the start of its day.
        return date->startOfDay();
    }
    return QVariant(text);
}

// Stores one cell; a text longer than its string field holds is refused (the field would keep
// only the code-page-950 bytes that fit), as is a value the field cannot read.
void storeCell(Field &field, const QVariant &value)
{
    // Length is counted in code-page-950 bytes, not characters, and a size of 0 skips the check.
    // In a 4-byte field a text of three CJK characters encodes to 6 bytes and is refused.
    if (field.dataType() == platform::data::FieldType::String && field.size() > 0
        && value.typeId() == QMetaType::QString && platform::cp950::encode(value.toString()).size() > field.size())
        throw CellRefused{QStringLiteral("過長（最多 %1 個位元組，中文字每字佔 2 個）").arg(field.size())};
    try {
        field.setValue(value);
    } catch (const platform::data::DataError &e) {
        // The engine's invalid-value message is replaced by a short format message; any other
        // engine message is passed on as it is.
        if (e.message() == QLatin1String(platform::data::text::InvalidEditValue))
            throw CellRefused{QStringLiteral("格式不符")};
        throw CellRefused{e.message()};
    }
}

QString columnCaption(const ss::Sheet &sheet, std::size_t c, const Field &field)
{
    // The sheet's own heading names the column in messages when it has one, otherwise the field's
    // display label does.
    const QString heading = c < sheet.header.size() ? QString::fromStdString(sheet.header[c]).trimmed() : QString();
    return heading.isEmpty() ? field.displayLabel() : heading;
}

} // namespace

int ImportXlsRows(DataSet &list, const QString &fileName, const QList<ImportColumn> &columns)
{
    // encodeName gives the local 8-bit form of the file name for the path.
    const ss::Sheet sheet = ss::readXls(std::filesystem::path(QFile::encodeName(fileName).toStdString()));

    std::vector<Field *> fields;
    for (const ImportColumn &column : columns)
        fields.push_back(column.fieldName.isEmpty() ? nullptr : &list.fieldByName(column.fieldName));

    // Enable's destructor turns the controls back on however the function is left, including by an
    // exception thrown after this point.
    list.disableControls();
    struct Enable {
        DataSet &set;
        ~Enable() { set.enableControls(); }
    } enable{list};

    // Every existing record is removed before any row is read, even if no row then imports.
    list.first();
    while (!list.isEmpty())
        list.remove();

    int added = 0;
    // Sheet rows are counted as the spreadsheet shows them: the headings are row 1.
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const auto &row = sheet.rows[r];
        if (isEmptyRow(row))
            continue;
        // r counts data rows from 0. Adding 1 for the heading row and 1 for one-based numbering
        // makes the first data row, r 0, sheet row 2.
        const int sheetRow = int(r) + 2;
        try {
            list.append();
            // Cells past the end of the mapping or of the row leave their fields unset.
            for (std::size_t c = 0; c < fields.size() && c < row.size(); ++c) {
                if (!fields[c])
                    continue;
                try {
                    const QVariant value = cellValue(row[c], columns[int(c)].kind);
                    if (value.isValid())
                        storeCell(*fields[c], value);
                } catch (const CellRefused &refused) {
                    // Rethrown as EvException so the outer catch cancels the whole row, not just
                    // this cell.
                    throw EvException(QStringLiteral("第 %1 列「%2」欄的「%3」%4，本列未匯入")
                                          .arg(sheetRow)
                                          .arg(columnCaption(sheet, c, *fields[c]),
                                               QString::fromStdString(ss::cellText(row[c])), refused.reason));
                }
            }
            // The required check runs after every cell of the row is stored, so it sees the row as
            // a whole.
            for (Field *field : fields) {
                if (field && field->required() && field->isNull())
                    throw EvException(QStringLiteral("第 %1 列「%2」為必要輸入欄位，本列未匯入")
                                          .arg(sheetRow)
                                          .arg(field->displayLabel()));
            }
            list.post();
            ++added;
        } catch (const std::exception &) {
            // Cancelling drops the half-filled appended record before the next row appends
            // another.
            if (list.inEditOrInsert())
                list.cancel();
            // Through the error display, which says the engine's messages in Chinese.
            everror::show(std::current_exception());
        }
    }
    // Only rows that were posted are counted.
    return added;
}

bool ImportStaffList(DataSet &list, const QList<ImportColumn> &columns)
{
    const QString fileName = SelectFileByExt(QStringLiteral("xls"));
    // A cancelled dialog or a missing file returns false and leaves the data untouched.
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return false;
    if (!AskYesNo(QStringLiteral("刪除現有資料並匯入?"), true, kConfirmCaption))
        return false;
    // Returns true once the import has run, even if every row was refused.
    ImportXlsRows(list, fileName, columns);
    return true;
}

} // namespace evgrid
