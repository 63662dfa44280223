#pragma once

// A filing module's window against the program fire-server started with its demo data, as
// scripts/run starts it, instead of the in-process server: the department's steps and what the
// server stored go through the program's command line on the same database.

#include <QProcess>

#include <initializer_list>

#include "filings/family/ui/hazardquery.h"
#include "filingwindowfixture.h"
#include "library/remotedata/basegencds.h"

namespace filingui {

class DemoProgramTest : public FilingWindowTest
{
protected:
    // Starts `program` ("fire-server") on a free port with "--demo" and "--test-controls"; the
    // department's steps are those of the remote module `module` ("ICHMRM").
    DemoProgramTest(const QString &program, const QString &module);
    // The window goes while its server still answers; then the server, by its pid.
    ~DemoProgramTest() override;

    // A department step on the running server's database ("receive", key); what it printed.
    QString department(const QStringList &step);
    // What the server stored of a case: the lines of `table` ("CHM: ...") the step "read" prints.
    QString stored(const QString &key, const char *table);
    // Expects `text` to hold each of `parts`.
    static void expectHolds(const QString &text, std::initializer_list<const char *> parts);

    // The user goes back to the list of `w`, on the case `key` just stored, and files it
    // ("案件申請", confirmed) with nothing refused; `filed` gets what the server stored of the
    // case in `table`.
    void fileFromList(TFilingQuery &w, const QString &key, const char *table, QString &filed);
    // The department receives `key`; the user lists the received cases in `w`, goes to `key` in
    // its case list `list` and prints the receipt; `texts` gets the receipt's texts.
    void receiveAndPrint(THazardQuery &w, TBaseGenCDS *list, const QString &key, QStringList &texts);

private:
    QString m_program, m_module, m_database;
    QProcess m_server;
};

} // namespace filingui
