// Pages, bands, names and styles as callers build them.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>
#include <set>

#include "library/reports/core/coderep.h"
#include "library/reports/core/reportunits.h"

using reports::kUnitsPerMm;

namespace {

// Accepts only an "x" followed by exactly 32 uppercase hexadecimal digits, so lowercase digits or
// any other length fail; the static expression is compiled once and shared by every call.
bool isObjectName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^x[0-9A-F]{32}$"));
    return re.match(name).hasMatch();
}

} // namespace

// Each case names a page factory and the paper code, orientation, margins and printable size it
// must leave behind. The A4 figures are consistent with 210 by 297 mm paper less its margins: 210
// - 10 - 10 = 190 wide and 297 - 17 - 10 = 270 high.
TEST(ReportPages, FactoriesSetPaperMarginsAndPrintableSize)
{
    struct Case {
        const char *what;
        // Builds the page on the report it is given and returns it, so every case can start from
        // its own empty report.
        std::function<TCodeReportPage *(TCodeRep &)> make;
        int paper;
        QPageLayout::Orientation orientation;
        // Margins as the page stores them, compared exactly.
        double top, left, right, bottom;
        // Expected printable size, compared with the report's PageWidth and PageHeight rather than
        // with fields of the page.
        double width, height;
    };
    const auto P = QPageLayout::Portrait;
    const auto L = QPageLayout::Landscape;
    // NewA4Page must match NewA4PortraitPage, and NewPage(8, Landscape) must come back portrait,
    // so that factory does not apply the requested orientation to this paper. The landscape letter
    // size is written as paper less two 10 mm margins: 279.4 - 20 = 259.4 by 215.9 - 20 = 195.9.
    const Case cases[] = {
        {"A3", [](TCodeRep &r) { return r.NewA3Page(); }, 8, P, 10, 10, 7, 10, 280, 400},
        {"A4 portrait", [](TCodeRep &r) { return r.NewA4PortraitPage(); }, 9, P, 17, 10, 10, 10, 190, 270},
        {"A4", [](TCodeRep &r) { return r.NewA4Page(); }, 9, P, 17, 10, 10, 10, 190, 270},
        {"A4 landscape", [](TCodeRep &r) { return r.NewA4LandscapePage(); }, 9, L, 10, 14, 13, 10, 270, 190},
        {"letter", [](TCodeRep &r) { return r.NewLetterPortraitPage(); }, 1, P, 17, 10, 10, 10, 195, 252},
        {"custom", [](TCodeRep &r) { return r.NewCustomPage(100, 50); }, 256, P, 0, 0, 0, 0, 100, 50},
        {"NewPage 9 landscape", [&](TCodeRep &r) { return r.NewPage(9, L); }, 9, L, 10, 14, 13, 10, 270, 190},
        {"NewPage 9 portrait", [&](TCodeRep &r) { return r.NewPage(9, P); }, 9, P, 17, 10, 10, 10, 190, 270},
        {"NewPage 8 landscape is the portrait A3", [&](TCodeRep &r) { return r.NewPage(8, L); }, 8, P, 10, 10, 7, 10,
         280, 400},
        {"NewPage 1 portrait", [&](TCodeRep &r) { return r.NewPage(1, P); }, 1, P, 17, 10, 10, 10, 195, 252},
        {"NewPage 1 landscape: letter with 10 mm margins", [&](TCodeRep &r) { return r.NewPage(1, L); }, 1, L, 10, 10,
         10, 10, 279.4 - 20, 215.9 - 20},
        {"NewPage A5 portrait", [&](TCodeRep &r) { return r.NewPage(11, P); }, 11, P, 10, 10, 10, 10, 128, 190},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh report per case keeps Pages() at one entry and lets PageWidth and PageHeight
        // reflect only this case's page.
        TCodeRep rep;
        TCodeReportPage *page = c.make(rep);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->PaperSize, c.paper);
        EXPECT_EQ(page->Orientation, c.orientation);
        EXPECT_DOUBLE_EQ(page->TopMargin, c.top);
        EXPECT_DOUBLE_EQ(page->LeftMargin, c.left);
        EXPECT_DOUBLE_EQ(page->RightMargin, c.right);
        EXPECT_DOUBLE_EQ(page->BottomMargin, c.bottom);
        // A tolerance instead of exact equality, because the letter sizes come from floating-point
        // subtraction such as 279.4 - 20.
        EXPECT_NEAR(rep.PageWidth, c.width, 1e-9);
        EXPECT_NEAR(rep.PageHeight, c.height, 1e-9);
        // The actual name is streamed so that a failure shows what the factory produced.
        EXPECT_TRUE(isObjectName(page->Name)) << page->Name.toStdString();
        EXPECT_EQ(rep.Pages().size(), 1u);
    }
}

