#pragma once

// The fifth module's windows: its editor (the family's header, its list of responsible persons,
// attachments and memo), its new-case dialog with its one box, its list window made from its
// traits, and its menu entry.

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
    TCXMManCDS *cdCXMMan = nullptr;
};

class TCXMNewDialog : public TFilingNewCaseDialog
{
    Q_OBJECT
public:
    explicit TCXMNewDialog(const QString &userId, QWidget *owner = nullptr);
    void AfterConstruction() override;
};

extern QPointer<TCXMQuery> CXMQuery;

// Its check reads the nested list besides the report-date snapshot, so the traits hand the
// family its own problems(); its receipt reads only the report-date snapshot.
struct TCXMQueryTraits : THazardQueryTypes<filings::cxm::CaseShape, TCXMFrame, TCXMNewDialog, TCXMQuery> {
    static QStringList problems(const filings::CaseSetsOf<filings::cxm::CaseShape> &sets, const TCXMAttsKindCDS &kinds)
    {
        return filings::cxm::submissionProblems(filings::cxm::caseSnapshot(sets, kinds));
    }
    static filings::ReceiptCells receipt(const TCXRCDS &record,
                                         const filings::ReceiptSetsOf<filings::cxm::CaseShape> &sets)
    {
        return filings::cxm::receiptCells(filings::hazard::reportDateReceipt(module(), record, *sets.caseSet));
    }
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

// The module's menu entry, which the program's list of entries would name
// (app/openers/moduleopeners.cpp).
TModuleEntry CXMMenuEntry();
