#pragma once

#include <QString>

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

} // namespace filings::ui
