#include "filings/family/ui/attachments.h"

#include "library/files.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/evmessages.h"
#include "library/upload/fileupload.h"

namespace filings::ui {

namespace {

// Drops the attachment row `key` when it is still waiting to be stored.
void dropPendingRow(const AttachmentSets &sets, const QString &key)
{
    TBaseGenCDS *atts = sets.attachments;
    if (atts->PostCheck())
        atts->Cancel();
    if (!atts->Locate(sets.module.attachments.key, key))
        return;
    if (atts->ClientDataSet()->updateKind() == platform::data::UpdateKind::Insert)
        atts->Delete();
}

void postRow(const AttachmentSets &sets, TFileUploadDialog &dialog, const QString &key)
{
    const auto &f = sets.module.attachments;
    TBaseGenCDS *atts = sets.attachments;
    const auto *kinded = dynamic_cast<const TFileUploadKindDialog *>(&dialog);
    const QString kind = kinded && kinded->fKindName ? kinded->fKindName->asString() : QString();
    atts->Append();
    atts->FieldByName(f.key).setValue(key);
    atts->FieldByName(f.name).setValue(dialog.GetFileName());
    atts->FieldByName(f.kind).setValue(kind);
    if (sets.kinds && sets.kinds->Active() && !kind.isEmpty())
        atts->FieldByName(f.kindName).setValue(sets.kinds->ClientDataSet()->lookup(f.kind, kind, f.kindName));
    atts->FieldByName(f.size).setValue(qint64(dialog.fBlobFile->asBytes().size()));
    atts->Post();
}

// Stores the contents of the dialog's current file under the new row's key (taken from the
// link). True when the server took them.
bool storeContents(const AttachmentSets &sets, TFileUploadDialog &dialog)
{
    TBaseGenCDS *contents = sets.contents;
    contents->Open();
    contents->Append();
    CopyBlobField(&contents->FieldByName(sets.module.attachments.contents), dialog.fBlobFile);
    contents->Post();
    return contents->ApplyUpdates(0) == 0;
}

} // namespace

int AddAttachments(const AttachmentSets &sets, TFileUploadDialog &dialog)
{
    int stored = 0;
    for (int i = 0; i < dialog.cdFiles->recordCount(); ++i) {
        dialog.cdFiles->moveTo(i);
        const QString key = NewGuidString();
        try {
            postRow(sets, dialog, key);
            if (!storeContents(sets, dialog) || sets.caseSet->ApplyUpdates(0) != 0)
                dropPendingRow(sets, key);
            else
                ++stored;
        } catch (...) {
            dropPendingRow(sets, key);
            sets.contents->Close();
            throw;
        }
        sets.contents->Close();
    }
    return stored;
}

void OpenAttachmentContents(TBaseGenCDS &contents, const QString &contentsField, const QString &fileName)
{
    const platform::data::Field *file =
        contents.Active() && !contents.IsEmpty() ? contents.FindField(contentsField) : nullptr;
    if (!file || file->isNull() || file->asBytes().isEmpty()) {
        ShowMessageDialog(kNoFileUploaded);
        return;
    }
    OpenBlobAsTempFile(file, fileName);
}

} // namespace filings::ui
