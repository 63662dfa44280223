/*
 * Page dialogs show the frame's current page in an e-book frame. AfterConstruction builds the
 * layout, asks the subclass for an edit or view controller, and loads the page class chosen by the
 * page's code ID. The edit dialog adds a note editor and, on finish, has the frame store the page.
 */
#include "declarations/data/ccmrm.h"
#include "declarations/ebookui/ebookedtcontroler.h"
#include "declarations/ebookui/ebookviecontroler.h"
#include "declarations/editor/ccmdialogs.h"
#include "declarations/editor/ccmframe.h"
#include "declarations/forms/ccmregistry.h"
#include "library/ui/editors/evfactories.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"

TCCMPageDialog::~TCCMPageDialog()
{
    // The controller is released in the derived destructor, before the base parts are destroyed.
    BeforeDestruction();
}

void TCCMPageDialog::BeforeDestruction()
{
    FControler.reset();
}

void TCCMPageDialog::AfterConstruction()
{
    TCCMBaseDialog::AfterConstruction();
    resize(720, evdialog::screenSize().height() - 80);
    TCCMPageCDSEx *page = FCCMFrame->cdCCMPage;
    setWindowTitle(page->CCMPAGENAME->asString());
    lcDialog->DataSource = page->NewDataSource();
    TevLayoutGroup *group = lcDialog->Group();
    group->SetAlignment(avClient, ahClient);
    AddTopControls(group);

    FControler = NewControler(page->CCMDATA->asString());
    group->AddElement(FControler->EBookFrame(), avClient, ahClient);
    const TCCMBookClass *bookClass = nullptr;
    try {
        bookClass = &GetCCMBookClass(page->CCMCODEID->value());
    } catch (const ECCMNoPageClass &) {
        return; // a form this program has no page for: nothing to show, nothing to write
    }
    // Reached only when a page class exists. FHasPage then tells StorePage to write the
    // controller's data back.
    FControler->LoadEBook(bookClass->Create(FCCMFrame->cdCCM, page, FCCMFrame->cdCCMAtts));
    FHasPage = true;
}

std::unique_ptr<TEBookWidgetControler> TCCMPageEditDialog::NewControler(const QString &aData)
{
    auto controler = std::make_unique<TEBookEdtControler>(aData);
    // A raw pointer is kept so StorePage can read SortedData, while FControler owns the object.
    EBookControler = controler.get();
    return controler;
}

bool TCCMPageEditDialog::DoFinish()
{
    return TCCMBaseDialog::DoFinish() && FCCMFrame->StorePage(*this);
}

void TCCMPageEditDialog::AddTopControls(TevLayoutGroup *aGroup)
{
    aGroup->NewSubHoriGroup(avTop, ahClient, QString())
        ->NewDBTextEdit(avTop, ahLeft, FCCMFrame->cdCCMPage->CCMPAGENOTE);
}

std::unique_ptr<TEBookWidgetControler> TCCMPageViewDialog::NewControler(const QString &aData)
{
    auto controler = std::make_unique<TEBookVieControler>(aData);
    EBookControler = controler.get();
    return controler;
}
