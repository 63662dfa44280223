#include "grids/evgridimport.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "platform/data/errors.h"
#include "platform/spreadsheet/xls.h"
#include "platform/text/cp950qt.h"
#include "ui/everror.h"
#include "ui/evmessages.h"

namespace ss = platform::spreadsheet;
using platform::data::DataSet;
using platform::data::Field;

namespace evgrid {
namespace {

bool isEmptyRow(const std::vector<ss::Cell> &row)
{
    for (const ss::Cell &cell : row) {
        if (!QString::fromStdString(ss::cellText(cell)).trimmed().isEmpty())
            return false;
    }
    return true;
}

QVariant cellValue(const ss::Cell &cell, ImportColumn::Kind kind)
{
    if (const auto *date = std::get_if<ss::DateTime>(&cell)) {
        if (kind == ImportColumn::Date)
            return QDateTime(QDate(date->year, date->month, date->day), QTime(date->hour, date->minute, date->second));
    }
    const QString text = QString::fromStdString(ss::cellText(cell));
    if (kind == ImportColumn::Flag)
        return text.trimmed().isEmpty() ? QVariant() : QVariant(1);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A text longer than its string field holds would keep only the code-page-950 bytes that fit:
// the row is refused instead, never stored cut.
void requireFitsForImport(const Field &field, const QVariant &value)
{
    if (field.dataType() != platform::data::FieldType::String || field.size() <= 0
        || value.typeId() != QMetaType::QString)
        return;
    if (platform::cp950::encode(value.toString()).size() > field.size())
        throw platform::data::DataError(
            QStringLiteral("「%1」最多 %2 個位元組（中文字每字佔 2 個），「%3」過長，本列未匯入")
                .arg(field.displayLabel())
                .arg(field.size())
                .arg(value.toString()));
}

} // namespace

int ImportXlsRows(DataSet &list, const QString &fileName, const QList<ImportColumn> &columns)
{
    const ss::Sheet sheet = ss::readXls(std::filesystem::path(QFile::encodeName(fileName).toStdString()));

    std::vector<Field *> fields;
    for (const ImportColumn &column : columns)
        fields.push_back(column.fieldName.isEmpty() ? nullptr : &list.fieldByName(column.fieldName));

    list.disableControls();
    struct Enable {
        DataSet &set;
        ~Enable() { set.enableControls(); }
    } enable{list};

    list.first();
    while (!list.isEmpty())
        list.remove();

    int added = 0;
    for (const auto &row : sheet.rows) {
        if (isEmptyRow(row))
            continue;
        try {
            list.append();
            for (std::size_t c = 0; c < fields.size() && c < row.size(); ++c) {
                if (!fields[c])
                    continue;
                const QVariant value = cellValue(row[c], columns[int(c)].kind);
                if (!value.isValid())
                    continue;
                requireFitsForImport(*fields[c], value);
                fields[c]->setValue(value);
            }
            list.post();
            ++added;
        } catch (const std::exception &) {
            if (list.inEditOrInsert())
                list.cancel();
            // Through the error display, which says the engine's messages in Chinese.
            everror::show(std::current_exception());
        }
    }
    return added;
}

bool ImportStaffList(DataSet &list, const QList<ImportColumn> &columns)
{
    const QString fileName = SelectFileByExt(QStringLiteral("xls"));
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return false;
    if (!AskYesNo(QStringLiteral("刪除現有資料並匯入?"), true, kConfirmCaption))
        return false;
    ImportXlsRows(list, fileName, columns);
    return true;
}

} // namespace evgrid
