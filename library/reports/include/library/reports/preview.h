#pragma once

#include <QString>

#include <memory>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;
class TCodeRep;

namespace reports {
struct PreparedReport;
}

// Lays the report out and shows it in the print preview, maximised and zoomed to the page
// width; the user prints from there. Returns when the preview closes. Goes through the
// current ReportViewer.
void ShowReport(const TCodeRep &report, QWidget *parent = nullptr);

// Where ShowReport shows a report. The program shows the print preview; tests install a
// viewer that receives the built report instead of a dialog, as EvMessages does for messages.
class ReportViewer
{
public:
    virtual ~ReportViewer() = default;
    virtual void Show(const TCodeRep &report, QWidget *parent) = 0;

    static ReportViewer &current();
    // Installs a viewer; nullptr restores the print preview. Returns the one it replaces.
    static std::unique_ptr<ReportViewer> install(std::unique_ptr<ReportViewer> viewer);
};

// The preview dialog over already prepared pages, for callers and tests that drive it.
QPrintPreviewDialog *NewReportPreview(const reports::PreparedReport &pages, QPrinter &printer, QWidget *parent);

// Prints prepared pages on a printer, each on its own paper size and orientation.
void PrintPreparedReport(const reports::PreparedReport &pages, QPrinter &printer);

// Lays the report out and writes it as a PDF file; false when the file cannot be written.
bool ExportReportToPdf(const TCodeRep &report, const QString &fileName);
