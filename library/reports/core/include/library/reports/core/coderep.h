#pragma once

#include <QObject>
#include <QPageLayout>
#include <QString>
#include <memory>
#include <vector>

#include "library/reports/core/bands.h"
#include "library/reports/core/reportdatasets.h"

namespace platform::data {
class DataSet;
}

// Windows printer paper codes, as callers pass them to NewPage.
constexpr int DMPAPER_LETTER = 1;
constexpr int DMPAPER_A3 = 8;
constexpr int DMPAPER_A4 = 9;
constexpr int DMPAPER_USER = 256;

// A page of a report: bands stacked from top to bottom, each printed as its kind says.
class TCodeReportPage
{
public:
    TCodeReportPage();
    TCodeReportPage(const TCodeReportPage &) = delete;
    TCodeReportPage &operator=(const TCodeReportPage &) = delete;

    QString Name;
    QFont Font; // for text objects whose style is unknown
    int PaperSize = DMPAPER_A4;
    double PaperWidth = 210;  // mm, as printed (landscape already turned)
    double PaperHeight = 297; // mm
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    double TopMargin = 0, LeftMargin = 0, RightMargin = 0, BottomMargin = 0; // mm

    double PrintableWidth() const { return PaperWidth - LeftMargin - RightMargin; }
    double PrintableHeight() const { return PaperHeight - TopMargin - BottomMargin; }

    // Band factories; heights in millimetres.
    ReportBand *NewTitleBand(double nHeight);
    ReportBand *NewPageHeaderBand(double nHeight);
    ReportBand *NewColumnHeaderBand(double nHeight);
    ReportBand *NewHeaderBand(double nHeight);
    ReportBand *NewDataBand(double nHeight);
    ReportBand *NewMasterDataBand(ReportDataSet *oDB);
    ReportBand *NewDetailDataBand(ReportDataSet *oDB);
    ReportBand *NewSubDetailDataBand(ReportDataSet *oDB);
    ReportBand *NewChildBand(double nHeight);
    ReportBand *NewGroupHeaderBand(double nHeight);
    ReportBand *NewGroupFooterBand(double nHeight);
    ReportBand *NewFooterBand(double nHeight);
    ReportBand *NewColumnFooterBand(double nHeight);
    ReportBand *NewReportSummaryBand(double nHeight);
    ReportBand *NewPageFooterBand(double nHeight);
    ReportBand *NewPageFooter();
    ReportBand *NewPageNumFooter();

    const std::vector<std::unique_ptr<ReportBand>> &Bands() const { return m_bands; }
    ReportBand *LastBand() const { return FLastBand; }
    double Inc() const { return FInc; } // report units

private:
    ReportBand *addBand(ReportBandKind kind, double heightMm, bool stretch);
    ReportBand *addGroupBand(ReportBandKind kind, double heightMm);

    std::vector<std::unique_ptr<ReportBand>> m_bands;
    ReportBand *FLastBand = nullptr;
    double FInc = 0;
};

// A report assembled in code: pages of fixed paper and margins, named styles and the data sets
// its data bands walk. Owned by the window that prints it.
class TCodeRep : public QObject
{
    Q_OBJECT
public:
    explicit TCodeRep(QObject *owner = nullptr);
    ~TCodeRep() override;

    // Printable size of the last page made, in millimetres.
    double PageWidth = 0;
    double PageHeight = 0;

    TCodeReportPage *NewA3Page();
    TCodeReportPage *NewA4PortraitPage();
    TCodeReportPage *NewA4Page() { return NewA4PortraitPage(); }
    TCodeReportPage *NewA4LandscapePage();
    TCodeReportPage *NewLetterPortraitPage();
    TCodeReportPage *NewCustomPage(double nWidth, double nHeight);
    TCodeReportPage *NewPage(int nPaperSize, QPageLayout::Orientation aOrientation);

    TfrxDBDataset *NewDataSet(platform::data::DataSet &aDataSet);
    TGridDataSet *NewGridDataSet(TGridViewSource aGrid);

    ReportStyle *AddStyle(const QString &aName, int aFontSize, FontStyles aFontStyle, bool aBorder);
    const ReportStyle *FindStyle(const QString &name) const;

    const std::vector<std::unique_ptr<TCodeReportPage>> &Pages() const { return m_pages; }

private:
    TCodeReportPage *addPage(int paper, QPageLayout::Orientation orientation, double paperWidth, double paperHeight,
                             double top, double left, double right, double bottom);

    std::vector<std::unique_ptr<TCodeReportPage>> m_pages;
    std::vector<std::unique_ptr<ReportStyle>> m_styles;
    std::vector<std::unique_ptr<ReportDataSet>> m_dataSets;
};

// "x" and a new GUID as 32 upper-case hexadecimal digits: names of report objects never collide.
QString NewReportObjectName();
