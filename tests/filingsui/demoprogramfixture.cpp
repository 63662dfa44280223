/*
 * Runs the fire-server executable as a child process and talks to it in two ways. The constructor
 * starts it in demo mode on a port it picks itself and reads its output until the listening URL
 * appears. department() runs the same program once per step against the same database file.
 * stored(), fileFromList() and receiveAndPrint() build on department(). The destructor drops the
 * form first and only then stops the server.
 */
#include "demoprogramfixture.h"

#include <QRegularExpression>

#include "library/ui/eveditors.h"
#include "library/ui/evpagecontrol.h"

namespace filingui {

DemoProgramTest::DemoProgramTest(const QString &program, const QString &module)
    : m_program(program), m_module(module), m_database(folder.filePath(QStringLiteral("demo.db")))
{
    m_server.setProgram(m_program);
    m_server.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--demo"),
                           QStringLiteral("--test-controls"), QStringLiteral("--db"), m_database});
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start();
    // "listening on http://127.0.0.1:PORT"
    const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
    QString said;
    // Output is accumulated because the listening line may arrive split over several reads. If
    // nothing arrives for 15 seconds or the process ends first, serverUrl is left as it was.
    while (m_server.waitForReadyRead(15000)) {
        said += QString::fromUtf8(m_server.readAll());
        const QRegularExpressionMatch m = listening.match(said);
        if (m.hasMatch()) {
            serverUrl = m.captured(1) + u'/';
            break;
        }
    }
}

DemoProgramTest::~DemoProgramTest()
{
    form.reset();
    probe::settle();
    if (m_server.state() != QProcess::NotRunning) {
        // Asks the server to terminate first, and kills it only if it has not finished within 10
        // seconds.
        m_server.terminate();
        if (!m_server.waitForFinished(10000))
            m_server.kill();
    }
}

QString DemoProgramTest::department(const QStringList &step)
{
    QProcess p;
    p.start(m_program,
            QStringList{QStringLiteral("--db"), m_database, QStringLiteral("--test-controls"),
                        QStringLiteral("department"), m_module}
                + step);
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString DemoProgramTest::stored(const QString &key, const char *table)
{
    QStringList lines;
    // Keeps only the lines prefixed with the table name and a colon, e.g. "CHM: ". Lines for other
    // tables in the read output are dropped.
    for (const QString &line : department({QStringLiteral("read"), key}).split(u'\n'))
        if (line.startsWith(QLatin1String(table) + QStringLiteral(": ")))
            lines << line;
    return lines.join(u'\n');
}

void DemoProgramTest::expectHolds(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts)
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

void DemoProgramTest::fileFromList(TFilingQuery &w, const QString &key, const char *table, QString &filed)
{
    w.pcPage->setCurrentIndex(0);
    probe::settle();
    ASSERT_EQ(w.CurrentKey(), key);
    EXPECT_EQ(submitCurrentCase(&w), QStringList{QStringLiteral("確認正式申請本案件")});
    EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u'\n').toStdString();
    filed = stored(key, table);
}

void DemoProgramTest::receiveAndPrint(THazardQuery &w, TBaseGenCDS *list, const QString &key, QStringList &texts)
{
    // The printed line must be exactly the module, the key and the received status, e.g. "ICHMRM
    // <key>: 已收件". The closed-case box is then ticked so that the received case appears in the
    // reread list.
    EXPECT_EQ(department({QStringLiteral("receive"), key}).trimmed(),
              m_module + u' ' + key + QStringLiteral(": 已收件"));
    probe::tick(w.edIsClosed, true);
    probe::trigger(&w, QStringLiteral("讀取資料"));
    // The key column: "CHMID" of "ICHMRM".
    ASSERT_TRUE(list->Locate(m_module.mid(1, 3) + QStringLiteral("ID"), key));
    probe::settle();
    probe::trigger(&w, QStringLiteral("受理單"));
    ASSERT_EQ(reports.size(), 1);
    texts = filingui::texts(reports.first());
}

} // namespace filingui
