#pragma once

#include "filings/family/ui/newcasedialog.h"

class TevCheckBox;

// The existing-legal new-case dialog: the one requested item, the improvement plan ("改善計畫書"),
// in the group "既設合法" with its blue line.
class TCJMNewDialog : public TFilingNewCaseDialog
{
    Q_OBJECT
public:
    explicit TCJMNewDialog(const QString &userId, QWidget *owner = nullptr);
    void AfterConstruction() override;

    TevCheckBox *cbPln = nullptr;
};
