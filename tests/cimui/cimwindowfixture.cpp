/*
 * Helpers of the high-pressure gas fixture: JSON date cells, a case's list-table rows read back
 * through SQL, and .xls sheets written by piping JSON rows to a python3 xlwt script.
 */
#include "cimwindowfixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace cimui {

QJsonObject dateCell(int year, int month, int day)
{
    // For example, dateCell(2026, 6, 10) gives {"date": [2026, 6, 10]}.
    return QJsonObject{{QStringLiteral("date"), QJsonArray{year, month, day}}};
}

std::string CimWindowTest::storedRows(const QString &key, const char *table,
                                      std::initializer_list<const char *> columns)
{
    QStringList parts;
    for (const char *c : columns)
        parts << QStringLiteral("ifnull(%1, '-')").arg(QString::fromUtf8(c));
    // Rows are joined with char(10), and no rows gives ''. Columns {"A", "B"} make "ifnull(A, '-')
    // || '|' || ifnull(B, '-')".
    return value("SELECT ifnull(group_concat(r, char(10)), '') FROM (SELECT "
                 + parts.join(QStringLiteral(" || '|' || ")).toStdString() + " AS r FROM " + table + " WHERE CIMID = '"
                 + key.toStdString() + "' ORDER BY ROWNO)");
}

QString writeXlwtSheet(const QString &path, const QJsonArray &rows)
{
    QProcess xlwt;
    xlwt.start(QStringLiteral(FIRE_PYTHON3), {QStringLiteral(FIRE_XLWT_SHEET), path});
    xlwt.write(QJsonDocument(rows).toJson(QJsonDocument::Compact));
    // Closing the channel ends the script's input. A run past 30 s or a nonzero exit throws with
    // its stderr.
    xlwt.closeWriteChannel();
    if (!xlwt.waitForFinished(30000) || xlwt.exitCode() != 0)
        throw probe::Error(
            QStringLiteral("xlwt could not write %1: %2").arg(path, QString::fromUtf8(xlwt.readAllStandardError())));
    return path;
}

QString CimWindowTest::xlwtSheet(const QString &name, const QJsonArray &rows)
{
    return writeXlwtSheet(m_scratch.filePath(name), rows);
}

} // namespace cimui
