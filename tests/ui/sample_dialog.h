#pragma once

#include "library/ui/evdialog.h"

class TevCheckBox;
class TevTextEdit;
class TevMemoEdit;

// A small new-case dialog built with the builder, as module dialogs are: requested items as check
// boxes, the premises' name and telephone, a note, and the hint line telling what is missing.
class TSampleCaseDialog : public TAskConfirmDialog
{
    Q_OBJECT
public:
    TSampleCaseDialog();
    void BuildDialog() override;
    bool CanFinish() override;

    // Requested items as bits: 1 management, 2 plan, 4 training, 8 drill.
    int Kind() const;

    TevCheckBox *cbMan = nullptr;
    TevCheckBox *cbPln = nullptr;
    TevCheckBox *cbEdu = nullptr;
    TevCheckBox *cbDrl = nullptr;
    TevTextEdit *edName = nullptr;
    TevTextEdit *edTel = nullptr;
    TevMemoEdit *edMemo = nullptr;
};
