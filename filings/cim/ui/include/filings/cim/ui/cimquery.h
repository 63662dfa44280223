#pragma once

#include <QPointer>

#include "filings/family/ui/hazardquery.h"

class TCIMListCDSEx;
class TCIMRMDataSnapConnection;

// The flammable high-pressure gas window ("可燃性高壓氣體申請"): the user's cases filtered by
// "已收件" and its receipt period, name and address; new cases; a tab per open case with its
// editor; deleting; filing the current case ("案件申請"); the receipt of a received or accepted
// case.
class TCIMQuery : public THazardQuery
{
    Q_OBJECT
public:
    TCIMQuery();
    ~TCIMQuery() override;
    void AfterConstruction() override;

    TCIMRMDataSnapConnection *oCon = nullptr;
    TevGrid *gdCIM = nullptr;
    TevRecordGridView *gvCIM = nullptr;
    TCIMListCDSEx *cdCIMList = nullptr;

protected:
    TBaseGenCDS *ListSet() const override;
    TFilingFrame *NewFrame(QWidget *tab, const QString &key) override;
    std::optional<qint64> AskNewCase() override;
    QStringList CheckStoredCase(const QString &key) override;
    std::optional<filings::ReceiptCells> ReceiptOf(const QString &key) override;
};

// The open flammable high-pressure gas window, for the main window's show-or-create.
extern QPointer<TCIMQuery> CIMQuery;
