#pragma once

#include <QPointer>

#include "filings/cjm/cjmmodule.h"
#include "filings/cjm/cjmtexts.h"
#include "filings/family/ui/hazardquery.h"

class TCJMFrame;
class TCJMListCDSEx;
class TCJMNewDialog;
class TCJMQuery;
class TCJMRMDataSnapConnection;

// The open existing-legal window, for the main window's show-or-create.
extern QPointer<TCJMQuery> CJMQuery;

// What the window is made of.
struct TCJMQueryTraits
    : THazardQueryTypes<TCJMRMDataSnapConnection, TCJMListCDSEx, TCJMFrame, TCJMNewDialog, TCJMQuery> {
    static QPointer<TCJMQuery> &current() { return CJMQuery; }
    static const filings::ModuleDescription &module() { return filings::cjm::module(); }
    static inline const QString &windowCaption = filings::cjm::text::WindowCaption;
    static inline const QString &listCaption = filings::cjm::text::WindowCaption;
    static constexpr bool diagnosticName = false;
    static QStringList check(Connection &connection, const QString &key);
    static std::optional<filings::ReceiptCells> receipt(Connection &connection, const QString &key);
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
