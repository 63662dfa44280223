/*
 * Defines the open-window pointer and compiles the module's query template here, once, matching
 * the extern declaration in the header.
 */
#include "filings/cjm/ui/cjmquery.h"

#include "filings/cjm/ui/cjmframe.h"
#include "filings/cjm/ui/cjmnewdialog.h"
#include "filings/family/ui/hazardmodulequery.h"
#include "library/ui/everror.h"

QPointer<TCJMQuery> CJMQuery;

template class THazardModuleQuery<TCJMQueryTraits>;

// The base is built first, so its connection, grid, grid view and case list exist when they are
// copied into the named members.
TCJMQuery::TCJMQuery(TClientSession &session)
    : THazardModuleQuery(session), oCon(ModuleConnection()), gdCJM(Grid), gvCJM(GridView), cdCJMList(CaseList()) {}

TCJMQuery::~TCJMQuery() = default;
