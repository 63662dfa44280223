#pragma once

#include <QPointer>

#include "filings/cim/cimcheck.h"
#include "filings/cim/cimdatasets.h"
#include "filings/cim/cimmodule.h"
#include "filings/cim/cimreceipt.h"
#include "filings/cim/cimtexts.h"
#include "filings/family/casesnapshot.h"
#include "filings/family/ui/hazardquery.h"

class TCIMFrame;
class TCIMNewDialog;
class TCIMQuery;

// The open flammable high-pressure gas window, for the main window's show-or-create.
extern QPointer<TCIMQuery> CIMQuery;

// What the window is made of.
struct TCIMQueryTraits
    : THazardQueryTypes<filings::cim::CaseShape, TCIMFrame, TCIMNewDialog, TCIMQuery>,
      filings::hazard::ReportDateRules<filings::cim::CaseShape, &filings::cim::module,
                                       &filings::cim::submissionProblems, &filings::cim::receiptCells> {
    static QPointer<TCIMQuery> &current() { return CIMQuery; }
    static const filings::ModuleDescription &module() { return filings::cim::module(); }
    static inline const QString &windowCaption = filings::cim::text::WindowCaption;
    static inline const QString &listCaption = filings::cim::text::ListTabCaption;
    static constexpr bool diagnosticName = false;
};

extern template class THazardModuleQuery<TCIMQueryTraits>;

// The flammable high-pressure gas window ("可燃性高壓氣體申請"): the user's cases filtered by
// "已收件" and its receipt period, name and address; new cases; a tab per open case with its
// editor; deleting; filing the current case ("案件申請"); the receipt of a received or accepted
// case.
class TCIMQuery : public THazardModuleQuery<TCIMQueryTraits>
{
    Q_OBJECT
public:
    explicit TCIMQuery(TClientSession &session);
    ~TCIMQuery() override;

    TCIMRMDataSnapConnection *oCon = nullptr;
    TevGrid *gdCIM = nullptr;
    TevRecordGridView *gvCIM = nullptr;
    TCIMListCDSEx *cdCIMList = nullptr;
};
