/*
 * Builds a report in code; nothing here lays anything out. TCodeRep makes pages with fixed paper
 * and margins, records the printable size of the newest page, and owns the styles and the data-set
 * wrappers that data bands point to. Each page stacks its bands by a running position, FInc, which
 * gives bands of one kind their printing order. Child bands hang off the last band made.
 * prepareReport later reads pages, bands, styles and data sets only through the const accessors.
 */
#include "library/reports/core/coderep.h"

#include <QSizeF>

#include "library/files.h"
#include "library/reports/core/reportunits.h"

using reports::unitsFromMm;

QString NewReportObjectName()
{
    // Every page, band and text object made here takes its name from this.
    return QLatin1Char('x') + NewGuidHex();
}

// ---- pages -------------------------------------------------------------------------------

TCodeReportPage::TCodeReportPage() : Font(reports::kReportFont, 10) {}

ReportBand *TCodeReportPage::addBand(ReportBandKind kind, double heightMm, bool stretch)
{
    // Top is the running stack position, which only grows, so bandsOf prints bands of one kind in
    // the order they were made. Example: a 20 mm title band gets Top 0 and Height 75.59 units, and
    // the next band gets Top 75.59.
    m_bands.push_back(std::make_unique<ReportBand>(kind));
    ReportBand *band = m_bands.back().get();
    band->Name = NewReportObjectName();
    band->Top = FInc;
    band->Height = unitsFromMm(heightMm);
    // Stretched bands grow to their lowest text when laid out; unstretched ones keep their stated
    // height.
    band->Stretched = stretch;
    FLastBand = band;
    FInc += band->Height;
    return band;
}

// Group bands advance the stacking position before their height is set, so the next band is
// stacked as if they had no height; they print in their own place whatever their top says.
ReportBand *TCodeReportPage::addGroupBand(ReportBandKind kind, double heightMm)
{
    m_bands.push_back(std::make_unique<ReportBand>(kind));
    ReportBand *band = m_bands.back().get();
    band->Name = NewReportObjectName();
    band->Top = FInc;
    // Group bands always stretch to their texts.
    band->Stretched = true;
    FInc += band->Height;
    band->Height = unitsFromMm(heightMm);
    FLastBand = band;
    return band;
}

ReportBand *TCodeReportPage::NewTitleBand(double nHeight)
{
    return addBand(ReportBandKind::ReportTitle, nHeight, true);
}
ReportBand *TCodeReportPage::NewPageHeaderBand(double nHeight)
{
    return addBand(ReportBandKind::PageHeader, nHeight, true);
}
ReportBand *TCodeReportPage::NewColumnHeaderBand(double nHeight)
{
    return addBand(ReportBandKind::ColumnHeader, nHeight, true);
}
ReportBand *TCodeReportPage::NewHeaderBand(double nHeight)
{
    return addBand(ReportBandKind::Header, nHeight, true);
}
ReportBand *TCodeReportPage::NewFooterBand(double nHeight)
{
    return addBand(ReportBandKind::Footer, nHeight, true);
}
ReportBand *TCodeReportPage::NewColumnFooterBand(double nHeight)
{
    return addBand(ReportBandKind::ColumnFooter, nHeight, true);
}
ReportBand *TCodeReportPage::NewReportSummaryBand(double nHeight)
{
    return addBand(ReportBandKind::ReportSummary, nHeight, true);
}
// Page footers are fixed in height, because the layout reserves exactly their stated heights at
// the bottom of every page.
ReportBand *TCodeReportPage::NewPageFooterBand(double nHeight)
{
    return addBand(ReportBandKind::PageFooter, nHeight, false);
}
ReportBand *TCodeReportPage::NewGroupHeaderBand(double nHeight)
{
    return addGroupBand(ReportBandKind::GroupHeader, nHeight);
}
ReportBand *TCodeReportPage::NewGroupFooterBand(double nHeight)
{
    return addGroupBand(ReportBandKind::GroupFooter, nHeight);
}

ReportBand *TCodeReportPage::NewDataBand(double nHeight)
{
    // A data band without a data set prints RowCount times; RowCount starts at 1 and callers may
    // raise it.
    ReportBand *band = addBand(ReportBandKind::Data, nHeight, true);
    band->RowCount = 1;
    return band;
}