// PageWidth and PageHeight belong to the report and are overwritten by each new page: after A4
// landscape (270 by 190) and then A3 they read 280 by 400. Pages are kept in creation order, and
// each gets its own name.
TEST(ReportPages, PageSizeFollowsTheLastPageMade)
{
    TCodeRep rep;
    rep.NewA4LandscapePage();
    rep.NewA3Page();
    EXPECT_DOUBLE_EQ(rep.PageWidth, 280);
    EXPECT_DOUBLE_EQ(rep.PageHeight, 400);
    ASSERT_EQ(rep.Pages().size(), 2u);
    EXPECT_NE(rep.Pages()[0]->Name, rep.Pages()[1]->Name);
}

// Each title band's Top is the sum of the heights already on the page: 0, then 10, then 10 + 20 =
// 30 mm, leaving Inc() at 35 mm. Heights are passed in millimetres and stored in report units.
TEST(ReportBands, StackAtTheNextPositionAndNameEveryObject)
{
    TCodeRep rep;
    TCodeReportPage *page = rep.NewA4PortraitPage();
    ReportBand *a = page->NewTitleBand(10);
    ReportBand *b = page->NewTitleBand(20);
    ReportBand *c = page->NewTitleBand(5);
    struct Expect {
        ReportBand *band;
        double topMm, heightMm;
    } expects[] = {{a, 0, 10}, {b, 10, 20}, {c, 30, 5}};
    // Collecting the names in a set exposes duplicates: three bands must leave three entries.
    std::set<QString> names;
    for (const Expect &e : expects) {
        EXPECT_NEAR(e.band->Top, e.topMm * kUnitsPerMm, 1e-9);
        EXPECT_NEAR(e.band->Height, e.heightMm * kUnitsPerMm, 1e-9);
        EXPECT_TRUE(e.band->Stretched);
        EXPECT_TRUE(isObjectName(e.band->Name));
        names.insert(e.band->Name);
    }
    EXPECT_EQ(names.size(), 3u);
    // Inc() is the top the next band would get, in report units.
    EXPECT_NEAR(page->Inc(), 35 * kUnitsPerMm, 1e-9);
    EXPECT_EQ(page->LastBand(), c);

    // Arguments are band, style, text, then left, top, width and height in millimetres, then
    // alignments and stretch mode. The two memos differ only in text, yet their names must differ,
    // so names are not derived from what a memo holds.
    ReportText *m1 =
        NewMemoView(a, "1", "one", 0, 0, 10, 0, ReportHAlign::Left, ReportVAlign::Top, ReportStretchMode::DontStretch);
    ReportText *m2 =
        NewMemoView(a, "1", "two", 0, 0, 10, 0, ReportHAlign::Left, ReportVAlign::Top, ReportStretchMode::DontStretch);
    EXPECT_TRUE(isObjectName(m1->Name));
    EXPECT_TRUE(isObjectName(m2->Name));
    EXPECT_NE(m1->Name, m2->Name);
}

