#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>
#include <utility>

#include "library/ui/evtypes.h"

class TevLabel;
class TevMemoEdit;

// The results a dialog of the family ends with (QDialog::done, exec); closing it by its close box
// gives None. Execute is true for Ok, Yes, All and YesToAll.
namespace DialogResult {
enum Value : int { None = 0, Ok = 1, Cancel = 2, Yes = 6, All = 12, YesToAll = 14 };
}

// The bare dialog form: no resource, dialog border with a close box only, font 標楷體 12,
// 600 x 300, centred on the screen.
//
// Dialogs are made by EvNew<T>(...), which constructs and then runs AfterConstruction: C++ does
// not dispatch virtual calls from constructors, and the build hooks (BuildDialog, AddBottomControls)
// must reach the subclass before the creator adjusts the dialog.
class TEvCustomDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TEvCustomDialog(QWidget *owner = nullptr);
    virtual void AfterConstruction() {}

    // The control that gets the focus when the dialog shows.
    void SetActiveControl(QWidget *control) { m_activeControl = control; }
    // The dialog grows when shown by what its layout needs more than its width, as far as the
    // screen allows, instead of scrolling sideways (a list whose columns fix its width).
    bool GrowsToItsLayout = false;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<QWidget> m_activeControl;
};

template <class T, class... Args>
std::unique_ptr<T> EvNew(Args &&...args)
{
    auto dialog = std::make_unique<T>(std::forward<Args>(args)...);
    dialog->AfterConstruction();
    return dialog;
}

// A dialog with one layout control filling it.
class TEvDialog : public TEvCustomDialog
{
    Q_OBJECT
public:
    explicit TEvDialog(QWidget *owner = nullptr);
    void AfterConstruction() override;

    virtual void BuildDialog() {}
    virtual void PrepareExecute() {}
    // Shows the dialog modally; true when it closed as accepted.
    virtual bool Execute();

    TevLayOutControl *lcDialog = nullptr;
};

// A dialog with a confirm button (" 確 認 ") at the right of a bottom row.
class TConfirmDialog : public TEvDialog
{
    Q_OBJECT
public:
    explicit TConfirmDialog(QWidget *owner = nullptr);
    void BuildDialog() override;

    // Refreshed whenever actions are updated; enables the confirm action.
    virtual bool CanFinish() { return true; }
    // Runs on confirm; true closes the dialog as accepted.
    virtual bool DoFinish() { return true; }

    TevAction *AcFinish = nullptr;
    TevLayoutItem *liFinish = nullptr;
    TevLayoutGroup *lgBottom = nullptr;
    TevButton *bnFinish = nullptr;
    // Escape closes the dialog as cancelled only when this is on.
    bool EscAsCancel = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish();
};

// Confirm and cancel with a red hint line between them. Subclasses put the first unmet condition
// into HintMessage from CanFinish and return whether it is empty. Enter moves to the next control
// (posting an edited value first) instead of accepting.
class TAskConfirmDialog : public TConfirmDialog
{
    Q_OBJECT
public:
    explicit TAskConfirmDialog(QWidget *owner = nullptr);
    void AfterConstruction() override;
    bool Execute() override;

    virtual bool CanCancel() { return true; }
    virtual void AfterCancelDialog() {}
    virtual void AfterFinishDialog() {}
    virtual void AddBottomControls() {}

    QString HintMessage() const;
    void SetHintMessage(const QString &message);

    TevLabel *xxHint = nullptr;
    TevAction *AcCancel = nullptr;
    TevLayoutItem *liCancel = nullptr;
    TevButton *bnCancle = nullptr;
    bool EnterAsTab = true;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A ready-made question: the message in a read-only memo inside a group captioned aCaption.
class TAskDialog : public TAskConfirmDialog
{
    Q_OBJECT
public:
    TAskDialog(const QString &aCaption, const QString &aMessage);
    void AfterConstruction() override;

    QString FCaption;
    QString FMessage;
    TevMemoEdit *MsgLabel = nullptr;
};

namespace evdialog {

// Lines of a message as the memo shows them: CR LF, CR and LF all end a line; a final line break
// does not start another line.
QStringList messageLines(const QString &message);
// Size of ShowMessageDialog's dialog on a screen of the given size.
QSize messageBoxSize(const QString &message, const QSize &screen);
// Size of a TAskDialog before Execute's clamp.
QSize askDialogSize(const QString &message, const QSize &screen);
// The screen dialogs are sized against.
QSize screenSize();

} // namespace evdialog
