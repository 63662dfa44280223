/*
 * A form-selection dialog. The base class keeps the chosen list, in which each entry owns a
 * TPageSelectData; the subclass builds the catalogue grid, the add and remove buttons, and the
 * list itself. AfterConstruction runs InitDataSets before the subclass builds its controls, so the
 * connection and cdCCMCode exist by the time the grid asks for a data source. Removing an entry,
 * or clearing the list when the dialog is destroyed, frees the entry together with its data.
 */
#include "declarations/pageselect/pageselectdialog.h"

#include "declarations/data/ccmrm.h"
#include "library/remotedata/connection.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evaction.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/grids/evgrid.h"
#include "library/window/session.h"

namespace {

// An entry of the chosen list; it owns its data.
class TPageSelectItem : public QListWidgetItem
{
public:
    // The entry takes the data over; deleting the entry frees it through the unique_ptr.
    TPageSelectItem(const QString &aText, std::unique_ptr<TPageSelectData> aData)
        : QListWidgetItem(aText), Data(std::move(aData))
    {}
    std::unique_ptr<TPageSelectData> Data;
};

} // namespace

TBasePageSelectDialog::TBasePageSelectDialog(TClientSession &session, QWidget *owner)
    : TAskConfirmDialog(owner), m_session(session)
{
}

TBasePageSelectDialog::~TBasePageSelectDialog()
{
    // Because it is called from the destructor, only this class's BeforeDestruction runs here,
    // since virtual calls in a destructor do not reach subclasses.
    BeforeDestruction();
}

void TBasePageSelectDialog::AfterConstruction()
{
    TAskConfirmDialog::AfterConstruction();
    // Runs before the subclass's AfterConstruction goes on, so the data sets are ready when the
    // controls that show them are made.
    InitDataSets();
    EnterAsTab = true; // Enter moves between the controls
    resize(780, 500);
}

void TBasePageSelectDialog::InitDataSets()
{
    oCon = m_session.NewConnection<TCCMRMDataSnapConnection>(this);
}

void TBasePageSelectDialog::BeforeDestruction()
{
    // Clearing the list frees the remaining entries and, through each entry's unique_ptr, their
    // data.
    if (SelectListBox)
        SelectListBox->clear();
}

bool TBasePageSelectDialog::CanFinish()
{
    // Stays false until the list exists and holds at least one entry.
    return SelectCount() > 0;
}

int TBasePageSelectDialog::SelectCount() const
{
    return SelectListBox ? SelectListBox->count() : 0;
}

TPageSelectData *TBasePageSelectDialog::SelectData(int index) const
{
    // The static_cast holds because every item reaches the list through AddSelect; an index out of
    // range gives a null item and so a null result.
    auto *entry = SelectListBox ? static_cast<TPageSelectItem *>(SelectListBox->item(index)) : nullptr;
    return entry ? entry->Data.get() : nullptr;
}

void TBasePageSelectDialog::AddSelect(const QString &aText, std::unique_ptr<TPageSelectData> aData)
{
    SelectListBox->addItem(new TPageSelectItem(aText, std::move(aData)));
}

bool TBasePageSelectDialog::HasSelected() const
{
    // The current item is required to be selected too, because the current row can remain after
    // the selection is cleared.
    return SelectListBox && SelectListBox->currentItem() && SelectListBox->currentItem()->isSelected();
}

void TBasePageSelectDialog::RemoveSelected()
{
    // takeItem only detaches the item from the list; the delete frees the entry and its data.
    if (HasSelected())
        delete SelectListBox->takeItem(SelectListBox->currentRow());
}

// ---------------------------------------------------------------------------------------

void TCCMPageSelectDialog::InitDataSets()
{
    TBasePageSelectDialog::InitDataSets();
    // Both data sets are made on the same connection, but only cdCCMCode is opened below.
    cdCCMCode = TBaseCCMRMCDS::CreateByConnection<TCCMCodeCDS>(oCon);
    cdCCMCodePage = TBaseCCMRMCDS::CreateByConnection<TCCMCodePageCDS>(oCon);
    // The grid shows the form's name alone (its number the set hides itself).
    for (platform::data::Field *field :
         {cdCCMCode->CCMDISP, cdCCMCode->CCMSUBDISP, cdCCMCode->CCMVER, cdCCMCode->CCMDATE, cdCCMCode->CCMMEMO})
        field->setVisible(false);
    // Opened only after the fields are hidden, so the grid never shows those columns.
    cdCCMCode->Open();
}

void TCCMPageSelectDialog::AfterConstruction()
{
    TBasePageSelectDialog::AfterConstruction();
    TevLayoutGroup *row = lcDialog->HeriGroup();
    row->SetAlignment(avClient, ahClient);

    TevGrid *grid = TevGrid::NewGrid(row, avClient, ahClient);
    // The grid follows cdCCMCode's current record, and that is the record AddExecute reads.
    grid->NewRecordView(cdCCMCode->NewDataSource(), true);

    TevLayoutGroup *buttons = row->NewSubGroup(avCenter, ahLeft, QString());
    TevAction *acAdd = lcDialog->NewAction(
        QStringLiteral("加入>>"), [this] { AddExecute(); },
        [this](TevAction &a) { a.setEnabled(cdCCMCode->Active() && !cdCCMCode->IsEmpty()); });
    TevAction *acRemove = lcDialog->NewAction(
        QStringLiteral("<<移除"), [this] { RemoveSelected(); }, [this](TevAction &a) { a.setEnabled(HasSelected()); });
    buttons->NewButton(acAdd, ahCenter, avTop);
    buttons->NewButton(acRemove, ahCenter, avTop);

    TevLayoutGroup *chosen = row->NewSubGroup(avClient, ahClient, QString());
    // Until this assignment, SelectCount reports 0 and SelectData reports null.
    SelectListBox = chosen->NewListBox(avClient, ahClient);
}

void TCCMPageSelectDialog::AddExecute()
{
    // With an empty catalogue there is no current record to read, so nothing is added.
    if (cdCCMCode->IsEmpty())
        return;
    // Only ID is filled; MainSeq, SubSeq and PageData keep their defaults, and adding the same
    // form again makes a separate entry.
    auto data = std::make_unique<TPageSelectData>();
    data->ID = int(cdCCMCode->CCMCODEID->asInteger());
    AddSelect(cdCCMCode->CCMNAME->asString(), std::move(data));
}