// All the factories share one page, so each band must start where the previous one ended, become
// LastBand() and advance Inc() by its own height. The three data-set factories given a null set
// produce 1 mm bands, and only the page footer is left unstretched.
TEST(ReportBands, KindsHeightsAndWhatEachFactoryBinds)
{
    TCodeRep rep;
    TCodeReportPage *page = rep.NewA4PortraitPage();
    // A null data set passed to the master, detail and sub-detail factories; the loop checks that
    // each band's DataSet stays null.
    ReportDataSet *none = nullptr;
    struct Case {
        const char *what;
        std::function<ReportBand *()> make;
        ReportBandKind kind;
        double heightMm;
        bool stretched;
    } cases[] = {
        {"page header", [&] { return page->NewPageHeaderBand(4); }, ReportBandKind::PageHeader, 4, true},
        {"column header", [&] { return page->NewColumnHeaderBand(4); }, ReportBandKind::ColumnHeader, 4, true},
        {"header", [&] { return page->NewHeaderBand(4); }, ReportBandKind::Header, 4, true},
        {"data", [&] { return page->NewDataBand(6.5); }, ReportBandKind::Data, 6.5, true},
        {"master", [&] { return page->NewMasterDataBand(none); }, ReportBandKind::MasterData, 1, true},
        {"detail", [&] { return page->NewDetailDataBand(none); }, ReportBandKind::DetailData, 1, true},
        {"sub-detail", [&] { return page->NewSubDetailDataBand(none); }, ReportBandKind::SubDetailData, 1, true},
        {"footer", [&] { return page->NewFooterBand(3); }, ReportBandKind::Footer, 3, true},
        {"column footer", [&] { return page->NewColumnFooterBand(3); }, ReportBandKind::ColumnFooter, 3, true},
        {"summary", [&] { return page->NewReportSummaryBand(3); }, ReportBandKind::ReportSummary, 3, true},
        {"page footer", [&] { return page->NewPageFooterBand(8); }, ReportBandKind::PageFooter, 8, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Read fresh for every case because the cases accumulate on the same page, so their order
        // decides each band's top.
        const double before = page->Inc();
        ReportBand *band = c.make();
        EXPECT_EQ(band->Kind(), c.kind);
        EXPECT_NEAR(band->Top, before, 1e-9);
        EXPECT_NEAR(band->Height, c.heightMm * kUnitsPerMm, 1e-9);
        EXPECT_EQ(band->Stretched, c.stretched);
        EXPECT_EQ(band->RowCount, 1);
        EXPECT_EQ(band->DataSet, nullptr);
        EXPECT_EQ(page->LastBand(), band);
        EXPECT_NEAR(page->Inc(), before + band->Height, 1e-9);
    }
}

// A child band hangs from the band that was last when it is made, through that band's Child, and
// then becomes the last band itself.
TEST(ReportBands, ChildAndPageFooters)
{
    TCodeRep rep;
    TCodeReportPage *page = rep.NewA4PortraitPage();
    ReportBand *data = page->NewDataBand(5);
    ReportBand *child = page->NewChildBand(3);
    EXPECT_EQ(data->Child, child);
    EXPECT_EQ(page->LastBand(), child);

    // A plain page footer has no name and leaves the band a child would attach to.
    const double before = page->Inc();
    // Advances Inc() by exactly one millimetre while leaving LastBand() on the child band.
    ReportBand *footer = page->NewPageFooter();
    EXPECT_TRUE(footer->Name.isEmpty());
    EXPECT_FALSE(footer->Stretched);
    EXPECT_EQ(page->LastBand(), child);
    EXPECT_NEAR(page->Inc(), before + kUnitsPerMm, 1e-9);

    // Adds a single memo holding the page-number expression, with expressions enabled and
    // automatic width; like the plain footer, it does not become LastBand().
    ReportBand *numbers = page->NewPageNumFooter();
    ASSERT_EQ(numbers->Memos().size(), 1u);
    const ReportText &m = *numbers->Memos().front();
    EXPECT_EQ(m.Text, QStringLiteral("------ [PAGE#] / [TotalPages#] ------"));
    EXPECT_TRUE(m.AllowExpressions);
    EXPECT_TRUE(m.AutoWidth);
    EXPECT_EQ(page->LastBand(), child);

    // Group bands stack the next band as though they had no height.
    const double g = page->Inc();
    ReportBand *group = page->NewGroupHeaderBand(7);
    EXPECT_NEAR(group->Height, 7 * kUnitsPerMm, 1e-9);
    // Inc() is unchanged, so the next band would start at the group band's own top.
    EXPECT_NEAR(page->Inc(), g, 1e-9);
}

// Every style gets the 標楷體 family whatever its other settings, the size in points, and the four
// FontStyle flags mapped one-to-one onto QFont. Between them the cases show each flag both set and
// clear, and the frame both on and off.
TEST(ReportStyles, KaiFontSizeStylesAndFrame)
{
    TCodeRep rep;
    struct Case {
        QString name;
        int size;
        FontStyles styles;
        bool frame;
    } cases[] = {
        {"1", 12, 0, false},
        {"2", 12, 0, true},
        {"3", 18, FontStyle::Bold | FontStyle::Underline, false},
        {"4", 10, FontStyle::Italic | FontStyle::StrikeOut, true},
    };
    // Every style is added before any lookup, so the later calls to AddStyle must leave the
    // earlier styles findable.
    for (const Case &c : cases)
        rep.AddStyle(c.name, c.size, c.styles, c.frame);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const ReportStyle *s = rep.FindStyle(c.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Font.family(), QStringLiteral("標楷體"));
        EXPECT_EQ(s->Font.pointSize(), c.size);
        EXPECT_EQ(s->Font.bold(), bool(c.styles & FontStyle::Bold));
        EXPECT_EQ(s->Font.italic(), bool(c.styles & FontStyle::Italic));
        EXPECT_EQ(s->Font.underline(), bool(c.styles & FontStyle::Underline));
        EXPECT_EQ(s->Font.strikeOut(), bool(c.styles & FontStyle::StrikeOut));
        EXPECT_EQ(s->Frame, c.frame);
    }
    // An unknown name yields nullptr rather than a default style.
    EXPECT_EQ(rep.FindStyle("missing"), nullptr);
}

