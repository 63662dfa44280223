#include "declarations/data/ccmrm.h"
#include "declarations/ebookui/ebookedtcontroler.h"
#include "declarations/editor/ccmdialogs.h"
#include "declarations/editor/ccmframe.h"
#include "declarations/pageselect/pageselectdialog.h"

// The form pages of the editor: editing one in its dialog stores its data at once, viewing one
// changes nothing.

void TCCMFrame::EditPage()
{
    auto dialog = TCCMBaseDialog::CreateByCCMFrame<TCCMPageEditDialog>(this);
    if (!dialog->Execute())
        return; // nothing written back; an edited note stays for "上  傳"
    if (dialog->HasPage()) {
        const QString data = dialog->EBookControler->SortedData();
        if (data != cdCCMPage->CCMDATA->asString()) {
            cdCCMPage->Edit();
            cdCCMPage->CCMDATA->setValue(data);
            cdCCMPage->Post();
            cdCCMPage->ApplyUpdates(0);
        }
    }
    // An edited note.
    if (cdCCMPage->PostCheck() || cdCCMPage->ClientDataSet()->rowChanged())
        cdCCMPage->ApplyUpdates(0);
}

void TCCMFrame::ViewPage()
{
    TCCMBaseDialog::CreateByCCMFrame<TCCMPageViewDialog>(this)->Execute();
}

void TCCMFrame::AddPages()
{
    auto dialog = EvNew<TCCMPageSelectDialog>();
    if (!dialog->Execute())
        return;
    // One page per chosen form, in the list's order, each stored at once.
    for (int i = 0; i < dialog->SelectCount(); ++i) {
        const TPageSelectData &chosen = *dialog->SelectData(i);
        cdCCMPage->Append();
        cdCCMPage->CCMCODEID->setValue(chosen.ID);
        cdCCMPage->CCMDISP->setValue(chosen.MainSeq);
        cdCCMPage->CCMSUBDISP->setValue(chosen.SubSeq);
        cdCCMPage->CCMDATA->setValue(chosen.PageData);
        cdCCMPage->Post();
        cdCCMPage->ApplyUpdates(0);
    }
}
