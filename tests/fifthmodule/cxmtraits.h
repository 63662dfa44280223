#pragma once

// The fifth module's entries in the family's typed tables: the server-side one
// (tests/filings/filingmodules.h) and the windows' one (tests/filingsui/moduletraits.h).

#include "cxm.h"
#include "cxmserver.h"
#include "cxmwindows.h"
#include "tests/filings/filingmodules.h"
#include "tests/filingsui/moduletraits.h"

namespace filingmodules {

struct Cxm : HazardLookups<Cxm>, ShapedModule<filings::cxm::CaseShape> {
    using Module = fireserver::filings::CxmModule;

    static constexpr const char *code = "CXM";
    static constexpr int group = 4;
    static QString kindNames(qint64 kind) { return filings::cxm::kindNames(kind); }
    static constexpr int editing = 1, applying = 2, received = 3, accepted = 4, returned = 5, archived = 6;
    static constexpr int otherEditing = 11, otherAccepted = 12;
    static constexpr int currentAttachment = 101, archivedAttachment = 107;
    static constexpr qint64 demoKinds = 1;
    static constexpr qint64 allKinds = 255;
};

} // namespace filingmodules

namespace filingui {

struct FifthModule : ModuleTraits<TCXMQuery, TCXMFrame, filingmodules::Cxm, filings::cxm::text::MenuEntry> {
    static constexpr const char *newCase = "新案件", *what = "the fifth module's window";
    static QPointer<Query> &window() { return CXMQuery; }
    static TBaseGenCDS *list(const Query &w) { return w.CaseList(); }
    // The program's menu does not list it: the tests add its entry.
    static std::vector<TModuleEntry> menuEntries() { return {CXMMenuEntry()}; }
    static constexpr const char *item = "cbOne", *refusedItem = "cbOne";
    static constexpr int deletable = 5;
    static constexpr const char *deletableStatus = "已退件";
    static std::vector<std::string> rowTables() { return {"CXMMAN", "CXMATTS"}; }
};

} // namespace filingui
