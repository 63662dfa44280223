#pragma once

#include "filings/family/ui/newcasedialog.h"

class TevCheckBox;

// The public hazardous-materials new-case dialog: the thirteen requested items on two tabs,
// "保安業務" and "其他業務", with their lines; ticking one of a pair clears the other.
class TCHMNewDialog : public TFilingNewCaseDialog
{
    Q_OBJECT
public:
    explicit TCHMNewDialog(const QString &userId, QWidget *owner = nullptr);
    void AfterConstruction() override;

    TevCheckBox *cbMan = nullptr, *cbEdu = nullptr, *cbMa2 = nullptr, *cbEd2 = nullptr, *cbPln = nullptr,
                *cbWrk = nullptr, *cbPre = nullptr, *cbRes = nullptr, *cbChk = nullptr, *cbFlt = nullptr,
                *cbVld = nullptr, *cbRul = nullptr, *cbSDB = nullptr;
};
