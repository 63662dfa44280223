#pragma once

#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <stdexcept>
#include <vector>

#include "library/reports/core/bands.h"

class TCodeRep;
class QPainter;

namespace reports {

// A report that cannot be laid out (page headers taller than the page, a runaway length).
class ReportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One text object as it prints on one page; millimetres from the paper's top left corner.
struct PreparedText {
    QRectF rect;
    QStringList lines;
    std::vector<double> lineWidths;
    std::vector<bool> paragraphEnds; // block-aligned lines that end a paragraph are not spread
    double lineHeight = 0;
    double ascent = 0;
    QFont font;
    bool frame = false;
    ReportHAlign hAlign = ReportHAlign::Left;
    ReportVAlign vAlign = ReportVAlign::Top;
    QString name;                       // the text object's name: parts of one object split over pages share it
    const ReportText *source = nullptr; // while laying out only
};

struct PreparedPage {
    int paperSize = 9;
    QSizeF paper; // mm, as printed
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::vector<PreparedText> texts;

    QString plainText() const; // every line, top to bottom, for checks
};

// The pages a report prints, laid out once; previews, printers and PDF files draw the same pages.
struct PreparedReport {
    std::vector<PreparedPage> pages;
};

// Lays a report out into pages: walks its data sets, wraps and stretches, breaks pages.
PreparedReport prepareReport(const TCodeRep &report);

QPageLayout pageLayoutOf(const PreparedPage &page);

// Draws a page on a painter whose device has the given resolution (dots per inch), with the
// paper's top left corner at the device origin.
void renderPage(const PreparedPage &page, QPainter &painter, double deviceDpi);

// Writes the pages to a PDF file; false when the file cannot be written.
bool writePdf(const PreparedReport &report, const QString &fileName, const QString &title = {});

} // namespace reports
