#pragma once

#include "filings/family/ui/hazardframe.h"

class TCHMAttsCDSEx;
class TCHMAttsKindCDS;
class TCHMCDSEx;
class TCHMFilesCDS;
class TCHMMa2CDS;
class TCHMManCDS;
class TCHMRMDataSnapConnection;
class TevDBDateEdit;
class TevLabel;

// The editor of one public hazardous-materials case: the squad and premises, the security
// supervisor with the red certificate hint, the security inspector, the dates of the requested
// items, the attachments with their kinds and the memo; saved with "儲  存". The case is filed
// from the window's list.
class TCHMFrame : public THazardFrame
{
    Q_OBJECT
public:
    TCHMFrame(QWidget *owner, const QString &caseKey, TClientSession &session);
    ~TCHMFrame() override;
    // Loads the case and builds the editor (throws when the case cannot be loaded).
    void Build();

    TevDBDateEdit *edUDate = nullptr;    // modifiable with the supervisor group only
    TevDBDateEdit *edPassDate = nullptr; // likewise
    TevLabel *lbHint = nullptr;          // likewise
    TCHMRMDataSnapConnection *oCon = nullptr;
    TCHMAttsKindCDS *cdCHMAttsKind = nullptr;
    TCHMCDSEx *cdCHM = nullptr;
    TCHMManCDS *cdCHMMan = nullptr;
    TCHMMa2CDS *cdCHMMa2 = nullptr;
    TCHMAttsCDSEx *cdCHMAtts = nullptr;
    TCHMFilesCDS *cdCHMFiles = nullptr;
    TBaseGenCDS *cdS203 = nullptr; // the module's fire squads

    // The supervisor's certificate hint into lbHint (no label: nothing to show).
    void CheckCertificateDates();

private:
    void BuildLayout();
    void BuildSupervisor(TevLayOutControl *lc, TevLayoutGroup *root);
    void BuildInspector(TevLayOutControl *lc, TevLayoutGroup *root);
    void BuildDates(TevLayOutControl *lc, TevLayoutGroup *root);
    // A combo of last year, this year and next year.
    QWidget *YearCombo(TevLayoutGroup *g, const Field *f);
};
