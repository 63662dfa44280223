#pragma once

#include <QPointer>

#include "filings/chm/chmmodule.h"
#include "filings/chm/chmsnapshot.h"
#include "filings/chm/chmtexts.h"
#include "filings/family/ui/hazardquery.h"

class TCHMFrame;
class TCHMNewDialog;
class TCHMQuery;

// The open public hazardous-materials window, for the main window's show-or-create.
extern QPointer<TCHMQuery> CHMQuery;

// What the window is made of.
struct TCHMQueryTraits : THazardQueryTypes<filings::chm::CaseShape, TCHMFrame, TCHMNewDialog, TCHMQuery> {
    static QPointer<TCHMQuery> &current() { return CHMQuery; }
    static const filings::ModuleDescription &module() { return filings::chm::module(); }
    static inline const QString &windowCaption = filings::chm::text::WindowCaption;
    static inline const QString &listCaption = filings::chm::text::ListTabCaption;
    static constexpr bool diagnosticName = true;
    static QStringList problems(const filings::chm::CaseSets &sets, const TCHMAttsKindCDS &kinds);
    static filings::ReceiptCells receipt(const TCHRCDS &record, const filings::chm::ReceiptSets &sets);
};

extern template class THazardModuleQuery<TCHMQueryTraits>;

// The public hazardous-materials window ("公共危險物品申請"): the user's cases filtered by
// "已收件" and its receipt period, name and address; new cases; a tab per open case with its
// editor; deleting; filing the current case ("案件申請"); the receipt of a received or
// accepted case.
class TCHMQuery : public THazardModuleQuery<TCHMQueryTraits>
{
    Q_OBJECT
public:
    explicit TCHMQuery(TClientSession &session);
    ~TCHMQuery() override;

    TCHMRMDataSnapConnection *oCon = nullptr;
    TevGrid *gdCHM = nullptr;
    TevRecordGridView *gvCHM = nullptr;
    TCHMListCDSEx *cdCHMList = nullptr;
};
