/*
 * Builds a report definition in code. A TCodeRep owns its pages, data-set wrappers and styles, and
 * each TCodeReportPage owns its bands. All of them are held by unique_ptr, so the raw pointers
 * handed out stay valid as long as their owner lives. Bands are stacked down a page by a running
 * position, FInc: each new band starts at FInc and then advances it by its height. FLastBand
 * remembers the band that the next child band attaches to. Each new page resets the report's
 * PageWidth and PageHeight from that page, and objects get names built from NewGuidHex.
 */
#include "reports/coderep.h"

#include <QSizeF>

#include "library/files.h"
#include "reports/reportunits.h"

using reports::unitsFromMm;

// Prefixes the hex text from NewGuidHex with a letter, so every generated name begins with 'x'.
QString NewReportObjectName()
{
    return QLatin1Char('x') + NewGuidHex();
}

// ---- pages -------------------------------------------------------------------------------

TCodeReportPage::TCodeReportPage() : Font(reports::kReportFont, 10) {}

// Stacks the band under the previous one: the band starts at FInc, and FInc then grows by the
// band's height. Two bands added in turn therefore start at FInc and at FInc plus the first band's
// height. The height is converted from millimetres before it is added. The vector owns the band,
// and the returned pointer stays valid after later push_backs because only the unique_ptr moves.
TfrxBand *TCodeReportPage::addBand(TfrxBandKind kind, double heightMm, bool stretch)
{
    m_bands.push_back(std::make_unique<TfrxBand>(kind));
    TfrxBand *band = m_bands.back().get();
    band->Name = NewReportObjectName();
    band->Top = FInc;
    band->Height = unitsFromMm(heightMm);
    band->Stretched = stretch;
    FLastBand = band;
    FInc += band->Height;
    return band;
}

// Group bands advance the stacking position before their height is set, so the next band is
// stacked as if they had no height; they print in their own place whatever their top says.
TfrxBand *TCodeReportPage::addGroupBand(TfrxBandKind kind, double heightMm)
{
    m_bands.push_back(std::make_unique<TfrxBand>(kind));
    TfrxBand *band = m_bands.back().get();
    band->Name = NewReportObjectName();
    band->Top = FInc;
    band->Stretched = true;
    FInc += band->Height;
    band->Height = unitsFromMm(heightMm);
    FLastBand = band;
    return band;
}

// Among these presets the page footer is the only fixed-height band; every other kind, group bands
// included, is stretched.
TfrxBand *TCodeReportPage::NewTitleBand(double nHeight) { return addBand(TfrxBandKind::ReportTitle, nHeight, true); }
TfrxBand *TCodeReportPage::NewPageHeaderBand(double nHeight) { return addBand(TfrxBandKind::PageHeader, nHeight, true); }
TfrxBand *TCodeReportPage::NewColumnHeaderBand(double nHeight) { return addBand(TfrxBandKind::ColumnHeader, nHeight, true); }
TfrxBand *TCodeReportPage::NewHeaderBand(double nHeight) { return addBand(TfrxBandKind::Header, nHeight, true); }
TfrxBand *TCodeReportPage::NewFooterBand(double nHeight) { return addBand(TfrxBandKind::Footer, nHeight, true); }
TfrxBand *TCodeReportPage::NewColumnFooterBand(double nHeight) { return addBand(TfrxBandKind::ColumnFooter, nHeight, true); }
TfrxBand *TCodeReportPage::NewReportSummaryBand(double nHeight) { return addBand(TfrxBandKind::ReportSummary, nHeight, true); }
TfrxBand *TCodeReportPage::NewPageFooterBand(double nHeight) { return addBand(TfrxBandKind::PageFooter, nHeight, false); }
TfrxBand *TCodeReportPage::NewGroupHeaderBand(double nHeight) { return addGroupBand(TfrxBandKind::GroupHeader, nHeight); }
TfrxBand *TCodeReportPage::NewGroupFooterBand(double nHeight) { return addGroupBand(TfrxBandKind::GroupFooter, nHeight); }

// RowCount is set to 1 here, the same value bindRows sets for the bands that have a data set.
TfrxBand *TCodeReportPage::NewDataBand(double nHeight)
{
    TfrxBand *band = addBand(TfrxBandKind::Data, nHeight, true);
    band->RowCount = 1;
    return band;
}

