#pragma once

#include <memory>

#include "library/ui/evdialog.h"

class TCCMFrame;
class TEBookEdtControler;
class TEBookVieControler;
class TEBookWidgetControler;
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

// A form page of the editor's current page row: its page program drawn by a controller over the
// page's stored data, captioned with the page's name. A form number without a page class shows
// no page; the dialog then has nothing to write back.
class TCCMPageDialog : public TCCMBaseDialog
{
    Q_OBJECT
public:
    using TCCMBaseDialog::TCCMBaseDialog;
    ~TCCMPageDialog() override;
    void AfterConstruction() override;
    // Frees the controller with the page's controls (the dialog's end does it too).
    void BeforeDestruction();

    // Whether a page program ran.
    bool HasPage() const { return FHasPage; }

protected:
    // The controller over the page's stored data (its frame not yet placed).
    virtual std::unique_ptr<TEBookWidgetControler> NewControler(const QString &aData) = 0;
    // Controls above the page, in the dialog's group.
    virtual void AddTopControls(TevLayoutGroup *) {}

private:
    std::unique_ptr<TEBookWidgetControler> FControler;
    bool FHasPage = false;
};

// A form page to fill in: the note "區域-類型" above it; "確認" has the editor store the
// controller's SortedData when it differs from the stored text, and the note; "取消" takes back
// all the dialog changed.
class TCCMPageEditDialog : public TCCMPageDialog
{
    Q_OBJECT
public:
    using TCCMPageDialog::TCCMPageDialog;

    TEBookEdtControler *EBookControler = nullptr;

    // Stores the page through the editor: a refused store keeps the dialog open.
    bool DoFinish() override;

protected:
    std::unique_ptr<TEBookWidgetControler> NewControler(const QString &aData) override;
    void AddTopControls(TevLayoutGroup *aGroup) override;
};

// A form page to look at: every value as text.
class TCCMPageViewDialog : public TCCMPageDialog
{
    Q_OBJECT
public:
    using TCCMPageDialog::TCCMPageDialog;

    TEBookVieControler *EBookControler = nullptr;

protected:
    std::unique_ptr<TEBookWidgetControler> NewControler(const QString &aData) override;
};

// Runs an address dialog (the county fixed to 霽嶺市 when `inJiling`) and, when it is confirmed,
// writes the address into aField of the editor's case.
void RunAddressTool(TCCMFrame *aCCMFrame, platform::data::Field *aField, bool inJiling);
