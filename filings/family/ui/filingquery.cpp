/*
 * Window of a filing module: tab 0 holds the query filter and the case list, and every other tab
 * holds one case frame. BuildListWindow makes the pages, lets the module add its filter, reads the
 * list, and then adds the action buttons and the grid. Coming back to tab 0 reads the list again
 * and returns to the row that was current. A submitted case closes its tab and the list is read
 * again. m_closing and m_holdReading stop that reading while the window closes or while
 * CaseSubmitted switches tabs itself.
 */
#include "filings/family/ui/filingquery.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "filings/family/status.h"
#include "filings/family/texts.h"
#include "filings/family/ui/filingframe.h"
#include "filings/family/ui/receiptreport.h"
#include "library/files.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evaction.h"
#include "library/ui/eveditors.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evmessages.h"
#include "library/ui/evpagecontrol.h"
#include "library/ui/grids/evgrid.h"
#include "library/window/session.h"

namespace {

// %1 is the caption of the case's tab.
const QString kOpenWithChanges = QStringLiteral("案件「%1」開啟中且資料未儲存...請先儲存或關閉頁籤後再申請");

} // namespace

TFilingQuery::TFilingQuery(const filings::ModuleDescription &module, TClientSession &session)
    : TCaseTabsWindow(TCaseClosePolicy::StoreSilently), m_module(module), m_session(session)
{
}

TFilingQuery::~TFilingQuery() = default;

TevPageControl *TFilingQuery::NewPages(const QString &caption)
{
    pcPage = TevPageControl::CreateByOwner(widget());
    pcPage->SetMaxActiveCloseIndex(1); // the list tab has no close button
    UseCasePages(pcPage);
    pcPage->NewTabSheet(caption);
    return pcPage;
}

// Pairs each list action with its handler and the update that enables it: editing needs a row,
// deleting an editable status, and the receipt a status the module lists for receipts.
TFilingQuery::ListButton TFilingQuery::Button(ListAction action, const QString &caption, TdxLayoutAlignHorz side)
{
    switch (action) {
    case ListAction::NewCase:
        return {caption, side, [this] { NewCase(); }, {}};
    case ListAction::EditCase:
        return {caption, side, [this] { OpenCase(); }, [this](TevAction &a) { a.setEnabled(!ListEmpty()); }};
    case ListAction::DeleteCase:
        return {caption, side, [this] { DeleteCase(); }, [this](TevAction &a) { a.setEnabled(CurrentEditable()); }};
    case ListAction::Receipt:
        return {caption, side, [this] { PrintReceipt(); },
                [this](TevAction &a) { a.setEnabled(CurrentHasReceipt()); }};
    }
    // An action outside the switch gives a button with no handler.
    return {caption, side, {}, {}};
}

void TFilingQuery::BuildListWindow(const QString &caption,
                                   const std::function<void(TevLayOutControl *, TevLayoutGroup *)> &filter,
                                   const std::vector<ListButton> &buttons)
{
    NewPages(caption);
    // Widget 0 is the list's tab sheet, made just above.
    TevLayOutControl *lc = static_cast<TevTabSheet *>(pcPage->widget(0))->NewLayOutControl(QString());
    TevLayoutGroup *root = lc->Group();
    root->SetAlignment(avClient, ahClient);
    filter(lc, root);

    // The list is read before the grid is built on it; a failing read goes to everror::guard and
    // the window is still built.
    everror::guard([this] { ReadCaseList(); });

    TevLayoutGroup *cases = root->NewSubGroup(avClient, ahClient, filings::text::ListGroup);
    TevLayoutGroup *row = cases->NewSubHoriGroup(avTop, ahClient, QString());
    for (const ListButton &b : buttons)
        row->NewButton(lc->NewAction(b.caption, b.run, b.update), b.side, avTop);

    Grid = TevGrid::NewGrid(cases, avClient, ahClient);
    GridView = Grid->NewRecordView(ListSet()->NewDataSource());
    // The result text shows in the row's preview, not as a column.
    GridView->MoveToPreview(&ListSet()->FieldByName(m_module.fields.result));
    GridView->KeepColumnLinesWhole(&ListSet()->FieldByName(m_module.fields.kindName)); // one item a line
    GridView->NewSaveXlsButton(row);

    // The handler is hooked last, so making the pages does not read the list.
    WatchPageChanges();
}

void TFilingQuery::WatchPageChanges()
{
    pcPage->OnChange = [this] { PageChange(); };
}

// ---------------------------------------------------------------- the list's current row

QString TFilingQuery::CurrentKey() const
{
    TBaseGenCDS *list = ListSet();
    // The key is empty when no list is loaded or the list has no rows.
    if (!list->Active() || list->IsEmpty())
        return {};
    return list->FieldByName(m_module.fields.key).asString();
}

QString TFilingQuery::CurrentStatus() const
{
    TBaseGenCDS *list = ListSet();
    if (!list->Active() || list->IsEmpty())
        return {};
    return list->FieldByName(m_module.fields.status).asString();
}

bool TFilingQuery::ListEmpty() const
{
    return !ListSet()->Active() || ListSet()->IsEmpty();
}

bool TFilingQuery::CurrentEditable() const
{
    return filings::isEditable(m_module, CurrentStatus());
}

bool TFilingQuery::CurrentHasReceipt() const
{
    return filings::receiptAllowed(m_module, CurrentStatus());
}

void TFilingQuery::ReadAndLocate(const QString &key)
{
    ReadCaseList();
    // If the key is no longer in the list, the list stays where the reading left it.
    if (!key.isEmpty())
        ListSet()->Locate(m_module.fields.key, key);
}

// ---------------------------------------------------------------- cases

