#pragma once

// The fifth module's windows: its editor (the family's header, attachments and memo), its
// new-case dialog with its one box, its list window made from its traits, and its menu entry.

#include <QPointer>

#include "cxm.h"
#include "filings/family/casesnapshot.h"
#include "filings/family/ui/hazardframe.h"
#include "filings/family/ui/hazardquery.h"
#include "filings/family/ui/newcasedialog.h"
#include "frame/main/mainform.h"

class TCXMQuery;

class TCXMFrame : public THazardFrame
{
    Q_OBJECT
public:
    TCXMFrame(QWidget *owner, const QString &caseKey, TClientSession &session);
    void Build();

    TCXMCDS *cdCXM = nullptr;
};

class TCXMNewDialog : public TFilingNewCaseDialog
{
    Q_OBJECT
public:
    explicit TCXMNewDialog(const QString &userId, QWidget *owner = nullptr);
    void AfterConstruction() override;
};

extern QPointer<TCXMQuery> CXMQuery;

struct TCXMQueryTraits
    : THazardQueryTypes<filings::cxm::CaseShape, TCXMFrame, TCXMNewDialog, TCXMQuery>,
      filings::hazard::ReportDateRules<filings::cxm::CaseShape, &filings::cxm::module,
                                       &filings::cxm::submissionProblems, &filings::cxm::receiptCells> {
    static QPointer<TCXMQuery> &current() { return CXMQuery; }
    static const filings::ModuleDescription &module() { return filings::cxm::module(); }
    static inline const QString &windowCaption = filings::cxm::text::WindowCaption;
    static inline const QString &listCaption = filings::cxm::text::WindowCaption;
    static constexpr bool diagnosticName = false;
};

extern template class THazardModuleQuery<TCXMQueryTraits>;

class TCXMQuery : public THazardModuleQuery<TCXMQueryTraits>
{
    Q_OBJECT
public:
    explicit TCXMQuery(TClientSession &session) : THazardModuleQuery(session) {}

    TBaseGenCDS *CaseList() const { return THazardModuleQuery::CaseList(); }
};

// The module's menu entry, which the program's list of entries would name.
TModuleEntry CXMMenuEntry();
