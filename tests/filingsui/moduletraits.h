#pragma once

// The four filing modules as their window tests name them: one value per module with its window
// (its type and the global pointer the menu's show-or-create fills), its editor, its menu entry,
// its case list set, its table code (the table and the prefix of its columns: "CHM", "CHMID"),
// its list's button for a new case, its server module and its number in the demo keys.

#include <QPointer>
#include <QString>

#include <string>

#include "filings/cgm/cgmdatasets.h"
#include "filings/cgm/ui/cgmframe.h"
#include "filings/cgm/ui/cgmquery.h"
#include "filings/chm/chmdatasets.h"
#include "filings/chm/ui/chmframe.h"
#include "filings/chm/ui/chmquery.h"
#include "filings/cim/cimdatasets.h"
#include "filings/cim/ui/cimframe.h"
#include "filings/cim/ui/cimquery.h"
#include "filings/cjm/cjmdatasets.h"
#include "filings/cjm/ui/cjmframe.h"
#include "filings/cjm/ui/cjmquery.h"
#include "frame/main/mainform.h"
#include "library/remotedata/basegencds.h"
#include "server/filings/cgm.h"
#include "server/filings/chm.h"
#include "server/filings/cim.h"
#include "server/filings/cjm.h"
#include "server/filings/family/demoseeder.h"

namespace filingui {

// The demo case numbered `n` of the module numbered `group`
// ("{0C6D0000-5EED-4C9A-8F01-000000000007}").
inline std::string demoKey(int group, int n)
{
    return fireserver::filings::DemoSeeder::id(group, n);
}

// A module as a value, for tables that run over the modules at run time: its table code, menu
// entry, number in the demo keys, the list's button for a new case, its open window and that
// window's case list.
struct ModuleEntry {
    const char *code;
    TMainForm::Module entry;
    int group;
    const char *newCase;
    TFilingQuery *(*window)();
    TBaseGenCDS *(*list)();

    template <class M>
    static ModuleEntry of()
    {
        return {M::code,
                M::entry,
                M::group,
                M::newCase,
                [] { return static_cast<TFilingQuery *>(M::window().data()); },
                [] { return M::list(*M::window()); }};
    }
};

struct FirePrevention {
    using Query = TCGMQuery;
    using Frame = TCGMFrame;
    using ServerModule = fireserver::filings::CgmModule;
    static constexpr TMainForm::Module entry = TMainForm::FirePrevention;
    static constexpr const char *code = "CGM";
    static constexpr const char *newCase = "新增案件"; // the list's button for a new case
    static constexpr int group = 0;
    // Its menu entry is shown only in the diagnostic mode.
    static constexpr bool diagnostic = false;
    static constexpr const char *what = "the fire-prevention window";
    static QPointer<Query> &window() { return CGMQuery; }
    static TBaseGenCDS *list(const Query &w) { return w.cdCGMList; }
};

struct PublicHazard {
    using Query = TCHMQuery;
    using Frame = TCHMFrame;
    using ServerModule = fireserver::filings::ChmModule;
    static constexpr TMainForm::Module entry = TMainForm::PublicHazard;
    static constexpr const char *code = "CHM";
    static constexpr const char *newCase = "新案件";
    static constexpr int group = 1;
    static constexpr bool diagnostic = false;
    static constexpr const char *what = "the public hazardous-materials window";
    static QPointer<Query> &window() { return CHMQuery; }
    static TBaseGenCDS *list(const Query &w) { return w.cdCHMList; }
};

struct HighPressureGas {
    using Query = TCIMQuery;
    using Frame = TCIMFrame;
    using ServerModule = fireserver::filings::CimModule;
    static constexpr TMainForm::Module entry = TMainForm::HighPressureGas;
    static constexpr const char *code = "CIM";
    static constexpr const char *newCase = "新案件";
    static constexpr int group = 2;
    static constexpr bool diagnostic = false;
    static constexpr const char *what = "the flammable high-pressure gas window";
    static QPointer<Query> &window() { return CIMQuery; }
    static TBaseGenCDS *list(const Query &w) { return w.cdCIMList; }
};

struct ExistingLegal {
    using Query = TCJMQuery;
    using Frame = TCJMFrame;
    using ServerModule = fireserver::filings::CjmModule;
    static constexpr TMainForm::Module entry = TMainForm::ExistingLegal;
    static constexpr const char *code = "CJM";
    static constexpr const char *newCase = "新案件";
    static constexpr int group = 3;
    static constexpr bool diagnostic = true;
    static constexpr const char *what = "the existing-legal window";
    static QPointer<Query> &window() { return CJMQuery; }
    static TBaseGenCDS *list(const Query &w) { return w.cdCJMList; }
};

} // namespace filingui
