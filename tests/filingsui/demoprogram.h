#pragma once

// A filing module's windows against the program fire-server started with its demo data, as
// scripts/run starts it, on a free port and a database of the test's own; the department's
// steps and what the server stored through the same program's command line. The server is
// stopped by its process when the test ends, after the main window has gone.

#include <QProcess>
#include <QStringList>

#include "filingwindowfixture.h"

namespace filingui {

class DemoProgramTest : public FilingWindowTest
{
protected:
    // `program`: the fire-server executable.
    explicit DemoProgramTest(const QString &program);
    ~DemoProgramTest() override;

    // A department step on module `module` ("ICHMRM", ...) of the running server's database;
    // what it printed.
    QString department(const QString &module, const QStringList &step);
    // The lines of what the server stored of a case that belong to `table` ("CHM: ...").
    QString stored(const QString &module, const QString &key, const char *table);

private:
    QString m_program;
    QProcess m_server;
    QString m_database;
};

} // namespace filingui
