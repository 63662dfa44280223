/*
 * Defines the window's global pointer and compiles the family window template once for these
 * traits. The constructor copies the base's connection, grid, view and list set into the members
 * named for this module.
 */
#include "filings/cim/ui/cimquery.h"

#include "filings/cim/ui/cimframe.h"
#include "filings/cim/ui/cimnewdialog.h"
#include "filings/family/ui/hazardmodulequery.h"
#include "library/ui/everror.h"

QPointer<TCIMQuery> CIMQuery;

// Pairs with the extern template declaration in the header, so the template body is instantiated
// only in this file.
template class THazardModuleQuery<TCIMQueryTraits>;

TCIMQuery::TCIMQuery(TClientSession &session)
    : THazardModuleQuery(session), oCon(ModuleConnection()), gdCIM(Grid), gvCIM(GridView), cdCIMList(CaseList()) {}

TCIMQuery::~TCIMQuery() = default;