// Positions given in millimetres must come back multiplied by kUnitsPerMm. In these cases a zero
// width gives automatic width, and wrapping is on only in the case where both width and height are
// set.
TEST(ReportMemos, PlacementInMillimetresAndWrapping)
{
    TCodeRep rep;
    ReportBand *band = rep.NewA4PortraitPage()->NewTitleBand(1);
    struct Case {
        double left, top, width, height;
        bool autoWidth, wrap;
    } cases[] = {
        {0, 0, 0, 0, true, false},    // as wide as its text, no wrapping
        {10, 5, 40, 10, false, true}, // wraps within its width
        {20, 18, 80, 0, false, false},
    };
    for (const auto &c : cases) {
        // The text contains [PAGE#], yet AllowExpressions stays false: a plain memo does not turn
        // expressions on, unlike the page-number footer.
        ReportText *m = NewMemoView(band, "1", "[PAGE#] 文字", c.left, c.top, c.width, c.height, ReportHAlign::Center,
                                    ReportVAlign::Center, ReportStretchMode::ActualHeight);
        EXPECT_NEAR(m->Left, c.left * kUnitsPerMm, 1e-9);
        EXPECT_NEAR(m->Top, c.top * kUnitsPerMm, 1e-9);
        EXPECT_NEAR(m->Width, c.width * kUnitsPerMm, 1e-9);
        EXPECT_NEAR(m->Height, c.height * kUnitsPerMm, 1e-9);
        EXPECT_EQ(m->AutoWidth, c.autoWidth);
        EXPECT_EQ(m->WordWrap, c.wrap);
        EXPECT_FALSE(m->AllowExpressions);
        EXPECT_EQ(m->HAlign, ReportHAlign::Center);
        EXPECT_EQ(m->VAlign, ReportVAlign::Center);
        EXPECT_EQ(m->StretchMode, ReportStretchMode::ActualHeight);
    }
    // A data-bound memo records its field name and style and leaves Text empty.
    ReportText *db = NewDBMemoView(band, "2", "BACKMEMO", 56, 0, 134, 5, ReportHAlign::Left, ReportVAlign::Top,
                                   ReportStretchMode::MaxHeight);
    EXPECT_EQ(db->DataField, QStringLiteral("BACKMEMO"));
    EXPECT_EQ(db->Style, QStringLiteral("2"));
    EXPECT_TRUE(db->Text.isEmpty());
    // Without a band no memo is made, and the factory returns nullptr.
    EXPECT_EQ(NewMemoView(nullptr, "1", "x", 0, 0, 0, 0, ReportHAlign::Left, ReportVAlign::Top,
                          ReportStretchMode::DontStretch),
              nullptr);
}
