#include "declarations/data/ccmrm.h"
#include "declarations/ebookui/ebookedtcontroler.h"
#include "declarations/editor/ccmdialogs.h"
#include "declarations/editor/ccmframe.h"
#include "declarations/pageselect/pageselectdialog.h"
#include "platform/data/dataset.h"

// The form pages of the editor: editing one in its dialog stores its data at once, viewing one
// changes nothing.

void TCCMFrame::EditPage()
{
    // The store sends the whole case: what an editor of the case holds typed goes with it.
    if (!PostEditors())
        return;
    platform::data::DataSet &pages = *cdCCMPage->ClientDataSet();
    // The page as it was: "取消" brings it back, whatever the dialog wrote or tried to store.
    const platform::data::Bookmark page = pages.bookmark();
    const bool pending = pages.rowChanged();
    const QVariant data = cdCCMPage->CCMDATA->value();
    const QVariant note = cdCCMPage->CCMPAGENOTE->value();
    auto dialog = TCCMBaseDialog::CreateByCCMFrame<TCCMPageEditDialog>(this);
    if (dialog->Execute())
        return; // stored by its "確認"
    if (cdCCMPage->PostCheck())
        cdCCMPage->Cancel();
    if (!pages.gotoBookmark(page))
        return;
    if (cdCCMPage->CCMDATA->value() == data && cdCCMPage->CCMPAGENOTE->value() == note)
        return;
    // A refused store left the dialog's page in the change log: only that change goes, what
    // the page held pending before stays.
    if (!pending) {
        pages.revertChange(page);
        pages.gotoBookmark(page);
        return;
    }
    cdCCMPage->Edit();
    cdCCMPage->CCMDATA->setValue(data);
    cdCCMPage->CCMPAGENOTE->setValue(note);
    cdCCMPage->Post();
}

bool TCCMFrame::StorePage(TCCMPageEditDialog &aDialog)
{
    if (aDialog.HasPage()) {
        const QString data = aDialog.EBookControler->SortedData();
        if (data != cdCCMPage->CCMDATA->asString()) {
            cdCCMPage->Edit();
            cdCCMPage->CCMDATA->setValue(data);
        }
    }
    if (cdCCMPage->PostCheck())
        cdCCMPage->Post();
    // Unchanged, nothing is sent; else one apply sends the page, its note and whatever else the
    // case holds pending.
    if (!cdCCMPage->ClientDataSet()->rowChanged())
        return true;
    return Store(cdCCMPage);
}

void TCCMFrame::ViewPage()
{
    TCCMBaseDialog::CreateByCCMFrame<TCCMPageViewDialog>(this)->Execute();
}

void TCCMFrame::AddPages()
{
    // Each page stored sends the whole case: what an editor of the case holds typed goes with it.
    if (!PostEditors())
        return;
    auto dialog = EvNew<TCCMPageSelectDialog>(m_session);
    if (!dialog->Execute())
        return;
    // One page per chosen form, in the list's order, each stored at once. Once the server
    // refused (shown), the pages after it are added without being sent: they wait with the
    // refused one for "上  傳", and the user is not told the refusal again for each.
    bool refused = false;
    for (int i = 0; i < dialog->SelectCount(); ++i) {
        const TPageSelectData &chosen = *dialog->SelectData(i);
        cdCCMPage->Append();
        cdCCMPage->CCMCODEID->setValue(chosen.ID);
        cdCCMPage->CCMDISP->setValue(chosen.MainSeq);
        cdCCMPage->CCMSUBDISP->setValue(chosen.SubSeq);
        cdCCMPage->CCMDATA->setValue(chosen.PageData);
        cdCCMPage->Post();
        if (!refused)
            refused = !Store(cdCCMPage);
    }
}