void TFilingQuery::OpenCase()
{
    TBaseGenCDS *list = ListSet();
    if (!list->Active() || list->IsEmpty())
        return;
    const QString key = CurrentKey();
    const QString caption = list->FieldByName(m_module.fields.name).asString();
    // The tab's caption is the case's name, and its frame is made through EditorOf.
    OpenTabSheet(pcPage, caption, key, EditorOf(key));
}

TBaseFrameClass TFilingQuery::EditorOf(const QString &key)
{
    return [this, key](QWidget *tab) -> TBaseFrame * {
        TFilingFrame *frame = NewFrame(tab, key);
        // The connection is queued because CaseSubmitted removes and deletes the very tab whose
        // frame sends the signal, so it must run after the sender returns.
        connect(frame, &TFilingFrame::caseSubmitted, this, &TFilingQuery::CaseSubmitted, Qt::QueuedConnection);
        return frame;
    };
}

void TFilingQuery::NewCase()
{
    const std::optional<qint64> bits = AskNewCase();
    // The new case opens only when the server took its row and the list is on that row.
    if (bits && AppendCase(*bits))
        OpenCase();
}

void TFilingQuery::FillNewCase(TBaseGenCDS &list)
{
    platform::data::Field &name = list.FieldByName(m_module.fields.name);
    // A new case starts with its name field's label as its name.
    name.setValue(name.displayLabel());
}

bool TFilingQuery::AppendCase(qint64 kindBits)
{
    TBaseGenCDS *list = ListSet();
    const QString key = NewGuidString();
    list->Append();
    list->FieldByName(m_module.fields.key).setValue(key);
    list->FieldByName(m_module.fields.status).setValue(filings::status::Editing);
    list->FieldByName(m_module.fields.kind).setValue(kindBits);
    list->FieldByName(m_module.fields.owner).setValue(m_session.User().UserID);
    FillNewCase(*list);
    list->Post();
    // The bookmark lets exactly this row be reverted, whatever else the list holds.
    const platform::data::Bookmark added = list->Bookmark();
    try {
        list->ApplyUpdates(0);
    } catch (...) {
        // The row goes with the failure: a later apply of the list must not send it again.
        list->ClientDataSet()->revertChange(added);
        throw;
    }
    // A row the server refused is still pending: it goes, and nothing else of the list with it.
    if (list->ClientDataSet()->revertChange(added))
        return false;
    // True when the list could be moved to the new row, ready for OpenCase.
    return list->Locate(m_module.fields.key, key);
}

void TFilingQuery::DeleteCase()
{
    ListSet()->AskDeleteRecord(true);
}

void TFilingQuery::PrintReceipt()
{
    const std::optional<filings::ReceiptCells> cells = ReceiptOf(CurrentKey());
    if (!cells) {
        ShowMessageDialog(filings::text::NoReceipt);
        return;
    }
    filings::ui::ShowReceipt(this, *cells);
}

// ---------------------------------------------------------------- tabs

TFilingFrame *TFilingQuery::FrameAt(int index) const
{
    // Null for a tab that holds no filing frame, the list tab included.
    return qobject_cast<TFilingFrame *>(CaseFrameAt(index));
}

TFilingFrame *TFilingQuery::FrameOf(const QString &key) const
{
    return FrameAt(TabOf(key));
}

bool TFilingQuery::PostFilter()
{
    // The list's filter edits: a date that does not read is refused aloud and kept.
    for (TevDateEdit *date : pcPage->widget(0)->findChildren<TevDateEdit *>())
        if (!date->PostTypedText())
            return false;
    return true;
}

bool TFilingQuery::RefuseWhileChangedInTab(const QString &key)
{
    TFilingFrame *frame = FrameOf(key);
    // A case with no open tab holds no changes and is never refused.
    if (!frame)
        return false;
    // A text its field refused is a change the tab holds as much as a stored one.
    const bool changed = !PostEditors(frame) || frame->HasPendingChanges();
    if (changed) {
        // The tab with the changes is brought forward before the message.
        pcPage->setCurrentIndex(TabOf(key));
        ShowMessageDialog(kOpenWithChanges.arg(frame->CaseCaption()));
    }
    return changed;
}

void TFilingQuery::ReadCaseTab(const QString &key)
{
    TCaseTabsWindow::ReadCaseTab(key, EditorOf(key));
}

void TFilingQuery::PageChange()
{
    // The list is read only on tab 0, and not while closing or while CaseSubmitted moves between
    // tabs.
    if (m_closing || m_holdReading || pcPage->currentIndex() != 0)
        return;
    // Reads the list again and returns to the row that was current.
    ReadAndLocate(CurrentKey());
}

void TFilingQuery::CaseSubmitted(const QString &key)
{
    const int index = TabOf(key);
    m_holdReading = true; // one reading of the list below, not one more for showing tab 0
    pcPage->setCurrentIndex(0);
    // Index 0 is the list and is never removed; a case with no tab gives no index above 0.
    if (index > 0) {
        QWidget *page = pcPage->widget(index);
        pcPage->removeTab(index);
        // The page is deleted later because the call comes from a signal of the frame on that
        // page.
        page->deleteLater();
    }
    m_holdReading = false;
    // Reads the list once and moves it to the submitted case.
    everror::guard([&] { ReadAndLocate(key); });
}

// ---------------------------------------------------------------- closing

void TFilingQuery::closeEvent(QCloseEvent *event)
{
    // While the open cases are stored, going to a tab reads nothing; a close the base refuses
    // (a refused text, a failed store) leaves the window as it was, reading its list on tab 0.
    m_closing = true;
    TCaseTabsWindow::closeEvent(event);
    if (!event->isAccepted()) {
        m_closing = false;
        return;
    }
    // After an accepted close, tab changes while the pages are destroyed read nothing.
    if (pcPage)
        pcPage->OnChange = nullptr;
}
