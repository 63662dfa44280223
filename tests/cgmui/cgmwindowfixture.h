#pragma once

// The fire-prevention windows against the in-process reference server over HTTP on loopback:
// the module "ICGMRM" with its demo data (two users' cases in every status), a main window
// logged in as the demo user, a fixed clock, and recorders in place of the reconcile dialog,
// the report preview, the shell and the temporary files' program.

#include <QPointer>

#include "library/ui/evbutton.h"
#include "library/ui/grids/evgrid.h"
#include "tests/filingsui/modulewindowfixture.h"

namespace cgmui {

using filingui::kDemoUser;
using filingui::kOtherUser;
using filingui::OpenedFile;
using filingui::ShownText;

// The demo cases by number (demoId: "{0C6D0000-5EED-4C9A-8F00-000000000007}").
class CgmWindowTest : public filingui::ModuleWindowTest<filingui::FirePrevention>
{
protected:
    fireserver::filings::CgmModule &cgm = serverModule;
};

} // namespace cgmui
