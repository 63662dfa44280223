#pragma once

#include "filings/family/ui/newcasedialog.h"

class TevCheckBox;

// The requested items of a new fire-prevention case, in three groups with their guidance lines.
class TCGMNewDialog : public TFilingNewCaseDialog
{
    Q_OBJECT
public:
    explicit TCGMNewDialog(const QString &userId, QWidget *owner = nullptr);
    void AfterConstruction() override;

    TevCheckBox *cbMan = nullptr;
    TevCheckBox *cbEdu = nullptr;
    TevCheckBox *cbRet = nullptr;
    TevCheckBox *cbPln = nullptr;
    TevCheckBox *cbWrk = nullptr;
    TevCheckBox *cbPre = nullptr;
    TevCheckBox *cbRes = nullptr;
    TevCheckBox *cbVer = nullptr;
};
