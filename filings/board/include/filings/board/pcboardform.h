#pragma once

#include <QPointer>

#include "library/window/mdibase.h"

class TCGMRMDataSnapConnection;
class TClientSession;
class TevDateEdit;
class TevRecordGridView;
class TPCBoradCDS;

// The bulletin board ("公佈欄"): the department's notices of a date range, and the file a
// notice carries. It only reads.
class TPCBoardForm : public TMDIBASE
{
    Q_OBJECT
public:
    explicit TPCBoardForm(TClientSession &session);
    ~TPCBoardForm() override;
    void AfterConstruction() override;

    TCGMRMDataSnapConnection *oCon = nullptr;
    TPCBoradCDS *cdPCBoard = nullptr;
    TevDateEdit *edBDate = nullptr;
    TevDateEdit *edEDate = nullptr;
    TevRecordGridView *gvPCBoard = nullptr;

    // The notices from the first day up to the end of the last (a cleared date: no bound).
    void ReadNotices();
    // Opens the current notice's file under its name, or says there is none.
    void ViewNoticeFile();
};

// The open bulletin board, for the main window's show-or-create.
extern QPointer<TPCBoardForm> PCBoardForm;
