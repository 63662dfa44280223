#pragma once

#include <QPointer>

#include "filings/family/ui/hazardquery.h"

class TCHMListCDSEx;
class TCHMRMDataSnapConnection;

// The public hazardous-materials window ("公共危險物品申請"): the user's cases filtered by
// "已收件" and its receipt period, name and address; new cases; a tab per open case with its
// editor; deleting; filing the current case ("案件申請"); the receipt of a received or
// accepted case.
class TCHMQuery : public THazardQuery
{
    Q_OBJECT
public:
    TCHMQuery();
    ~TCHMQuery() override;
    void AfterConstruction() override;

    TCHMRMDataSnapConnection *oCon = nullptr;
    TevGrid *gdCHM = nullptr;
    TevRecordGridView *gvCHM = nullptr;
    TCHMListCDSEx *cdCHMList = nullptr;

protected:
    TBaseGenCDS *ListSet() const override;
    TFilingFrame *NewFrame(QWidget *tab, const QString &key) override;
    std::optional<qint64> AskNewCase() override;
    QStringList CheckStoredCase(const QString &key) override;
    std::optional<filings::ReceiptCells> ReceiptOf(const QString &key) override;
};

// The open public hazardous-materials window, for the main window's show-or-create.
extern QPointer<TCHMQuery> CHMQuery;
