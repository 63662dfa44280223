#pragma once

#include <QList>

#include "filings/family/ui/hazardframe.h"
#include "library/ui/grids/evgridimport.h"

class TCIMAttsCDSEx;
class TCIMAttsKindCDS;
class TCIMCDSEx;
class TCIMFilesCDS;
class TCIMInsCDS;
class TCIMManCDS;
class TCIMRMDataSnapConnection;
class TCIMStoreCDS;

// The editor of one flammable high-pressure gas case: the squad and premises, the lists of
// safety technicians, storage places and water-heater installers of the requested items, the
// existing-legal plan's report date, the attachments with their kinds and the memo; saved with
// "儲  存". The lists are not edited in place: "匯入" replaces a list with the rows of a
// spreadsheet file, "匯出" writes it to one. The case is filed from the window's list.
class TCIMFrame : public THazardFrame
{
    Q_OBJECT
public:
    TCIMFrame(QWidget *owner, const QString &caseKey, TClientSession &session);
    ~TCIMFrame() override;
    // Loads the case and builds the editor (throws when the case cannot be loaded).
    void Build();

    TCIMRMDataSnapConnection *oCon = nullptr;
    TCIMAttsKindCDS *cdCIMAttsKind = nullptr;
    TCIMCDSEx *cdCIM = nullptr;
    TCIMManCDS *cdCIMMan = nullptr;
    TCIMStoreCDS *cdCIMStore = nullptr;
    TCIMInsCDS *cdCIMIns = nullptr;
    TCIMAttsCDSEx *cdCIMAtts = nullptr;
    TCIMFilesCDS *cdCIMFiles = nullptr;
    TBaseGenCDS *cdS203 = nullptr; // the module's fire squads
    // The lists' views, when their requested items are (nullptr otherwise).
    TevRecordGridView *gvCIMMan = nullptr;
    TevRecordGridView *gvCIMSto = nullptr;
    TevRecordGridView *gvCIMIns = nullptr;

    // "匯入" of one of the three lists: a spreadsheet file chosen, "刪除現有資料並匯入?"
    // confirmed, every row of the list replaced by the file's rows below its headings. A row that
    // cannot be taken is reported and skipped. Nothing is stored until "儲  存".
    void ImportStaffList(TBaseGenCDS *list);
    // The spreadsheet columns of a list, in the order of its grid's columns.
    QList<evgrid::ImportColumn> ImportColumns(const TBaseGenCDS *list) const;

private:
    void BuildLayout();
    // A list's group: "匯入" and "匯出" when modifiable, then the list's grid; its view.
    TevRecordGridView *BuildList(TevLayOutControl *lc, TevLayoutGroup *root, const QString &caption, TBaseGenCDS *list);
};
