#include "declarations/data/ccmrm.h"
#include "declarations/ebookui/ebookedtcontroler.h"
#include "declarations/editor/ccmdialogs.h"
#include "declarations/editor/ccmframe.h"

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

void TCCMFrame::AddPages() {}
