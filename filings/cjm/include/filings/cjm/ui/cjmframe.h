#pragma once

#include "filings/family/ui/hazardframe.h"

class TCJMAttsCDSEx;
class TCJMAttsKindCDS;
class TCJMCDSEx;
class TCJMFilesCDS;
class TCJMRMDataSnapConnection;

// The editor of one existing-legal case: the squad and premises, the report date of the
// improvement plan, the attachments with their kinds and the memo; saved with "儲  存". The case
// is filed from the window's list.
class TCJMFrame : public THazardFrame
{
    Q_OBJECT
public:
    TCJMFrame(QWidget *owner, const QString &caseKey, TClientSession &session);
    ~TCJMFrame() override;
    // Loads the case and builds the editor (throws when the case cannot be loaded).
    void Build();

    TCJMRMDataSnapConnection *oCon = nullptr;
    TCJMAttsKindCDS *cdCJMAttsKind = nullptr;
    TCJMCDSEx *cdCJM = nullptr;
    TCJMAttsCDSEx *cdCJMAtts = nullptr;
    TCJMFilesCDS *cdCJMFiles = nullptr;
    TBaseGenCDS *cdS203 = nullptr; // the module's fire squads

private:
    void BuildLayout();
};
