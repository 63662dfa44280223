/*
 * Turns a TCodeRep into prepared pages and puts them on paper through Qt printing.
 * PrintPreparedReport renders the pages onto a QPrinter, and NewReportPreview wraps that in a
 * print-preview dialog that repaints through it. ExportReportToPdf writes the prepared pages to a
 * PDF file instead. ShowReport goes through a replaceable ReportViewer held in a function-local
 * static, which defaults to a viewer that prepares the report and runs the preview dialog modally.
 */
#include "library/reports/preview.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <memory>

#include "library/reports/core/coderep.h"
#include "library/reports/core/prepared.h"
#include "library/ui/evlook.h"

// A printer takes its paper once per job, so every page prints on the first page's paper (all
// printouts of the client are A4 portrait); a PDF file keeps each page's own paper.
void PrintPreparedReport(const reports::PreparedReport &pages, QPrinter &printer)
{
    printer.setFullPage(true);
    if (pages.pages.empty())
        return;
    // Only a printer that is not yet valid, or is not in an active job, is given the first page's
    // layout; an active printer keeps its current layout.
    if (!printer.isValid() || printer.printerState() != QPrinter::Active)
        printer.setPageLayout(reports::pageLayoutOf(pages.pages.front()));
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    for (std::size_t i = 0; i < pages.pages.size(); ++i) {
        // Every page after the first starts a new sheet, and renderPage draws at the printer's
        // resolution.
        if (i > 0)
            printer.newPage();
        reports::renderPage(pages.pages[i], painter, printer.resolution());
    }
    painter.end();
}

QPrintPreviewDialog *NewReportPreview(const reports::PreparedReport &pages, QPrinter &printer, QWidget *parent)
{
    auto *dialog = new QPrintPreviewDialog(&printer, parent);
    evlook::maximizeOnScreen(dialog);
    // The lambda holds the pages by reference, so the prepared pages must outlive the dialog; the
    // preview calls it again each time it repaints.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [&pages](QPrinter *p) { PrintPreparedReport(pages, *p); });
    if (auto *view = dialog->findChild<QPrintPreviewWidget *>())
        view->fitToWidth();
    return dialog;
}

namespace {

class PreviewViewer : public ReportViewer
{
public:
    void Show(const TCodeRep &report, QWidget *parent) override
    {
        evlook::builderStartup(); // the Kai face behind 標楷體, should no window have been built yet
        const reports::PreparedReport pages = reports::prepareReport(report);
        QPrinter printer(QPrinter::HighResolution);
        // The dialog is deleted when Show returns; pages and printer were declared first, so they
        // are destroyed after it.
        std::unique_ptr<QPrintPreviewDialog> dialog(NewReportPreview(pages, printer, parent));
        dialog->exec();
    }
};

std::unique_ptr<ReportViewer> &installedViewer()
{
    static std::unique_ptr<ReportViewer> viewer = std::make_unique<PreviewViewer>();
    return viewer;
}

} // namespace

ReportViewer &ReportViewer::current()
{
    return *installedViewer();
}

std::unique_ptr<ReportViewer> ReportViewer::install(std::unique_ptr<ReportViewer> viewer)
{
    std::unique_ptr<ReportViewer> previous = std::move(installedViewer());
    // A null viewer puts back the default preview viewer; the previous viewer is returned so that
    // a caller can reinstall it.
    installedViewer() = viewer ? std::move(viewer) : std::make_unique<PreviewViewer>();
    return previous;
}

void ShowReport(const TCodeRep &report, QWidget *parent)
{
    ReportViewer::current().Show(report, parent);
}

bool ExportReportToPdf(const TCodeRep &report, const QString &fileName)
{
    evlook::builderStartup();
    return reports::writePdf(reports::prepareReport(report), fileName);
}
