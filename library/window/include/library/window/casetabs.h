#pragma once

#include <QString>

#include <functional>

#include "library/window/frames.h"
#include "library/window/mdibase.h"

class QCloseEvent;
class TevPageControl;

// The editor of one case on a keyed tab: what its window asks of it before the tab or the
// window closes.
class TCaseFrame : public TBaseFrame
{
    Q_OBJECT
public:
    using TBaseFrame::TBaseFrame;

    // The key of the case, which is its tab's key.
    virtual QString CaseKey() const = 0;
    // The case's name for messages about it.
    virtual QString CaseCaption() const = 0;
    // The case holds something a store would send.
    virtual bool HasPendingChanges() const = 0;
    // Stores the case with everything it holds. True when the server took every change; a
    // refused change has been shown and stays pending. A store that met a lost login is made
    // once more after the new login (StoreOnceMoreAfterNewLogin). Server errors pass to the
    // caller.
    virtual bool SaveCase() = 0;
};

// Runs `store` (true when the server took every change), and once more when it met a lost
// login and the user logged in again: the call that met it ended with CallAborted, the server
// having taken nothing of it, so the changes go again in the new session. A new login the user
// cancelled leaves every change pending, its error passing to the caller.
bool StoreOnceMoreAfterNewLogin(const std::function<bool()> &store);

// What closing the window does with the open cases' changes: store every changed case without
// asking (failures reported together; the window then stays open on the first failed tab), or
// ask for each changed case whether to store it ("資料未上傳, 是否上傳"; a store that fails keeps
// the window open).
enum class TCaseClosePolicy { StoreSilently, AskPerTab };

// A module window whose page control holds the list of the user's cases on tab 0 and one keyed
// tab per open case, each holding a TCaseFrame.
//
// Nothing typed is lost by closing: before a case tab or the window closes, the text still in
// the focused editor is posted into its field, then the changed cases are stored as the policy
// says. Closing a case tab asks "資料未上傳, 是否上傳" when its case holds changes (a failed
// store keeps the tab), then reads the list again and goes to the case. A store that met a lost
// login is made once more after the new login.
class TCaseTabsWindow : public TMDIBASE
{
    Q_OBJECT
public:
    static const QString kUploadQuestion;
    static const QString kCloseFailures;

    explicit TCaseTabsWindow(TCaseClosePolicy policy);

    TCaseClosePolicy ClosePolicy() const { return m_policy; }
    // The editor on tab `index` (none on the list tab); the tab of case `key` (-1 when none).
    TCaseFrame *CaseFrameAt(int index) const;
    int TabOf(const QString &key) const;

protected:
    // The page control of the case tabs; its tab-close question is installed here.
    void UseCasePages(TevPageControl *pages);
    // Reads the list again and goes to case `key` (when it is still listed).
    virtual void ReadAndLocate(const QString &key) = 0;
    // The question before case tab `index` closes; false keeps the tab.
    bool ConfirmCloseTab(int index);
    // Posts every editor of `frame` and, when its case holds changes, asks "資料未上傳, 是否上傳"
    // and stores them when the user says yes. False when a typed text was refused or the store
    // failed (shown): the tab keeps what it holds.
    bool OfferToStore(TCaseFrame &frame);
    // Builds the editor of case `key` anew with `make` (the case's tab as owner) in place of the
    // one its tab holds: the tab shows the case as the server has it now, and what the old editor
    // held goes with it. An editor that cannot be built leaves the tab as it was, its error shown.
    // The new editor; none when the case has no tab or the build failed.
    TCaseFrame *ReadCaseTab(const QString &key, const TBaseFrameClass &make);

    void closeEvent(QCloseEvent *event) override;

private:
    bool StoreSilently();
    bool AskPerTab();

    TevPageControl *m_casePages = nullptr;
    const TCaseClosePolicy m_policy;
};