namespace {
void bindRows(ReportBand *band, ReportDataSet *oDB)
{
    // With a data set the band prints once per row and RowCount is not read. All three data-band
    // factories start at 1 mm and stretch to their texts.
    band->DataSet = oDB;
    band->RowCount = 1;
}
} // namespace

ReportBand *TCodeReportPage::NewMasterDataBand(ReportDataSet *oDB)
{
    ReportBand *band = addBand(ReportBandKind::MasterData, 1, true);
    bindRows(band, oDB);
    return band;
}

ReportBand *TCodeReportPage::NewDetailDataBand(ReportDataSet *oDB)
{
    ReportBand *band = addBand(ReportBandKind::DetailData, 1, true);
    bindRows(band, oDB);
    return band;
}

ReportBand *TCodeReportPage::NewSubDetailDataBand(ReportDataSet *oDB)
{
    ReportBand *band = addBand(ReportBandKind::SubDetailData, 1, true);
    bindRows(band, oDB);
    return band;
}

ReportBand *TCodeReportPage::NewChildBand(double nHeight)
{
    // The parent is read before addBand, because addBand makes the new band the last one. Example:
    // after band A, two NewChildBand calls give the chain A, C1, C2.
    ReportBand *parent = FLastBand;
    ReportBand *band = addBand(ReportBandKind::Child, nHeight, true);
    if (parent) {
        // A band has one child; a second child follows the first.
        while (parent->Child)
            parent = parent->Child;
        parent->Child = band;
    }
    return band;
}

ReportBand *TCodeReportPage::NewPageFooter()
{
    // Restoring the last band means that a NewChildBand after a footer attaches to the band made
    // before the footer, not to the footer. The footer's name is cleared.
    ReportBand *last = FLastBand;
    ReportBand *band = addBand(ReportBandKind::PageFooter, 1, false);
    band->Name.clear();
    FLastBand = last;
    return band;
}

ReportBand *TCodeReportPage::NewPageNumFooter()
{
    ReportBand *band = NewPageFooter();
    // Built with AddMemo rather than NewMemoView so that it can enable expressions. It has no
    // size, so layout gives it its text's width and natural height and centres it. The page
    // numbers are filled in only after every page is known.
    ReportText &m = band->AddMemo();
    m.Name = NewReportObjectName();
    m.Text = QStringLiteral("------ [PAGE#] / [TotalPages#] ------");
    m.AllowExpressions = true;
    m.AutoWidth = true;
    m.CentreInBand = true;
    m.HAlign = ReportHAlign::Center;
    m.StretchMode = ReportStretchMode::ActualHeight;
    return band;
}

// ---- the report ----------------------------------------------------------------------------

TCodeRep::TCodeRep(QObject *owner) : QObject(owner) {}

TCodeRep::~TCodeRep() = default;

TCodeReportPage *TCodeRep::addPage(int paper, QPageLayout::Orientation orientation, double paperWidth,
                                   double paperHeight, double top, double left, double right, double bottom)
{
    // PageWidth and PageHeight follow each new page, so callers read the size of the page they
    // just made. Example: A4 portrait gives 210−10−10 = 190 mm by 297−17−10 = 270 mm.
    m_pages.push_back(std::make_unique<TCodeReportPage>());
    TCodeReportPage *page = m_pages.back().get();
    page->Name = NewReportObjectName();
    page->PaperSize = paper;
    page->Orientation = orientation;
    page->PaperWidth = paperWidth;
    page->PaperHeight = paperHeight;
    page->TopMargin = top;
    page->LeftMargin = left;
    page->RightMargin = right;
    page->BottomMargin = bottom;
    PageWidth = page->PrintableWidth();
    PageHeight = page->PrintableHeight();
    return page;
}

TCodeReportPage *TCodeRep::NewA3Page()
{
    return addPage(DMPAPER_A3, QPageLayout::Portrait, 297, 420, 10, 10, 7, 10);
}

TCodeReportPage *TCodeRep::NewA4PortraitPage()
{
    return addPage(DMPAPER_A4, QPageLayout::Portrait, 210, 297, 17, 10, 10, 10);
}

TCodeReportPage *TCodeRep::NewA4LandscapePage()
{
    return addPage(DMPAPER_A4, QPageLayout::Landscape, 297, 210, 10, 14, 13, 10);
}

