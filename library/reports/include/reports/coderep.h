#pragma once

#include <QObject>
#include <QPageLayout>
#include <QString>
#include <memory>
#include <vector>

#include "reports/bands.h"
#include "reports/reportdatasets.h"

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
    TfrxBand *NewTitleBand(double nHeight);
    TfrxBand *NewPageHeaderBand(double nHeight);
    TfrxBand *NewColumnHeaderBand(double nHeight);
    TfrxBand *NewHeaderBand(double nHeight);
    TfrxBand *NewDataBand(double nHeight);
    TfrxBand *NewMasterDataBand(TfrxDataSet *oDB);
    TfrxBand *NewDetailDataBand(TfrxDataSet *oDB);
    TfrxBand *NewSubDetailDataBand(TfrxDataSet *oDB);
    TfrxBand *NewChildBand(double nHeight);
    TfrxBand *NewGroupHeaderBand(double nHeight);
    TfrxBand *NewGroupFooterBand(double nHeight);
    TfrxBand *NewFooterBand(double nHeight);
    TfrxBand *NewColumnFooterBand(double nHeight);
    TfrxBand *NewReportSummaryBand(double nHeight);
    TfrxBand *NewPageFooterBand(double nHeight);
    TfrxBand *NewPageFooter();
    TfrxBand *NewPageNumFooter();

    const std::vector<std::unique_ptr<TfrxBand>> &Bands() const { return m_bands; }
    TfrxBand *LastBand() const { return FLastBand; }
    double Inc() const { return FInc; } // report units

private:
    TfrxBand *addBand(TfrxBandKind kind, double heightMm, bool stretch);
    TfrxBand *addGroupBand(TfrxBandKind kind, double heightMm);

    std::vector<std::unique_ptr<TfrxBand>> m_bands;
    TfrxBand *FLastBand = nullptr;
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

    TfrxStyle *AddStyle(const QString &aName, int aFontSize, TFontStyles aFontStyle, bool aBorder);
    const TfrxStyle *FindStyle(const QString &name) const;

    const std::vector<std::unique_ptr<TCodeReportPage>> &Pages() const { return m_pages; }

private:
    TCodeReportPage *addPage(int paper, QPageLayout::Orientation orientation, double paperWidth,
                             double paperHeight, double top, double left, double right, double bottom);

    std::vector<std::unique_ptr<TCodeReportPage>> m_pages;
    std::vector<std::unique_ptr<TfrxStyle>> m_styles;
    std::vector<std::unique_ptr<TfrxDataSet>> m_dataSets;
};

// "x" and a new GUID as 32 upper-case hexadecimal digits: names of report objects never collide.
QString NewReportObjectName();
