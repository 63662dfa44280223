/*
 * Turns receipt cells into a report built in code: three fixed styles, one A4 portrait page and a
 * single stretched title band. Each cell becomes a memo view there at its own position and size,
 * with its alignments mapped to the report's. ShowReceipt wraps this for a one-off preview and
 * frees the report afterwards.
 */
#include "filings/family/ui/receiptreport.h"

#include <QWidget>
#include <memory>

#include "library/reports/core/coderep.h"
#include "library/reports/preview.h"

namespace filings::ui {

namespace {

ReportHAlign hAlign(CellHAlign a)
{
    switch (a) {
    case CellHAlign::Center:
        return ReportHAlign::Center;
    case CellHAlign::Right:
        return ReportHAlign::Right;
    case CellHAlign::Left:
        // Left, and any value outside the enum, falls through to Left.
        break;
    }
    return ReportHAlign::Left;
}

ReportVAlign vAlign(CellVAlign a)
{
    switch (a) {
    case CellVAlign::Center:
        return ReportVAlign::Center;
    case CellVAlign::Bottom:
        return ReportVAlign::Bottom;
    case CellVAlign::Top:
        // Top, and any value outside the enum, falls through to Top.
        break;
    }
    return ReportVAlign::Top;
}

} // namespace

TCodeRep *NewReceiptReport(QObject *owner, const ReceiptCells &cells)
{
    auto *report = new TCodeRep(owner);
    report->AddStyle(receiptstyle::Plain, 12, 0, false);
    report->AddStyle(receiptstyle::Framed, 12, 0, true);
    report->AddStyle(receiptstyle::Title, 18, 0, false);
    TCodeReportPage *page = report->NewA4PortraitPage();
    ReportBand *band = page->NewTitleBand(1);
    band->Stretched = true;
    for (const ReceiptCell &c : cells)
        NewMemoView(band, c.style, c.text, c.left, c.top, c.width, c.height, hAlign(c.hAlign), vAlign(c.vAlign),
                    ReportStretchMode::DontStretch);
    return report;
}

void ShowReceipt(QWidget *window, const ReceiptCells &cells)
{
    // The unique_ptr deletes the report when ShowReceipt returns, and deleting a QObject detaches
    // it from its parent, so the window does not delete it again.
    std::unique_ptr<TCodeRep> report(NewReceiptReport(window, cells));
    ShowReport(*report, window);
}

} // namespace filings::ui
