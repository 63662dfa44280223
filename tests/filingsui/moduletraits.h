#pragma once

// Each filing module's entry in the table the window suites read: one value per module with its
// window (its type and the global pointer the menu's show-or-create fills), its editor, its menu
// entry, its case list set, its list's button for a new case, and its entry in the server-side
// table (tests/filings/filingmodules.h: its server module, its table code, the table and the
// prefix of its columns: "CHM", "CHMID", and its number in the demo keys). Which modules the
// suites run over is the one list, tests/filings/modulelist.h.

#include <QPointer>
#include <QString>

#include <string>
#include <vector>

#include "app/openers/moduleopeners.h"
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
#include "server/filings/family/demoseeder.h"
#include "tests/filings/filingmodules.h"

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
    QString entry;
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

// What each module's traits hold: its window and editor types, its menu entry and its entry in
// the server-side table (`Data`: its server module, its table code, its number in the demo
// keys); the module adds the list's button for a new case, what its window is called in a
// failure, the global pointer of its open window and that window's case list. A module whose
// menu entry is shown only in the diagnostic mode says so; a module the program's menu does not
// list names its entries (`menuEntries`).
// What the typed tests take from its new-case dialog and its demo data: a box that alone makes
// a case (`item`), the item of the case the server refuses (`refusedItem`), a case the user may
// delete with its status and the tables of its rows; for the modules whose name filter starts
// with "TEST" in the diagnostic mode, a case name that filter finds (`testName`), a part of demo
// case 1's name alone (`namePart`) and the list's name filter. From its editor and list: the
// buttons that store a case (`storeButtons`), the caption of the list's period (`period`), and
// the attachment demo case 1 lacks before it may be filed (`completing`: none when its code is
// null).
template <class Q, class F, class D, const QString &E>
struct ModuleTraits {
    using Query = Q;
    using Frame = F;
    using Data = D;
    using ServerModule = typename D::Module;
    static inline const QString &entry = E;
    static constexpr const char *code = D::code;
    static constexpr int group = D::group;
    static constexpr bool diagnostic = false;
    static constexpr const char *testName = nullptr;
    static std::vector<TModuleEntry> menuEntries() { return {}; }
    static std::vector<QString> storeButtons() { return {QStringLiteral("儲  存")}; }
    static inline const QString period = QStringLiteral("收件期間");
    struct Attachment {
        const char *kind, *name, *bytes; // bytes in hex, as SQL writes a blob
    };
    static constexpr Attachment completing{nullptr, nullptr, nullptr};
};

struct FirePrevention : ModuleTraits<TCGMQuery, TCGMFrame, filingmodules::Cgm, menuentry::FirePrevention> {
    static constexpr const char *newCase = "新增案件", *what = "the fire-prevention window";
    static QPointer<Query> &window() { return CGMQuery; }
    static TBaseGenCDS *list(const Query &w) { return w.cdCGMList; }
    static constexpr const char *item = "cbMan", *refusedItem = "cbPln";
    static constexpr int deletable = 1;
    static constexpr const char *deletableStatus = "編輯中";
    static std::vector<std::string> rowTables() { return {"CGMATTS"}; }
    static constexpr const char *testName = "TEST大樓", *namePart = "商業";
    static TevTextEdit *nameFilter(const Query &w) { return w.edCGMName; }
    static std::vector<QString> storeButtons() { return {QStringLiteral("暫    存"), QStringLiteral("送出申請")}; }
    static inline const QString period = QStringLiteral("受理期間");
};

struct PublicHazard : ModuleTraits<TCHMQuery, TCHMFrame, filingmodules::Chm, menuentry::PublicHazard> {
    static constexpr const char *newCase = "新案件", *what = "the public hazardous-materials window";
    static QPointer<Query> &window() { return CHMQuery; }
    static TBaseGenCDS *list(const Query &w) { return w.cdCHMList; }
    static constexpr const char *item = "cbRul", *refusedItem = "cbChk";
    static constexpr int deletable = 5;
    static constexpr const char *deletableStatus = "已退件";
    static std::vector<std::string> rowTables() { return {"CHMMAN", "CHMATTS"}; }
    static constexpr const char *testName = "TEST倉儲", *namePart = "石化";
    static TevTextEdit *nameFilter(const Query &w) { return w.edCAMName; }
    static constexpr Attachment completing{"7", "防災計畫書.pdf", "255044462d312e34"};
};

struct HighPressureGas : ModuleTraits<TCIMQuery, TCIMFrame, filingmodules::Cim, menuentry::HighPressureGas> {
    static constexpr const char *newCase = "新案件", *what = "the flammable high-pressure gas window";
    static QPointer<Query> &window() { return CIMQuery; }
    static TBaseGenCDS *list(const Query &w) { return w.cdCIMList; }
    static constexpr const char *item = "cbPln", *refusedItem = "cbPln";
    static constexpr int deletable = 5;
    static constexpr const char *deletableStatus = "已退件";
    static std::vector<std::string> rowTables() { return {"CIMMAN", "CIMATTS"}; }
    static constexpr Attachment completing{"4", "證照.jpg", "ffd8ffe0"};
};

struct ExistingLegal : ModuleTraits<TCJMQuery, TCJMFrame, filingmodules::Cjm, menuentry::ExistingLegal> {
    static constexpr bool diagnostic = true;
    static constexpr const char *newCase = "新案件", *what = "the existing-legal window";
    static QPointer<Query> &window() { return CJMQuery; }
    static TBaseGenCDS *list(const Query &w) { return w.cdCJMList; }
    static constexpr const char *item = "cbPln", *refusedItem = "cbPln";
    static constexpr int deletable = 5;
    static constexpr const char *deletableStatus = "已退件";
    static std::vector<std::string> rowTables() { return {"CJMATTS"}; }
};

} // namespace filingui
