/*
 * Shows and prints the return history of the declarations window's current case. AfterConstruction
 * takes the key from the open window, opens that case's history rows, and builds the grid with a
 * save button and a print button. The print button is enabled only while rows exist. NewReport
 * lays the same rows out on an A4 portrait page over the dataset the grid shows, and Print puts
 * that report in the preview.
 */
#include "declarations/window/historydialog.h"

#include "ccmsession.h"
#include "declarations/data/ccmrm.h"
#include "declarations/window/ccmform.h"
#include "library/reports/core/coderep.h"
#include "library/reports/preview.h"
#include "library/ui/evaction.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/grids/evgrid.h"
#include "library/window/session.h"

namespace {

const QString kHistoryCaption = QStringLiteral("退件記錄");
const QString kStyle = QStringLiteral("1");

// The printout's columns: field, left and width in millimetres.
struct PrintedColumn {
    platform::data::Field *field;
    double left, width;
};

} // namespace

THistoryDialog::THistoryDialog(TClientSession &session, QWidget *owner) : TEvDialog(owner), m_session(session) {}

THistoryDialog::~THistoryDialog() = default;

void THistoryDialog::AfterConstruction()
{
    TEvDialog::AfterConstruction();
    const QSize screen = evdialog::screenSize();
    // The size is capped at 1024 by 800 and shrinks on a smaller screen. For example, a 1366 by
    // 768 screen gives 1024 by 768.
    resize(qMin(1024, screen.width()), qMin(800, screen.height()));
    setWindowTitle(kHistoryCaption);

    // This throws before any connection is made when the window is closed.
    const QString key = ccmsession::Window().CurrentID();
    oCon = m_session.NewConnection<TCCMRMDataSnapConnection>(this);
    cdCCMHistory = TBaseCCMRMCDS::CreateByConnection<TCCMHistoryCDS>(oCon);
    cdCCMHistory->ParamCCMID->value = key;
    cdCCMHistory->Open();

    TevLayoutGroup *root = lcDialog->Group();
    root->SetCaption(kHistoryCaption);
    root->SetAlignment(avClient, ahClient);
    TevLayoutGroup *buttons = lcDialog->ButtonGroup();
    AcPrint = lcDialog->NewAction(
        QStringLiteral("印表"), [this] { Print(); },
        [this](TevAction &a) { a.setEnabled(cdCCMHistory->Active() && !cdCCMHistory->IsEmpty()); });
    buttons->NewButton(AcPrint, ahRight, avTop);
    TevGrid *grid = TevGrid::NewGrid(root, avClient, ahClient);
    GridView = grid->NewRecordView(cdCCMHistory->NewDataSource());
    GridView->NewSaveXlsButton(buttons);
    GridView->AutoMemoWidth();
}

std::unique_ptr<TCodeRep> THistoryDialog::NewReport() const
{
    auto report = std::make_unique<TCodeRep>();
    // One style serves both the title cells and the row cells.
    report->AddStyle(kStyle, 10, 0, true);
    TCodeReportPage *page = report->NewA4PortraitPage();
    // The columns sit edge to edge: 0+20, 20+20, 40+16 and 56+134, ending at 190 mm.
    const PrintedColumn columns[] = {{cdCCMHistory->BACKDATE, 0, 20},
                                     {cdCCMHistory->SENDDATE, 20, 20},
                                     {cdCCMHistory->BACKUSER, 40, 16},
                                     {cdCCMHistory->BACKMEMO, 56, 134}};

    ReportBand *title = page->NewTitleBand(0);
    // Titles take each field's display label, so renaming a label renames its printed title.
    for (const PrintedColumn &c : columns)
        NewMemoView(title, kStyle, c.field->displayLabel(), c.left, 0, c.width, 5, ReportHAlign::Center,
                    ReportVAlign::Center, ReportStretchMode::DontStretch);

    // The band repeats once per history row of the dialog's own dataset.
    ReportBand *rows = page->NewMasterDataBand(report->NewDataSet(*cdCCMHistory->ClientDataSet()));
    for (const PrintedColumn &c : columns) {
        // The reason reads as text; the date and name cells stand centred beside it.
        const bool reason = c.field == cdCCMHistory->BACKMEMO;
        NewDBMemoView(rows, kStyle, c.field->fieldName(), c.left, 0, c.width, 5,
                      reason ? ReportHAlign::Left : ReportHAlign::Center,
                      reason ? ReportVAlign::Top : ReportVAlign::Center, ReportStretchMode::MaxHeight);
    }
    return report;
}

void THistoryDialog::Print()
{
    // The report is freed when Print returns.
    const std::unique_ptr<TCodeRep> report = NewReport();
    ShowReport(*report, this);
}
