#pragma once

// The flammable high-pressure gas windows against the in-process reference server over HTTP on
// loopback: the module "ICIMRM" with its demo data (two users' cases in every status) under a
// main window logged in as the demo user.

#include <QJsonArray>
#include <QJsonObject>

#include "tests/filingsui/modulewindowfixture.h"

namespace cimui {

using filingui::kDemoUser;
using filingui::ShownText;

// A date cell for xlwtSheet.
QJsonObject dateCell(int year, int month, int day);
// Writes the .xls file `path` with python3-xlwt: its rows of cells (texts, numbers, dateCell,
// null for none), the first row the headings; the path.
QString writeXlwtSheet(const QString &path, const QJsonArray &rows);

// The demo cases by number (demoId): 1 "編輯中" (bits 1, 4, 8: two technicians, two storage
// places, one installer), 2 "申請中", 3 "已收件", 4 "已受理", 5 "已退件", 6 "已受理" and
// archived; 11 and 12 are another user's.
class CimWindowTest : public filingui::ModuleWindowTest<filingui::HighPressureGas>
{
protected:
    // The stored rows of a list table of case `key` in their order, each as the values of the SQL
    // expressions `columns` joined by "|" (null as "-"), rows joined by "\n".
    std::string storedRows(const QString &key, const char *table, std::initializer_list<const char *> columns);

    // An .xls file named `name` written by python3-xlwt: its rows of cells (texts, numbers,
    // dateCell, null for none), the first row the headings.
    QString xlwtSheet(const QString &name, const QJsonArray &rows);
    QString scratchPath(const QString &name) const { return m_scratch.filePath(name); }

    fireserver::filings::CimModule &cim = serverModule;

private:
    QTemporaryDir m_scratch;
};

} // namespace cimui
