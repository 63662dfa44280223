/*
 * Adds, views, deletes and re-kinds a case's attachment rows. Each new file becomes a row in the
 * attachments set and a contents row stored through its own set, and then the case set is applied.
 * A failure at any of these steps drops the row that is not yet stored. CaseAttachments holds the
 * module and its data sets and passes the file work to the free functions here.
 */
#include "filings/family/ui/attachments.h"

#include "filings/family/casesnapshot.h"
#include "filings/family/checks.h"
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
    // When PostCheck reports true, the row in edit is cancelled before the set is moved.
    if (atts->PostCheck())
        atts->Cancel();
    if (!atts->Locate(sets.module.attachments.key, key))
        return;
    // Only a row inserted and never stored is deleted; a row already on the server stays.
    if (atts->ClientDataSet()->updateKind() == platform::data::UpdateKind::Insert)
        atts->Delete();
}

void postRow(const AttachmentSets &sets, TFileUploadDialog &dialog, const QString &key)
{
    const auto &f = sets.module.attachments;
    TBaseGenCDS *atts = sets.attachments;
    // Only a kind-choosing dialog supplies a kind; any other dialog leaves it empty.
    const auto *kinded = dynamic_cast<const TFileUploadKindDialog *>(&dialog);
    const QString kind = kinded && kinded->fKindName ? kinded->fKindName->asString() : QString();
    atts->Append();
    atts->FieldByName(f.key).setValue(key);
    atts->FieldByName(f.name).setValue(dialog.GetFileName());
    atts->FieldByName(f.kind).setValue(kind);
    // The kind's display name is looked up only when the kinds set is active and a kind was
    // chosen.
    if (sets.kinds && sets.kinds->Active() && !kind.isEmpty())
        atts->FieldByName(f.kindName).setValue(sets.kinds->ClientDataSet()->lookup(f.kind, kind, f.kindName));
    // The size is the byte count of the dialog's current file.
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
    // ApplyUpdates(0) returns the number of refused records, so zero means the server took the
    // contents.
    return contents->ApplyUpdates(0) == 0;
}

} // namespace

int AddAttachments(const AttachmentSets &sets, TFileUploadDialog &dialog)
{
    int stored = 0;
    // Each file in the dialog gets its own row and its own key, so one failing file does not stop
    // the others.
    for (int i = 0; i < dialog.cdFiles->recordCount(); ++i) {
        dialog.cdFiles->moveTo(i);
        const QString key = NewGuidString();
        try {
            postRow(sets, dialog, key);
            // The contents and the case set must both store; otherwise the row is dropped and not
            // counted.
            if (!storeContents(sets, dialog) || sets.caseSet->ApplyUpdates(0) != 0)
                dropPendingRow(sets, key);
            else
                ++stored;
        } catch (...) {
            // On an exception the pending row is dropped and the contents set is closed before the
            // error passes on; rows stored earlier stay.
            dropPendingRow(sets, key);
            sets.contents->Close();
            throw;
        }
        // The contents set is closed after each file, so the next file opens it anew.
        sets.contents->Close();
    }
    return stored;
}

void OpenAttachmentContents(TBaseGenCDS &contents, const QString &contentsField, const QString &fileName)
{
    // No active set, an empty set, a missing field, or null or zero-byte contents all end in the
    // no-file message.
    const platform::data::Field *file =
        contents.Active() && !contents.IsEmpty() ? contents.FindField(contentsField) : nullptr;
    if (!file || file->isNull() || file->asBytes().isEmpty()) {
        ShowMessageDialog(kNoFileUploaded);
        return;
    }
    OpenBlobAsTempFile(file, fileName);
}

CaseAttachments::CaseAttachments(const ModuleDescription &module, Sets sets, AttachmentDeletion deletion,
                                 DialogMaker dialog)
    : m_module(module), m_sets(std::move(sets)), m_deletion(deletion), m_dialog(std::move(dialog))
{
}

bool CaseAttachments::hasCurrent() const
{
    return m_sets.attachments->Active() && !m_sets.attachments->IsEmpty();
}

void CaseAttachments::Add()
{
    const std::unique_ptr<TFileUploadDialog> dialog = m_dialog();
    // A null dialog or a cancelled one adds nothing.
    if (!dialog || !dialog->Execute())
        return;
    AddAttachments({m_module, m_sets.caseSet, m_sets.attachments, m_sets.contents, m_sets.kinds}, *dialog);
}

void CaseAttachments::View()
{
    if (!hasCurrent())
        return;
    const auto &f = m_module.attachments;
    const QString name = m_sets.attachments->FieldByName(f.name).asString();
    // An archived case (flag 1) reads its contents from a separate set, made for this view and
    // keyed by the attachment; the unique_ptr frees that set on return.
    if (m_sets.caseSet->FieldByName(m_module.fields.archived).asInteger() == 1) {
        std::unique_ptr<TBaseGenCDS> archived = m_sets.newArchivedContents();
        archived->Params().byName(f.key).value = m_sets.attachments->FieldByName(f.key).asString();
        archived->Open();
        OpenAttachmentContents(*archived, f.contents, name);
        return;
    }
    // Closes the contents set on every way out, an exception included.
    struct Closer {
        TBaseGenCDS *set;
        ~Closer() { set->Close(); }
    } closer{m_sets.contents};
    m_sets.contents->Open();
    OpenAttachmentContents(*m_sets.contents, f.contents, name);
}

void CaseAttachments::Delete()
{
    if (!hasCurrent())
        return;
    // AtOnce deletes the row and applies through the case set at once; the other mode only runs
    // the set's delete action and applies nothing here.
    if (m_deletion == AttachmentDeletion::AtOnce)
        m_sets.attachments->DeleteApplying(m_sets.caseSet);
    else
        m_sets.attachments->AcDeleteExecute();
}

void CaseAttachments::SetKind(const QString &kindName)
{
    if (!hasCurrent())
        return;
    const auto &f = m_module.attachments;
    const platform::data::DataSet &kinds = *m_sets.kinds->ClientDataSet();
    const platform::data::Field &kindCode = m_sets.kinds->FieldByName(f.kind);
    const platform::data::Field &kindCodeName = m_sets.kinds->FieldByName(f.kindName);
    // Looks for the first kind row whose name matches; when none matches, the attachment is left
    // unchanged.
    for (int i = 0; i < kinds.recordCount(); ++i) {
        platform::data::DataSet::RowReader row(kinds, i);
        if (kindCodeName.asString() != kindName)
            continue;
        const QString code = kindCode.asString();
        m_sets.attachments->Edit();
        m_sets.attachments->FieldByName(f.kind).setValue(code);
        m_sets.attachments->FieldByName(f.kindName).setValue(kindName);
        m_sets.attachments->Post();
        return;
    }
}

std::vector<AttachmentKindRow> CaseAttachments::KindRows() const
{
    return kindRows(m_module, *m_sets.kinds);
}

std::vector<AttachmentKindRow> CaseAttachments::OfferedKinds() const
{
    // The kinds offered depend on the case's own kind bits.
    return offeredKinds(m_module, KindRows(), m_sets.caseSet->FieldByName(m_module.fields.kind).asInteger());
}

} // namespace filings::ui
