#pragma once

#include <QList>
#include <QString>

#include "library/window/casetabs.h"

class TCCMAttsCDSEx;
class TCCMAttsKindCDS;
class TCCMCDS;
class TCCMCodeExCDS;
class TCCMFilesCDS;
class T_CCMFilesCDS;
class TCCMPageCDSEx;
class TCCMPageEditDialog;
class TCCMRMDataSnapConnection;
class TClientSession;
class TevAction;
class TevLayOutControl;
class TevLayoutGroup;
class TevPageControl;
class TevRecordGridView;
class TS103CDS;
class TServerGenCDS;

// The editor of one declaration on its case tab. Made with the tab (a TxxTabSheet keyed by the
// case) as owner, it loads that case with its form pages and attachments, or makes a new case
// when the key is not on the server, and builds itself at once:
//
//     OpenTabSheet(pcCCM, caption, ccmid, FrameClass<TCCMFrame>());
//
// A case that is being edited (or was returned) is edited here: the manager and the premises in
// their dialogs, the inspection data, the form pages and the attachments. A filed or accepted
// case is shown read-only, apart from the user's own number USERCCMID.
//
// Nothing reaches the server before "上  傳" (ApplyCase), except form pages added or changed in
// their dialog and uploaded attachments: those are applied at once, and each such apply sends
// the case with all its pending changes.
class TCCMFrame : public TCaseFrame
{
    Q_OBJECT
public:
    // Throws when the case cannot be loaded (the server's message); no editor is left then.
    TCCMFrame(QWidget *AOwner, TClientSession &session);
    ~TCCMFrame() override;

    TevPageControl *pcMain = nullptr;
    TCCMRMDataSnapConnection *oCon = nullptr;
    TS103CDS *cdS103 = nullptr;
    TCCMCodeExCDS *cdCCMCode = nullptr; // made, never opened: pages are named by their own set
    TCCMFilesCDS *cdCCMFiles = nullptr;
    T_CCMFilesCDS *cd_CCMFiles = nullptr;
    TCCMAttsKindCDS *cdCCMAttsKind = nullptr;
    int nCCMSeq = 0; // the highest attachment sequence number handed out so far
    bool CanModify = false;
    TCCMCDS *cdCCM = nullptr;
    TCCMPageCDSEx *cdCCMPage = nullptr;
    TCCMAttsCDSEx *cdCCMAtts = nullptr;

    // The case's key: the ID of the editor's tab.
    QString CaseID() const { return FCaseID; }

    // What "上  傳" would send exists: the case, a page or an attachment is being edited (an
    // editor's typed value included) or holds changes not yet stored.
    bool CheckCanApply() const;
    // "上  傳": stores what an editor holds typed, then applies the case with its pages and
    // attachments. True when the server stored every change; refused rows have been shown and
    // stay pending for another try.
    bool ApplyCase();

    // What the case window asks before the tab or the window closes.
    QString CaseKey() const override { return FCaseID; }
    // The session of the window that made the editor.
    TClientSession &Session() const { return m_session; }
    QString CaseCaption() const override;
    bool HasPendingChanges() const override { return CheckCanApply(); }
    bool SaveCase() override { return ApplyCase(); }

    // The buttons' operations.
    void EditManager();
    void ViewManager();
    void EditPremises();
    void ViewPremises();
    void AddPages();
    void EditPage();
    // The page dialog's "確認": writes its data and note into the current page and stores the
    // case once. False when the server refused it (shown; the dialog stays for another try).
    bool StorePage(TCCMPageEditDialog &aDialog);
    void CopyPage();
    void ViewPage();
    void AddAttachments();
    // Sets the current attachment's kind to the kind of that name (the filed declaration keeps its own).
    void SetAttachmentKind(const QString &aKindName);
    void ViewAttachmentFile();

    TevAction *AcUpload = nullptr;
    TevRecordGridView *gvPages = nullptr;
    TevRecordGridView *gvAtts = nullptr;
    QList<TevAction *> KindActions; // the right-click menu of the attachments

private:
    void AfterConstruction();
    void OpenCase();
    void BuildLayout();
    void BuildHeader(TevLayOutControl *lc, TevLayoutGroup *root);
    void BuildPeople(TevLayOutControl *lc, TevLayoutGroup *root);
    void BuildInspection(TevLayoutGroup *root);
    void BuildPages(TevLayOutControl *lc, TevLayoutGroup *lists);
    void BuildAttachments(TevLayOutControl *lc, TevLayoutGroup *lists);
    void BuildResult(TevLayoutGroup *root);
    // One file of the upload: false when the case could not be applied after it.
    bool UploadFile(class TUploadFileDialog &dialog, QString file);
    // Stores the typed value of whichever editor of the frame holds one; false when a field
    // refused its text.
    bool PostEditors();
    // Applies aSet (the case, a nested set of it, or a file set); once more when the first try
    // met a lost login and the user logged in again. True when the server took every change.
    static bool Store(TServerGenCDS *aSet);
    void SetTabCaption(const QString &caption);
    QString TabCaption();
    // Runs a dialog's edits on the case: posted when it ends with OK and changed the case,
    // cancelled otherwise.
    template <class Dialog>
    void EditCaseIn();

    QString FCaseID;
    TClientSession &m_session;
};
