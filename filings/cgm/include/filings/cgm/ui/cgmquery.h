#pragma once

#include <QPointer>

#include "filings/family/ui/filingquery.h"

class TCGMListCDSEx;
class TCGMRMDataSnapConnection;
class TevDateEdit;
class TevGrid;
class TevRecordGridView;
class TevTextEdit;

// The fire-prevention management window ("防火管理申請"): the user's cases of the receipt
// period, new cases, a tab per open case with its editor, deleting, the forms download page and
// the acceptance receipt of an accepted case.
class TCGMQuery : public TFilingQuery
{
    Q_OBJECT
public:
    explicit TCGMQuery(TClientSession &session);
    ~TCGMQuery() override;
    void AfterConstruction() override;

    TCGMRMDataSnapConnection *oCon = nullptr;
    TevDateEdit *edBDate = nullptr;
    TevDateEdit *edEDate = nullptr;
    TevTextEdit *edCGMName = nullptr; // only in the diagnostic mode
    TevGrid *gdCGM = nullptr;
    TevRecordGridView *gvCGM = nullptr;
    TCGMListCDSEx *cdCGMList = nullptr;

    // Every case not yet accepted, and the accepted ones received in the period.
    void ReadCaseList() override;

protected:
    TBaseGenCDS *ListSet() const override;
    TFilingFrame *NewFrame(QWidget *tab, const QString &key) override;
    std::optional<qint64> AskNewCase() override;
    std::optional<filings::ReceiptCells> ReceiptOf(const QString &key) override;

private:
    void BuildWindow();
};

// The open fire-prevention window, for the main window's show-or-create.
extern QPointer<TCGMQuery> CGMQuery;
