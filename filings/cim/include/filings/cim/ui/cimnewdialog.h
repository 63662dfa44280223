#pragma once

#include "filings/family/ui/newcasedialog.h"

class TevCheckBox;

// The flammable high-pressure gas new-case dialog: four requested items in their groups with
// their lines, none excluding another. The safety technicians and the storage certificate are
// for a company certificate only: for any other user their boxes are disabled, with the reason
// in red beside them.
class TCIMNewDialog : public TFilingNewCaseDialog
{
    Q_OBJECT
public:
    explicit TCIMNewDialog(const QString &userId, QWidget *owner = nullptr);
    void AfterConstruction() override;

    TevCheckBox *cbMan = nullptr, *cbPln = nullptr, *cbSto = nullptr, *cbIns = nullptr;
};