namespace {
// Shared by the three data-set bands: binds the band to the data set and sets RowCount to 1.
void bindRows(TfrxBand *band, TfrxDataSet *oDB)
{
    band->DataSet = oDB;
    band->RowCount = 1;
}
} // namespace

TfrxBand *TCodeReportPage::NewMasterDataBand(TfrxDataSet *oDB)
{
    // Data-set bands always start 1 mm high and stretched; neither is a parameter.
    TfrxBand *band = addBand(TfrxBandKind::MasterData, 1, true);
    bindRows(band, oDB);
    return band;
}

TfrxBand *TCodeReportPage::NewDetailDataBand(TfrxDataSet *oDB)
{
    TfrxBand *band = addBand(TfrxBandKind::DetailData, 1, true);
    bindRows(band, oDB);
    return band;
}

TfrxBand *TCodeReportPage::NewSubDetailDataBand(TfrxDataSet *oDB)
{
    TfrxBand *band = addBand(TfrxBandKind::SubDetailData, 1, true);
    bindRows(band, oDB);
    return band;
}

TfrxBand *TCodeReportPage::NewChildBand(double nHeight)
{
    // The parent is read before addBand, because addBand overwrites FLastBand with the new band.
    // With no earlier band, the child is still added and stacked but attached to nothing. The new
    // child becomes FLastBand, so the next NewChildBand attaches to it.
    TfrxBand *parent = FLastBand;
    TfrxBand *band = addBand(TfrxBandKind::Child, nHeight, true);
    if (parent) {
        // A band has one child; a second child follows the first.
        while (parent->Child)
            parent = parent->Child;
        parent->Child = band;
    }
    return band;
}

TfrxBand *TCodeReportPage::NewPageFooter()
{
    // FLastBand is saved and restored around addBand, so a later NewChildBand attaches to the band
    // added before this footer rather than to the footer. The footer still takes a 1 mm slot in
    // the FInc stacking, and the name that addBand gave it is cleared.
    TfrxBand *last = FLastBand;
    TfrxBand *band = addBand(TfrxBandKind::PageFooter, 1, false);
    band->Name.clear();
    FLastBand = last;
    return band;
}

TfrxBand *TCodeReportPage::NewPageNumFooter()
{
    // Built on NewPageFooter, so the same FLastBand rule applies; the footer's one memo gets its
    // own generated name.
    TfrxBand *band = NewPageFooter();
    TfrxMemoView &m = band->AddMemo();
    m.Name = NewReportObjectName();
    // With AllowExpressions set, the bracketed parts are read as expressions rather than as
    // literal text.
    m.Text = QStringLiteral("------ [PAGE#] / [TotalPages#] ------");
    m.AllowExpressions = true;
    m.AutoWidth = true;
    m.CentreInBand = true;
    m.HAlign = TfrxHAlign::haCenter;
    m.StretchMode = TfrxStretchMode::smActualHeight;
    return band;
}

// ---- the report ----------------------------------------------------------------------------

TCodeRep::TCodeRep(QObject *owner) : QObject(owner) {}

TCodeRep::~TCodeRep() = default;

// Margins are stored before PrintableWidth and PrintableHeight are read, because those are taken
// from the page just filled in. The report's PageWidth and PageHeight follow the most recently
// added page. Code that lays out an earlier page must therefore use these values before it adds
// the next page.
TCodeReportPage *TCodeRep::addPage(int paper, QPageLayout::Orientation orientation, double paperWidth,
                                   double paperHeight, double top, double left, double right, double bottom)
{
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
    // The arguments after the size are the margins in the order top, left, right, bottom, in the
    // same units as the size.
    return addPage(DMPAPER_A3, QPageLayout::Portrait, 297, 420, 10, 10, 7, 10);
}

TCodeReportPage *TCodeRep::NewA4PortraitPage()
{
    return addPage(DMPAPER_A4, QPageLayout::Portrait, 210, 297, 17, 10, 10, 10);
}

TCodeReportPage *TCodeRep::NewA4LandscapePage()
{
    // Landscape A4 passes the size already swapped: 297 wide by 210 high.
    return addPage(DMPAPER_A4, QPageLayout::Landscape, 297, 210, 10, 14, 13, 10);
}

