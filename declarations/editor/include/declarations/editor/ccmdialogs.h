#pragma once

#include <memory>

#include "ui/evdialog.h"

class TCCMFrame;
class TevDBLabel;
class TevDBTextEdit;
namespace platform::data {
class Field;
}

// The dialogs of the declaration editor: the premises summary and the manager, each to edit or
// to view, bound directly to the editor's case. They leave posting or cancelling the case to the
// editor, which shows them:
//
//     auto dialog = TCCMBaseDialog::CreateByCCMFrame<TCCMEditManDialog>(this);
//     if (dialog->Execute()) ...
class TCCMBaseDialog : public TAskConfirmDialog
{
    Q_OBJECT
public:
    explicit TCCMBaseDialog(TCCMFrame *aCCMFrame);

    // The dialog for aCCMFrame, built (its AfterConstruction sees the editor).
    template <class T>
    static std::unique_ptr<T> CreateByCCMFrame(TCCMFrame *aCCMFrame)
    {
        return EvNew<T>(aCCMFrame);
    }

    TCCMFrame *FCCMFrame = nullptr;

    // Confirming keeps what an editor holds typed.
    bool DoFinish() override;

protected:
    // The client group of the dialog, captioned, its editors bound to the case.
    TevLayoutGroup *CaseGroup(const QString &aCaption);
    // A row of the group: its controls stand side by side.
    TevLayoutGroup *Row(TevLayoutGroup *aGroup);
    // A read-only dialog confirms only.
    void ConfirmOnly();
    // A field's display label as the dialog shows it, left aligned in its row.
    TevDBLabel *FieldLabel(TevLayoutGroup *aRow, const platform::data::Field *aField);
};

// The premises summary, to view.
class TCCMViewSBMDialog : public TCCMBaseDialog
{
    Q_OBJECT
public:
    using TCCMBaseDialog::TCCMBaseDialog;
    void AfterConstruction() override;
};

// The premises summary, to edit; "地址工具" composes the address in 霽嶺市.
class TCCMEditSBMDialog : public TCCMBaseDialog
{
    Q_OBJECT
public:
    using TCCMBaseDialog::TCCMBaseDialog;
    void AfterConstruction() override;
};

// The manager, to view.
class TCCMViewManDialog : public TCCMBaseDialog
{
    Q_OBJECT
public:
    using TCCMBaseDialog::TCCMBaseDialog;
    void AfterConstruction() override;
};

// The manager, to edit: the ID number must pass the national check while the kind of ID is
// "身分證號"; the two addresses are composed with "地址工具".
class TCCMEditManDialog : public TCCMBaseDialog
{
    Q_OBJECT
public:
    using TCCMBaseDialog::TCCMBaseDialog;
    void AfterConstruction() override;
    bool CanFinish() override;

    TevDBTextEdit *edMID = nullptr;
};

// Runs an address dialog (the county fixed to 霽嶺市 when `inJiling`) and, when it is confirmed,
// writes the address into aField of the editor's case.
void RunAddressTool(TCCMFrame *aCCMFrame, platform::data::Field *aField, bool inJiling);
