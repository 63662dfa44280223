/*
 * Sets up the shared upload dialog for a fire-prevention case: a 15 MiB file limit, no kind
 * chooser, the delete button last in the button row, and a hint listing the kinds the case should
 * upload.
 */
#include "filings/cgm/ui/cgmattsdialog.h"

#include "filings/cgm/cgmcheck.h"
#include "filings/cgm/cgmdatasets.h"
#include "filings/cgm/cgmsnapshot.h"
#include "filings/cgm/cgmtexts.h"
#include "filings/cgm/ui/cgmframe.h"
#include "library/ui/evbutton.h"
#include "library/ui/evgrouplayout.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"

TCGMAttsDialog::TCGMAttsDialog(TevEditRepositoryImageComboBoxItem *kinds, QString code)
    : TFileUploadWithImageComboDialog(kinds), FCode(std::move(code))
{
    // The same limit is passed to uploadHint below, so the hint states the size the dialog
    // enforces.
    FMaxFileSize = filings::cgm::text::MaxFileMebibytes;
    FHideKind = true;
}

std::unique_ptr<TCGMAttsDialog> TCGMAttsDialog::CreateByCGM(TCGMFrame *AOwner)
{
    TevEditRepositoryImageComboBoxItem *items = AOwner->BuildKindItems();
    // The hint's kind names come from the rows of the open kind set and the case's CGMKIND value.
    const QString code = filings::cgm::kindNamesText(filings::cgm::kindRows(*AOwner->cdCGMAttsKind),
                                                     AOwner->cdCGM->CGMKIND->asInteger());
    return EvNew<TCGMAttsDialog>(items, code);
}

void TCGMAttsDialog::AfterConstruction()
{
    TFileUploadWithImageComboDialog::AfterConstruction();
    // "刪除" after "新增", both at the right.
    EvGroupLayout *buttons = lcDialog->ButtonGroup()->Packing();
    bnDelete->LayoutItem->SetAlignHorz(ahRight);
    // Moving it to the last index puts it after the add button.
    buttons->moveWidget(bnDelete->LayoutItem, buttons->count() - 1);
}

QString TCGMAttsDialog::GetUploadHint()
{
    return filings::cgm::uploadHint(FMaxFileSize, FCode);
}
