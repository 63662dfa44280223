/*
 * Adds a kind column to the file upload dialog: a string field in the file list, a combo box of
 * kinds among the buttons, and a drop-down editor for the column's cells. AddFileButtons reads the
 * field's display width, so AddFileFields must run before it. The kinds come from erKind and reach
 * the combo and the column only in PrepareExecute. Each file added then takes the combo's chosen
 * kind, and DoFinish refuses to finish while any file has a blank kind. One subclass makes an
 * empty kind item of its own; the other takes one it is given and hides the column when given
 * none.
 */
#include <QTreeView>
#include <QVariant>

#include "kinddelegate.h"

#include "library/ui/editors/evedits.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evmessages.h"
#include "library/ui/grids/evgrid.h"
#include "library/upload/fileupload.h"
#include "library/upload/kinditems.h"

void TFileUploadKindDialog::AddFileFields()
{
    fKindName = cdFiles->AddSField(QStringLiteral("KINDNAME"), QStringLiteral("類別"), KindNameSize());
    // Right after the record number, so the kind is the first column the user sees.
    cdFiles->moveFieldAfter(fKindName, cdFiles->field(0));
    if (KindHidden())
        fKindName->setVisible(false);
}

void TFileUploadKindDialog::AddFileButtons()
{
    edKind = lcDialog->ButtonGroup()->NewImageComboBox(avTop, ahRight, QStringLiteral("附件類別"),
                                                       fKindName->displayWidth());
    if (KindHidden()) {
        edKind->hide();
        edKind->LayoutItem->hide();
    }
}

void TFileUploadKindDialog::PrepareExecute()
{
    TFileUploadDialog::PrepareExecute();
    // The caller fills the kinds after construction, so the selector takes them only now.
    if (!erKind || KindHidden())
        return;
    erKind->FillCombo(edKind);
    // The column's previous delegate is deleted before the kind delegate replaces it, so repeated
    // calls leave only one; deleting when none was set does nothing.
    if (TevGridColumn *column = GridView->ColumnByName(fKindName->fieldName()); column && column->modelColumn >= 0) {
        QTreeView *tree = GridView->TreeView();
        delete tree->itemDelegateForColumn(column->modelColumn);
        tree->setItemDelegateForColumn(column->modelColumn, new TKindColumnDelegate(erKind, tree));
    }
}

void TFileUploadKindDialog::AfterAddFile()
{
    const QString kind = edKind->GetKey();
    if (kind.isEmpty() || KindHidden())
        return;
    cdFiles->edit();
    fKindName->setAsString(kind);
    cdFiles->post();
}

bool TFileUploadKindDialog::DoFinish()
{
    // An edit still open in the grid counts as typed.
    if (cdFiles->inEditOrInsert())
        cdFiles->post();
    for (int row = 0; row < cdFiles->recordCount(); ++row) {
        cdFiles->moveTo(row);
        // Trimmed, so a kind of only spaces counts as blank. The walk stops at the first such
        // file, names it in the message and leaves that row current.
        if (fKindName->asString().trimmed().isEmpty()) {
            ShowMessageDialog(QStringLiteral("請輸入附件類別:") + fFileName->asString());
            return false;
        }
    }
    return true;
}

TFileUploadWithCodeDialog::TFileUploadWithCodeDialog(QWidget *AOwner) : TFileUploadKindDialog(AOwner)
{
    erKind = new TevEditRepositoryImageComboBoxItem(this);
}

TFileUploadWithImageComboDialog::TFileUploadWithImageComboDialog(TevEditRepositoryImageComboBoxItem *aKind)
    : TFileUploadKindDialog(nullptr)
{
    erKind = aKind;
    // The column is as wide as the longest description in cp950 bytes: descriptions of 4 and 10
    // bytes give 10.
    FWidth = aKind ? aKind->WidestDescriptionBytes() : 0;
    FHideKind = aKind == nullptr;
}

int TFileUploadWithImageComboDialog::KindNameSize() const
{
    // A column without kinds is never shown; it still needs a size to exist.
    return FWidth > 0 ? FWidth : 1;
}

void TFileUploadWithImageComboDialog::PrepareExecute()
{
    TFileUploadKindDialog::PrepareExecute();
}

bool TFileUploadWithImageComboDialog::DoFinish()
{
    if (FHideKind)
        return true;
    return TFileUploadKindDialog::DoFinish();
}
