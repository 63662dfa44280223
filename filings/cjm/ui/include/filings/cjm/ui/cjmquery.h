#pragma once

#include <QPointer>

#include "filings/family/ui/hazardquery.h"

class TCJMListCDSEx;
class TCJMRMDataSnapConnection;

// The existing-legal hazardous-materials window ("危險物品既設合法申請", reached from the menu
// in the diagnostic mode): the user's cases filtered by "已收件" and its receipt period, name and
// address; new cases; a tab per open case with its editor; deleting; filing the current case
// ("案件申請"); the receipt of a received or accepted case.
class TCJMQuery : public THazardQuery
{
    Q_OBJECT
public:
    TCJMQuery();
    ~TCJMQuery() override;
    void AfterConstruction() override;

    TCJMRMDataSnapConnection *oCon = nullptr;
    TevGrid *gdCJM = nullptr;
    TevRecordGridView *gvCJM = nullptr;
    TCJMListCDSEx *cdCJMList = nullptr;

protected:
    TBaseGenCDS *ListSet() const override;
    TFilingFrame *NewFrame(QWidget *tab, const QString &key) override;
    std::optional<qint64> AskNewCase() override;
    QStringList CheckStoredCase(const QString &key) override;
    std::optional<filings::ReceiptCells> ReceiptOf(const QString &key) override;
};

// The open existing-legal window, for the main window's show-or-create.
extern QPointer<TCJMQuery> CJMQuery;
