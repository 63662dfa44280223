#pragma once

#include <memory>

#include "library/ui/evdialog.h"

class TCCMHistoryCDS;
class TCCMRMDataSnapConnection;
class TClientSession;
class TCodeRep;
class TevAction;
class TevRecordGridView;

// The return history ("退件記錄") of the declarations window's current case: when and by whom
// it was returned, and why, with the list's printout ("印表") and its save button.
class THistoryDialog : public TEvDialog
{
    Q_OBJECT
public:
    explicit THistoryDialog(TClientSession &session, QWidget *owner = nullptr);
    ~THistoryDialog() override;
    void AfterConstruction() override;

    // The printout of the history as it is read: one row per return, the reason wrapped in its
    // column and the row as high as it needs.
    std::unique_ptr<TCodeRep> NewReport() const;
    // Shows the printout in the preview.
    void Print();

    TCCMRMDataSnapConnection *oCon = nullptr;
    TCCMHistoryCDS *cdCCMHistory = nullptr;
    TevRecordGridView *GridView = nullptr;
    TevAction *AcPrint = nullptr;

private:
    TClientSession &m_session;
};
