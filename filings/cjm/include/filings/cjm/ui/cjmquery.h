#pragma once

#include <QPointer>

#include "filings/cjm/cjmcheck.h"
#include "filings/cjm/cjmdatasets.h"
#include "filings/cjm/cjmmodule.h"
#include "filings/cjm/cjmreceipt.h"
#include "filings/cjm/cjmtexts.h"
#include "filings/family/casesnapshot.h"
#include "filings/family/ui/hazardquery.h"

class TCJMFrame;
class TCJMNewDialog;
class TCJMQuery;

// The open existing-legal window, for the main window's show-or-create.
extern QPointer<TCJMQuery> CJMQuery;

// What the window is made of.
struct TCJMQueryTraits
    : THazardQueryTypes<filings::cjm::CaseShape, TCJMFrame, TCJMNewDialog, TCJMQuery>,
      filings::hazard::ReportDateRules<filings::cjm::CaseShape, &filings::cjm::module,
                                       &filings::cjm::submissionProblems, &filings::cjm::receiptCells> {
    static QPointer<TCJMQuery> &current() { return CJMQuery; }
    static const filings::ModuleDescription &module() { return filings::cjm::module(); }
    static inline const QString &windowCaption = filings::cjm::text::WindowCaption;
    static inline const QString &listCaption = filings::cjm::text::WindowCaption;
    static constexpr bool diagnosticName = false;
};

extern template class THazardModuleQuery<TCJMQueryTraits>;

// The existing-legal hazardous-materials window ("危險物品既設合法申請", reached from the menu
// in the diagnostic mode): the user's cases filtered by "已收件" and its receipt period, name and
// address; new cases; a tab per open case with its editor; deleting; filing the current case
// ("案件申請"); the receipt of a received or accepted case.
class TCJMQuery : public THazardModuleQuery<TCJMQueryTraits>
{
    Q_OBJECT
public:
    explicit TCJMQuery(TClientSession &session);
    ~TCJMQuery() override;

    TCJMRMDataSnapConnection *oCon = nullptr;
    TevGrid *gdCJM = nullptr;
    TevRecordGridView *gvCJM = nullptr;
    TCJMListCDSEx *cdCJMList = nullptr;
};
