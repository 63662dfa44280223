#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "filings/family/checks.h"
#include "filings/family/module.h"

class TBaseGenCDS;
class TFileUploadDialog;

// Adding, opening and deleting the attachments of a filing case. An attachment is a row of
// the case's nested attachment set; its contents lie in the module's contents provider under
// the row's key, stored before the row that names them.
namespace filings::ui {

struct AttachmentSets {
    const ModuleDescription &module;
    TBaseGenCDS *caseSet;     // the case: its apply carries the attachment rows
    TBaseGenCDS *attachments; // the case's nested attachment rows
    TBaseGenCDS *contents;    // the current attachment's contents, linked to it by key
    TBaseGenCDS *kinds;       // the attachment kinds (the name a new row shows)
};

// Stores every file of a confirmed upload dialog, in the dialog's order. For each: the row is
// posted (new key, the dialog's file name, its kind, its byte count), the contents are stored,
// then the row is applied with the case (the case's other pending changes go with it). When
// the contents or the row are refused, that file's row is dropped, and only it: the user's
// other pending changes stay. An exception ends the loop after the same clean-up (files stored
// before stay) and passes on. The contents set is closed whatever happened. Returns how many
// files were stored.
int AddAttachments(const AttachmentSets &sets, TFileUploadDialog &dialog);

// Opens the contents in `contents` (an open set on the module's contents) under `fileName`
// with the user's program, or shows "未有檔案上傳" when there are none.
void OpenAttachmentContents(TBaseGenCDS &contents, const QString &contentsField, const QString &fileName);

// When a deleted attachment is stored.
enum class AttachmentDeletion {
    AtOnce, // asked, deleted and stored with the case at once (fire prevention)
    OnSave  // asked and deleted; "儲  存" stores it with the case's other changes (the hazardous modules)
};

// The attachments of the case open in an editor, a part every filing editor composes once its
// case is open: adding files through the module's upload dialog, opening the current one's
// contents (the archived ones when the case lies in the archive), deleting by the module's
// policy, and giving the current one a kind. Each action does nothing on an empty list.
class CaseAttachments
{
public:
    struct Sets {
        TBaseGenCDS *caseSet = nullptr;     // the open case: its apply carries the attachment rows
        TBaseGenCDS *attachments = nullptr; // the case's nested attachment rows
        TBaseGenCDS *contents = nullptr;    // the current attachment's contents, linked by key
        TBaseGenCDS *kinds = nullptr;       // every attachment kind of the module
        // A set on the module's archived contents (its key parameter is set here).
        std::function<std::unique_ptr<TBaseGenCDS>()> newArchivedContents;
    };
    // The module's upload dialog for the case, with what it offers, not yet shown.
    using DialogMaker = std::function<std::unique_ptr<TFileUploadDialog>()>;

    CaseAttachments(const ModuleDescription &module, Sets sets, AttachmentDeletion deletion, DialogMaker dialog);

    // The upload dialog, then every chosen file stored with its kind (AddAttachments).
    void Add();
    // Opens the current attachment's contents with the user's program.
    void View();
    // Asks "刪除本筆資料 ?" and deletes the current attachment, stored by the deletion policy.
    void Delete();
    // Gives the current attachment the kind named `kindName` (nothing is stored yet).
    void SetKind(const QString &kindName);

    // The module's attachment kinds in the provider's order, and those offered to the case's
    // requested items.
    std::vector<AttachmentKindRow> KindRows() const;
    std::vector<AttachmentKindRow> OfferedKinds() const;

private:
    bool hasCurrent() const;

    const ModuleDescription &m_module;
    Sets m_sets;
    AttachmentDeletion m_deletion;
    DialogMaker m_dialog;
};

} // namespace filings::ui
