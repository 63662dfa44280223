#pragma once

// The public hazardous-materials windows against the in-process reference server over HTTP on
// loopback: the module "ICHMRM" with its demo data (two users' cases in every status) under a
// main window logged in as the demo user.

#include "filings/chm/chmdatasets.h"
#include "filings/chm/ui/chmframe.h"
#include "filings/chm/ui/chmquery.h"
#include "filingwindowfixture.h"
#include "server/filings/chm.h"

namespace chmui {

using filingui::kDemoUser;
using filingui::ShownText;

// The demo cases by number: 1 "編輯中", 2 "申請中", 3 "已收件", 4 "已受理", 5 "已退件",
// 6 "已受理" and archived; 11 and 12 are another user's.
QString demoId(int n);
std::string id(int n);

class ChmWindowTest : public filingui::FilingWindowTest
{
protected:
    ChmWindowTest();

    void InstallOpeners(TMainForm &form) override;
    // The window, opened from the menu "公共危險物品申請".
    TCHMQuery &window();
    // Reads the list, goes to `key` and opens its tab; the editor on it.
    TCHMFrame &openCase(const QString &key);
    // Makes `key` the list's current row (it must be listed).
    void select(const QString &key);
    // The list's keys in order.
    QStringList listedKeys();

    // A case of the demo user made on the server: its number, requested items, status and name.
    QString addCase(int n, int kind, const char *status = "編輯中", const char *name = "測試場所");
    std::string caseValue(const QString &key, const char *column);

    fireserver::filings::ChmModule chm{server};
};

} // namespace chmui
