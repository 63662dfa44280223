/*
 * A read-only bulletin board window. It offers a date range, a read button, a grid of the notices
 * in that range, and a button that opens the current notice's attached file. The constructor
 * builds all of it and reads once. AfterConstruction makes PCBoardForm point here. ReadNotices
 * turns the two dates into a half-open range of day starts.
 */
#include "filings/board/pcboardform.h"

#include <QVBoxLayout>

#include "filings/cgm/cgmdatasets.h"
#include "library/files.h"
#include "library/ui/editors/evfactories.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evmessages.h"
#include "library/ui/grids/evgrid.h"
#include "library/window/session.h"
#include "platform/clock.h"

QPointer<TPCBoardForm> PCBoardForm;

namespace {

const QString kCaption = QStringLiteral("公佈欄");

QVariant dayStart(const QDate &date)
{
    // A cleared or invalid date becomes a null parameter, which leaves that side of the range
    // open.
    return date.isValid() ? QVariant(date.startOfDay()) : QVariant();
}

} // namespace

TPCBoardForm::TPCBoardForm(TClientSession &session) : TMDIBASE(new QWidget)
{
    setWindowTitle(kCaption);
    oCon = session.NewConnection<TCGMRMDataSnapConnection>(this);
    cdPCBoard = TBaseCGMRMCDS::CreateByConnection<TPCBoradCDS>(oCon);

    auto *lc = new TevLayOutControl(widget());
    TevLayoutGroup *row = lc->ButtonGroup();
    const QDate today = platform::clock::today();
    edBDate = row->NewDateEdit(avTop, ahLeft, QStringLiteral("日期"));
    // The range starts one month back: opened on the 15th, it starts on the 15th of the month
    // before.
    edBDate->SetDate(today.addMonths(-1));
    edEDate = row->NewDateEdit(avTop, ahLeft, QStringLiteral("~"));
    edEDate->SetDate(today);
    row->NewButton(lc->NewAction(QStringLiteral("讀取資料"), [this] { ReadNotices(); }), ahLeft, avTop);
    row->NewButton(lc->NewAction(
                       QStringLiteral("查看附件"), [this] { ViewNoticeFile(); },
                       [this](TevAction &a) {
                           // The button is enabled only for a current row whose file content is
                           // present.
                           a.setEnabled(cdPCBoard->Active() && !cdPCBoard->IsEmpty() && !cdPCBoard->PCBBLOB->isNull());
                       }),
                   ahRight, avTop);

    TevGrid *grid = TevGrid::NewGrid(lc->Group(), avClient, ahClient);
    gvPCBoard = grid->NewRecordView(cdPCBoard->NewDataSource());
    gvPCBoard->AutoMemoWidth();

    // Notices the server cannot give now leave the board open and empty.
    everror::guard([this] { ReadNotices(); });
}

// The content (and its grid) was made before the connection, so it goes before the notices.
TPCBoardForm::~TPCBoardForm() = default;

void TPCBoardForm::AfterConstruction()
{
    TMDIBASE::AfterConstruction();
    PCBoardForm = this;
}

void TPCBoardForm::ReadNotices()
{
    cdPCBoard->Close();
    cdPCBoard->ParamBDATE->value = dayStart(edBDate->Date());
    // The end bound is the start of the day after the last date, so that whole day counts. For
    // example, a last date of the 10th gives the 11th at 00:00.
    cdPCBoard->ParamEDATE->value = dayStart(edEDate->Date().isValid() ? edEDate->Date().addDays(1) : QDate());
    cdPCBoard->Open();
}

void TPCBoardForm::ViewNoticeFile()
{
    // A notice without a file name is treated as having no file, even when content is present.
    if (cdPCBoard->PCBNAME->asString().isEmpty()) {
        ShowMessageDialog(kNoFileUploaded);
        return;
    }
    OpenBlobAsTempFile(cdPCBoard->PCBBLOB, cdPCBoard->PCBNAME->asString());
}
