#pragma once

// The existing-legal hazardous-materials windows against the in-process reference server over
// HTTP on loopback: the module "ICJMRM" with its demo data (two users' cases in every status)
// under a main window logged in as the demo user, in the diagnostic mode unless a test says
// otherwise (the menu entry exists only there).

#include "tests/filingsui/modulewindowfixture.h"

namespace cjmui {

using filingui::kDemoUser;
using filingui::ShownText;

// The demo cases by number (demoId): 1 "編輯中", 2 "申請中", 3 "已收件", 4 "已受理",
// 5 "已退件", 6 "已受理" and archived; 11 and 12 are another user's.
class CjmWindowTest : public filingui::ModuleWindowTest<filingui::ExistingLegal>
{
protected:
    fireserver::filings::CjmModule &cjm = serverModule;
};

} // namespace cjmui
