#pragma once

#include <QPointer>
#include <QString>

#include "declarations/window/core/ccmlistrules.h"
#include "library/window/casetabs.h"

class QCloseEvent;
class TCCMFrame;
class TCCMListCDS;
class TCCMRMDataSnapConnection;
class TClientSession;
class TevCheckBox;
class TevDateEdit;
class TevGrid;
class TevPageControl;
class TevRecordGridView;
class TevTextEdit;

// The user's desk for the simple three-item inspection and maintenance declarations: the list
// of their cases on the first tab, each open case in a tab of its own holding its editor, and
// the actions on the list's current case: new cases and copies, deletion, filing, the
// declaration's preview and the acceptance receipt as PDF files, cancelling a filing and the
// return history. When it opens it shows the notices waiting for the user.
//
// Made by the main window's show-or-create:
//
//     TMainForm::ShowMDIForm<TCCMForm>(CCMForm, session);
//
// Changes are never dropped silently: closing a case tab, or the whole window, asks for each
// case that holds something "上  傳" would send whether to store it first; a store the server
// refuses keeps the tab (and the window) open.
class TCCMForm : public TCaseTabsWindow
{
    Q_OBJECT
public:
    explicit TCCMForm(TClientSession &session);
    ~TCCMForm() override;

    void AfterConstruction() override;
    // Clears CCMForm; the destructor runs it first.
    void BeforeDestruction();

    // Reads the list again with the query group's condition.
    void AcReloadExecute(QObject *Sender = nullptr);

    TCCMRMDataSnapConnection *oCon = nullptr;
    TevCheckBox *ed6 = nullptr;  // "已受理"
    TevDateEdit *ed61 = nullptr; // the acceptance period's first day
    TevDateEdit *ed62 = nullptr; // and its last
    TevTextEdit *edSBMName = nullptr;
    TevTextEdit *edSBMAddr = nullptr;
    TevPageControl *pcCCM = nullptr;
    TevGrid *Grid = nullptr;
    TevRecordGridView *GridView = nullptr;
    TCCMListCDS *cdCCMList = nullptr;

    // The list's current case (empty texts for an empty list).
    QString CurrentID() const;
    ccm::ListRow CurrentRow() const;
    // The condition the list is read with now.
    QString ListCondition() const;

    // The actions, as their buttons run them. Refusals are raised as EvException.
    void NewCase();
    void OpenCase();
    void CopyCase();
    void DeleteCase();
    void FileCase();
    void PreviewDeclaration();
    void AcceptanceReceipt();
    void ShowHistory();
    void CancelFiling();

    // The editor on tab `index` (none for the list tab).
    TCCMFrame *FrameAt(int index) const;

protected:
    void ReadAndLocate(const QString &key) override;

private:
    void BuildListTab();
    void ShowNotices();
    void SaveDocument(const QString &fileName, bool receipt);
    void RefuseWhenOpen(const QString &message) const;

    TClientSession &m_session;
};

// The declarations window while it is open.
extern QPointer<TCCMForm> CCMForm;
