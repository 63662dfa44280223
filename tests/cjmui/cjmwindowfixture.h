#pragma once

// The existing-legal hazardous-materials windows against the in-process reference server over
// HTTP on loopback: the module "ICJMRM" with its demo data (two users' cases in every status)
// under a main window logged in as the demo user, in the diagnostic mode unless a test says
// otherwise (the menu entry exists only there).

#include "filings/cjm/cjmdatasets.h"
#include "filings/cjm/ui/cjmframe.h"
#include "filings/cjm/ui/cjmquery.h"
#include "filingwindowfixture.h"
#include "server/filings/cjm.h"

namespace cjmui {

using filingui::kDemoUser;
using filingui::ShownText;

// The demo cases by number: 1 "編輯中", 2 "申請中", 3 "已收件", 4 "已受理", 5 "已退件",
// 6 "已受理" and archived; 11 and 12 are another user's.
QString demoId(int n);
std::string id(int n);

class CjmWindowTest : public filingui::FilingWindowTest
{
protected:
    CjmWindowTest();

    void InstallOpeners(TMainForm &form) override;
    // The diagnostic marker of the main window, made or removed before it is built.
    void setDiagnostic(bool on);
    // The window, opened from the menu "危險物品既設合法申請".
    TCJMQuery &window();
    // Reads the list, goes to `key` and opens its tab; the editor on it.
    TCJMFrame &openCase(const QString &key);
    // Makes `key` the list's current row (it must be listed).
    void select(const QString &key);
    // The list's keys in order.
    QStringList listedKeys();

    // A case of the demo user made on the server: its number, requested items, status and name.
    QString addCase(int n, int kind, const char *status = "編輯中", const char *name = "測試場所");
    std::string caseValue(const QString &key, const char *column);

    fireserver::filings::CjmModule cjm{server};
};

} // namespace cjmui
