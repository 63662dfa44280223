#include "cimwindowfixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "server/filings/family/demoseeder.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/evpagecontrol.h"

namespace cimui {

QString demoId(int n)
{
    return QString::fromStdString(id(n));
}

std::string id(int n)
{
    return fireserver::filings::DemoSeeder::id(2, n);
}

QJsonObject dateCell(int year, int month, int day)
{
    return QJsonObject{{QStringLiteral("date"), QJsonArray{year, month, day}}};
}

CimWindowTest::CimWindowTest()
{
    cim.seedDemo();
    server.start();
}

void CimWindowTest::InstallOpeners(TMainForm &form)
{
    form.SetModuleOpener(TMainForm::HighPressureGas, [] { TMainForm::ShowMDIForm<TCIMQuery>(CIMQuery); });
}

TCIMQuery &CimWindowTest::window()
{
    main().MenuButton(TMainForm::HighPressureGas)->trigger();
    probe::settle();
    if (!CIMQuery)
        throw probe::Error(QStringLiteral("the flammable high-pressure gas window did not open"));
    return *CIMQuery;
}

void CimWindowTest::select(const QString &key)
{
    TCIMQuery &w = window();
    if (!w.cdCIMList->Locate(QStringLiteral("CIMID"), key))
        throw probe::Error(QStringLiteral("case %1 is not listed").arg(key));
    probe::settle();
}

TCIMFrame &CimWindowTest::openCase(const QString &key)
{
    TCIMQuery &w = window();
    w.pcPage->setCurrentIndex(0);
    w.ReadCaseList();
    select(key);
    probe::trigger(&w, QStringLiteral("編輯案件"));
    auto *frame = qobject_cast<TCIMFrame *>(w.FrameOf(key));
    if (!frame)
        throw probe::Error(QStringLiteral("case %1 has no open editor").arg(key));
    return *frame;
}

QString CimWindowTest::addCase(int n, int kind, const char *status, const char *name)
{
    const QString key = demoId(n);
    sql("INSERT INTO CIM (CIMID, CIMSTATUS, CIMKIND, CIMNAME, CDCUSERID, ISHISTORY) VALUES ('" + key.toStdString()
        + "', '" + status + "', '" + std::to_string(kind) + "', '" + name + "', '" + kDemoUser + "', '0')");
    return key;
}

std::string CimWindowTest::caseValue(const QString &key, const char *column)
{
    return value(std::string("SELECT ") + column + " FROM CIM WHERE CIMID = '" + key.toStdString() + "'");
}

std::string CimWindowTest::storedRows(const QString &key, const char *table,
                                      std::initializer_list<const char *> columns)
{
    QStringList parts;
    for (const char *c : columns)
        parts << QStringLiteral("ifnull(%1, '-')").arg(QString::fromUtf8(c));
    return value("SELECT ifnull(group_concat(r, char(10)), '') FROM (SELECT "
                 + parts.join(QStringLiteral(" || '|' || ")).toStdString() + " AS r FROM " + table + " WHERE CIMID = '"
                 + key.toStdString() + "' ORDER BY ROWNO)");
}

QString writeXlwtSheet(const QString &path, const QJsonArray &rows)
{
    QProcess xlwt;
    xlwt.start(QStringLiteral(FIRE_PYTHON3), {QStringLiteral(FIRE_XLWT_SHEET), path});
    xlwt.write(QJsonDocument(rows).toJson(QJsonDocument::Compact));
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
