#include "demoprogramfixture.h"

#include <QRegularExpression>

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
    for (const QString &line : department({QStringLiteral("read"), key}).split(u'\n'))
        if (line.startsWith(QLatin1String(table) + QStringLiteral(": ")))
            lines << line;
    return lines.join(u'\n');
}

} // namespace filingui