TCodeReportPage *TCodeRep::NewLetterPortraitPage()
{
    // The size computed here, 195.9 by 252.4 mm, is replaced just below.
    TCodeReportPage *page = addPage(DMPAPER_LETTER, QPageLayout::Portrait, 215.9, 279.4, 17, 10, 10, 10);
    // Callers lay letter pages out on whole millimetres.
    PageWidth = 195;
    PageHeight = 252;
    return page;
}

TCodeReportPage *TCodeRep::NewCustomPage(double nWidth, double nHeight)
{
    // Custom pages have no margins, so their printable size is the whole paper.
    return addPage(DMPAPER_USER, QPageLayout::Portrait, nWidth, nHeight, 0, 0, 0, 0);
}

namespace {

// Paper sizes of the printer paper codes, portrait, in millimetres; unknown codes print on A4.
QSizeF paperOf(int code)
{
    switch (code) {
    case 1:
        return {215.9, 279.4}; // letter
    case 3:
        return {279.4, 431.8}; // tabloid
    case 5:
        return {215.9, 355.6}; // legal
    case 8:
        return {297, 420}; // A3
    case 9:
        return {210, 297}; // A4
    case 11:
        return {148, 210}; // A5
    case 12:
        return {257, 364}; // B4 (JIS)
    case 13:
        return {182, 257}; // B5 (JIS)
    default:
        return {210, 297};
    }
}

} // namespace

TCodeReportPage *TCodeRep::NewPage(int nPaperSize, QPageLayout::Orientation aOrientation)
{
    // A3 is always laid out portrait, whatever aOrientation says, and A4 has both layouts. Letter
    // landscape and every other code fall through to paperOf, turned for landscape, with 10 mm
    // margins. Example: code 11 in landscape gives 210 by 148 mm paper and 190 by 128 mm
    // printable.
    const bool portrait = aOrientation == QPageLayout::Portrait;
    if (nPaperSize == DMPAPER_A3)
        return NewA3Page();
    if (nPaperSize == DMPAPER_A4)
        return portrait ? NewA4PortraitPage() : NewA4LandscapePage();
    if (nPaperSize == DMPAPER_LETTER && portrait)
        return NewLetterPortraitPage();
    QSizeF paper = paperOf(nPaperSize);
    if (!portrait)
        paper.transpose();
    // PaperSize keeps the caller's code even when paperOf falls back to the A4 size.
    return addPage(nPaperSize, aOrientation, paper.width(), paper.height(), 10, 10, 10, 10);
}

TfrxDBDataset *TCodeRep::NewDataSet(platform::data::DataSet &aDataSet)
{
    // The report owns every data-set wrapper it makes. The returned pointer lives as long as the
    // report, and bands hold it as a plain pointer.
    auto ds = std::make_unique<TfrxDBDataset>(aDataSet);
    TfrxDBDataset *out = ds.get();
    m_dataSets.push_back(std::move(ds));
    return out;
}

TGridDataSet *TCodeRep::NewGridDataSet(TGridViewSource aGrid)
{
    auto ds = std::make_unique<TGridDataSet>(std::move(aGrid));
    TGridDataSet *out = ds.get();
    m_dataSets.push_back(std::move(ds));
    return out;
}

ReportStyle *TCodeRep::AddStyle(const QString &aName, int aFontSize, FontStyles aFontStyle, bool aBorder)
{
    auto style = std::make_unique<ReportStyle>();
    style->Name = aName;
    // Style fonts are always the report face at the given point size. The FontStyles flags are
    // tested bit by bit: Bold|Underline = 5 sets bold and underline and nothing else.
    style->Font = QFont(reports::kReportFont);
    style->Font.setPointSize(aFontSize);
    style->Font.setBold(aFontStyle & FontStyle::Bold);
    style->Font.setItalic(aFontStyle & FontStyle::Italic);
    style->Font.setUnderline(aFontStyle & FontStyle::Underline);
    style->Font.setStrikeOut(aFontStyle & FontStyle::StrikeOut);
    style->Frame = aBorder;
    m_styles.push_back(std::move(style));
    return m_styles.back().get();
}

const ReportStyle *TCodeRep::FindStyle(const QString &name) const
{
    // The last style of a name wins, as a style added again replaces the earlier one.
    for (auto it = m_styles.rbegin(); it != m_styles.rend(); ++it)
        if ((*it)->Name == name)
            return it->get();
    // With no match, layoutBand prints the text in the page font with no frame.
    return nullptr;
}
