#pragma once

// The fire-prevention windows against the in-process reference server over HTTP on loopback:
// the module "ICGMRM" with its demo data (two users' cases in every status), a main window
// logged in as the demo user, a fixed clock, and recorders in place of the reconcile dialog,
// the report preview, the shell and the temporary files' program.

#include <QPointer>

#include "filings/cgm/cgmdatasets.h"
#include "filings/cgm/ui/cgmframe.h"
#include "filings/cgm/ui/cgmquery.h"
#include "filingwindowfixture.h"
#include "server/filings/cgm.h"
#include "library/ui/grids/evgrid.h"
#include "library/ui/evbutton.h"

namespace cgmui {

using filingui::kDemoUser;
using filingui::kOtherUser;
using filingui::OpenedFile;
using filingui::ShownText;

// The demo cases by number ("{0C6D0000-5EED-4C9A-8F00-000000000007}").
QString demoId(int n);
std::string id(int n);

class CgmWindowTest : public filingui::FilingWindowTest
{
protected:
    CgmWindowTest();

    void InstallOpeners(TMainForm &form) override;
    // The fire-prevention window, opened from the menu.
    TCGMQuery &window();
    // Reads the list, goes to `key` and opens its tab; the editor on it.
    TCGMFrame &openCase(const QString &key);
    // The list's keys in order.
    QStringList listedKeys();

    // A case of the demo user made on the server, "編輯中" unless said otherwise.
    QString addCase(int n, int kind, const char *status = "編輯中", const char *name = "測試場所");

    std::string caseValue(const QString &key, const char *column);

    fireserver::filings::CgmModule cgm{server};
};

} // namespace cgmui