TCodeReportPage *TCodeRep::NewLetterPortraitPage()
{
    // From the arguments: 215.9 less the two 10 mm side margins is 195.9, and 279.4 less the 17
    // and 10 margins is 252.4. The lines below overwrite what addPage set with 195 and 252, while
    // the page keeps the exact letter size.
    TCodeReportPage *page = addPage(DMPAPER_LETTER, QPageLayout::Portrait, 215.9, 279.4, 17, 10, 10, 10);
    // Callers lay letter pages out on whole millimetres.
    PageWidth = 195;
    PageHeight = 252;
    return page;
}

TCodeReportPage *TCodeRep::NewCustomPage(double nWidth, double nHeight)
{
    // A custom page has no margins and is always portrait; a caller wanting a wide page passes the
    // width and height swapped.
    return addPage(DMPAPER_USER, QPageLayout::Portrait, nWidth, nHeight, 0, 0, 0, 0);
}

namespace {

// Paper sizes of the printer paper codes, portrait, in millimetres; unknown codes print on A4.
QSizeF paperOf(int code)
{
    switch (code) {
    case 1: return {215.9, 279.4};  // letter
    case 3: return {279.4, 431.8};  // tabloid
    case 5: return {215.9, 355.6};  // legal
    case 8: return {297, 420};      // A3
    case 9: return {210, 297};      // A4
    case 11: return {148, 210};     // A5
    case 12: return {257, 364};     // B4 (JIS)
    case 13: return {182, 257};     // B5 (JIS)
    default: return {210, 297};
    }
}

} // namespace

TCodeReportPage *TCodeRep::NewPage(int nPaperSize, QPageLayout::Orientation aOrientation)
{
    // A3 always goes to NewA3Page, which is portrait whatever aOrientation says; A4 picks between
    // its two presets; letter has a preset only in portrait. Every other case, landscape letter
    // included, takes its size from paperOf and gets 10 mm margins on all four sides.
    const bool portrait = aOrientation == QPageLayout::Portrait;
    if (nPaperSize == DMPAPER_A3)
        return NewA3Page();
    if (nPaperSize == DMPAPER_A4)
        return portrait ? NewA4PortraitPage() : NewA4LandscapePage();
    if (nPaperSize == DMPAPER_LETTER && portrait)
        return NewLetterPortraitPage();
    QSizeF paper = paperOf(nPaperSize);
    // Example: landscape letter, code 1, gets 215.9 by 279.4 from paperOf, which becomes 279.4
    // wide by 215.9 high.
    if (!portrait)
        paper.transpose();
    return addPage(nPaperSize, aOrientation, paper.width(), paper.height(), 10, 10, 10, 10);
}

TfrxDBDataset *TCodeRep::NewDataSet(platform::data::DataSet &aDataSet)
{
    // The report owns the wrapper in m_dataSets, which holds both data-set kinds; the returned
    // pointer lives as long as the report.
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

TfrxStyle *TCodeRep::AddStyle(const QString &aName, int aFontSize, TFontStyles aFontStyle, bool aBorder)
{
    // A style whose name is already in use is appended, not merged, and FindStyle then returns the
    // newer one. Each TFontStyles flag that is present sets the matching font attribute, and
    // aBorder turns the whole frame on or off.
    auto style = std::make_unique<TfrxStyle>();
    style->Name = aName;
    style->Font = QFont(reports::kReportFont);
    style->Font.setPointSize(aFontSize);
    style->Font.setBold(aFontStyle & fsBold);
    style->Font.setItalic(aFontStyle & fsItalic);
    style->Font.setUnderline(aFontStyle & fsUnderline);
    style->Font.setStrikeOut(aFontStyle & fsStrikeOut);
    style->Frame = aBorder;
    m_styles.push_back(std::move(style));
    return m_styles.back().get();
}

const TfrxStyle *TCodeRep::FindStyle(const QString &name) const
{
    // The last style of a name wins, as a style added again replaces the earlier one.
    for (auto it = m_styles.rbegin(); it != m_styles.rend(); ++it)
        if ((*it)->Name == name)
            return it->get();
    // Null when no style has that name.
    return nullptr;
}
