/*
 * Lays a built report out into finished pages. prepareReport runs a Preparer, which takes each
 * report page in turn: titles, page headers, headers and group headers, then data bands with their
 * detail levels, then footers and summaries, and finally page footers on every page that report
 * page produced. Each printing of a band becomes a BandLayout measured by layoutBand and handed to
 * place. place tracks the current height m_y against m_limit and opens or splits pages.
 * Page-number expressions are substituted once all pages exist, and source pointers are cleared
 * before the pages are returned.
 */
#include <algorithm>
#include <cmath>

#include "library/reports/core/coderep.h"
#include "library/reports/core/prepared.h"
#include "library/reports/core/reportunits.h"
#include "library/reports/core/textlayout.h"

namespace reports {

namespace {

// Tolerance for millimetre comparisons, so that rounding in unit conversion does not push a band
// that fits exactly onto a new page.
constexpr double kEps = 1e-6;
// A report longer than this is a runaway layout, not a document.
constexpr std::size_t kMaxPages = 20000;

// One printing of a band: its height and its texts, relative to the band's top left corner.
struct BandLayout {
    double height = 0;
    std::vector<PreparedText> texts;
};

// Brackets a data-set walk with BeginWalk and EndWalk. EndWalk still runs when a ReportError
// thrown during layout leaves the loop.
struct WalkGuard {
    explicit WalkGuard(ReportDataSet *ds) : ds(ds)
    {
        if (ds)
            ds->BeginWalk();
    }
    ~WalkGuard()
    {
        if (ds)
            ds->EndWalk();
    }
    WalkGuard(const WalkGuard &) = delete;
    WalkGuard &operator=(const WalkGuard &) = delete;
    ReportDataSet *ds;
};

class Preparer
{
public:
    Preparer(const TCodeRep &report, PreparedReport &out) : m_report(report), m_out(out) {}

    void run()
    {
        for (const auto &page : m_report.Pages())
            preparePage(*page);
        substitutePageNumbers();
    }

private:
    // Returns bands of one kind in Top order; the stable sort keeps creation order on equal tops.
    std::vector<const ReportBand *> bandsOf(ReportBandKind kind) const
    {
        std::vector<const ReportBand *> out;
        for (const auto &b : m_page->Bands())
            if (b->Kind() == kind)
                out.push_back(b.get());
        std::stable_sort(out.begin(), out.end(),
                         [](const ReportBand *a, const ReportBand *b) { return a->Top < b->Top; });
        return out;
    }

    void preparePage(const TCodeReportPage &page)
    {
        m_page = &page;
        // m_firstPage marks where this report page's output begins, so its page footers go only on
        // its own pages.
        m_firstPage = m_out.pages.size();
        m_freshTop = 0;
        double footers = 0;
        for (const ReportBand *f : bandsOf(ReportBandKind::PageFooter))
            footers += mmFromUnits(f->Height);
        // Footer heights come off the body's limit, and the 1 mm floor keeps the limit positive
        // when footers fill the page. Example: A4 portrait prints 270 mm, and a 10 mm footer
        // leaves m_limit at 260.
        m_limit = std::max(page.PrintableHeight() - footers, 1.0);

        pushPage();
        for (const ReportBand *b : bandsOf(ReportBandKind::ReportTitle))
            printChain(*b, nullptr);
        // If the titles ran onto more pages, newPage has already printed headers there. Headers go
        // below the title only while layout is still on the first page.
        if (m_out.pages.size() == m_firstPage + 1)
            printPageHeaders();

        for (ReportBandKind k : {ReportBandKind::Header, ReportBandKind::GroupHeader})
            for (const ReportBand *b : bandsOf(k))
                printChain(*b, nullptr);

        // MasterData bands come first, then Data bands, each group in Top order; each one walks
        // DetailData as its detail level.
        auto masters = bandsOf(ReportBandKind::MasterData);
        for (const ReportBand *b : bandsOf(ReportBandKind::Data))
            masters.push_back(b);
        if (!masters.empty()) {
            for (const ReportBand *b : masters)
                walk(*b, ReportBandKind::DetailData);
        } else {
            // Detail bands without a master band print as the top level.
            for (const ReportBand *b : bandsOf(ReportBandKind::DetailData))
                walk(*b, ReportBandKind::SubDetailData);
        }

        for (ReportBandKind k : {ReportBandKind::GroupFooter, ReportBandKind::Footer, ReportBandKind::ColumnFooter,
                                 ReportBandKind::ReportSummary})
            for (const ReportBand *b : bandsOf(k))
                printChain(*b, nullptr);

        placePageFooters();
    }

    // Prints a data band once per row of its data set, each row followed by its detail rows.
    void walk(const ReportBand &band, ReportBandKind detailKind)
    {
        // DetailData hangs under masters and SubDetailData under details. PageFooter is passed as
        // a kind with no lower level, so the recursion stops at sub details.
        const auto details = detailKind == ReportBandKind::SubDetailData || detailKind == ReportBandKind::DetailData
            ? bandsOf(detailKind)
            : std::vector<const ReportBand *>{};
        const ReportBandKind next = detailKind == ReportBandKind::DetailData ? ReportBandKind::SubDetailData
                                                                             : ReportBandKind::PageFooter; // none
        auto printDetails = [&] {
            for (const ReportBand *d : details)
                walk(*d, next);
        };
        // A band with a data set walks every row from First. Each detail band walks its own set
        // again from its first row under every master row. A band without a data set prints
        // RowCount times with no fields.
        if (ReportDataSet *ds = band.DataSet) {
            WalkGuard guard(ds);
            for (ds->First(); !ds->Eof(); ds->Next()) {
                printChain(band, ds);
                printDetails();
            }
            return;
        }
        for (int i = 0; i < band.RowCount; ++i) {
            printChain(band, nullptr);
            printDetails();
        }
    }

    void printChain(const ReportBand &band, const ReportDataSet *ds)
    {
        // The band prints with its chain of children, each placed right after it with the same
        // row.
        for (const ReportBand *b = &band; b; b = b->Child)
            place(layoutBand(*b, ds));
    }

    BandLayout layoutBand(const ReportBand &band, const ReportDataSet *ds) const
    {
        BandLayout out;
        out.height = mmFromUnits(band.Height);
        for (const auto &memoPtr : band.Memos()) {
            const ReportText &memo = *memoPtr;
            const ReportStyle *style = m_report.FindStyle(memo.Style);
            PreparedText t;
            t.name = memo.Name;
            t.font = style ? style->Font : m_page->Font;
            t.frame = style && style->Frame;
            t.hAlign = memo.HAlign;
            t.vAlign = memo.VAlign;
            t.source = &memo;
            // Data fields read the current row; with no row, as in headers and footers, they print
            // empty.
            const QString text =
                memo.DataField.isEmpty() ? memo.Text : (ds ? ds->FieldText(memo.DataField) : QString());
            double width = mmFromUnits(memo.Width);
            const bool wrap = memo.WordWrap && !memo.AutoWidth;
            // Wrapped texts wrap inside their frame gaps. Example: a 40 mm text wraps within 40 −
            // 2×0.529 ≈ 38.94 mm. The 0.1 mm floor keeps a tiny width wrapping, because a width of
            // 0 would mean no wrapping.
            const WrappedText w = wrapText(text, t.font, wrap ? std::max(width - 2 * gapX(), 0.1) : 0);
            if (memo.AutoWidth)
                width = w.width + 2 * gapX();
            // Example: 3 lines of 4 mm plus the top and bottom gaps give 12.53 mm.
            const double textHeight = w.height() + 2 * gapY();
            double height = memo.Height > 0 ? mmFromUnits(memo.Height) : textHeight;
            // A text stretched to its band first grows to its own text, like one stretched to its text.
            if (memo.StretchMode != ReportStretchMode::DontStretch)
                height = std::max(height, textHeight);
            const double left = memo.CentreInBand ? (m_page->PrintableWidth() - width) / 2 : mmFromUnits(memo.Left);
            t.rect = QRectF(left, mmFromUnits(memo.Top), width, height);
            t.lines = w.lines;
            t.lineWidths = w.lineWidths;
            t.paragraphEnds = w.paragraphEnds;
            t.lineHeight = w.lineHeight;
            t.ascent = w.ascent;
            out.texts.push_back(std::move(t));
        }
        // A stretched band reaches down to its lowest text before MaxHeight texts are extended, so
        // those texts see the band's final height.
        if (band.Stretched) {
            for (const PreparedText &t : out.texts)
                out.height = std::max(out.height, t.rect.bottom());
        }
        // MaxHeight texts only grow to the band's bottom and never shrink below their own text.
        for (PreparedText &t : out.texts) {
            if (t.source->StretchMode == ReportStretchMode::MaxHeight && out.height > t.rect.bottom())
                t.rect.setBottom(out.height);
        }
        return out;
    }

    void pushPage()
    {
        // A ReportError at kMaxPages ends a layout that keeps making pages.
        if (m_out.pages.size() >= kMaxPages)
            throw ReportError("The report does not fit on a sane number of pages.");
        PreparedPage p;
        p.paperSize = m_page->PaperSize;
        p.paper = QSizeF(m_page->PaperWidth, m_page->PaperHeight);
        p.orientation = m_page->Orientation;
        m_out.pages.push_back(std::move(p));
        m_y = 0;
        m_hasBody = false;
    }

    void newPage()
    {
        pushPage();
        printPageHeaders();
    }

    // Page and column headers open every page (below the report title on the first); they never
    // break a page themselves.
    void printPageHeaders()
    {
        const double start = m_y;
        for (ReportBandKind k : {ReportBandKind::PageHeader, ReportBandKind::ColumnHeader})
            for (const ReportBand *b : bandsOf(k))
                for (const ReportBand *c = b; c; c = c->Child) {
                    BandLayout l = layoutBand(*c, nullptr);
                    put(l, m_y);
                    // Headers advance m_y by at most the room left, so m_y never passes m_limit;
                    // when headers fill the page, a later band that needs room ends in a
                    // ReportError.
                    m_y += std::min(l.height, std::max(m_limit - m_y, 0.0));
                }
        // The height the headers take, which place uses to judge how much room a fresh page would
        // give.
        m_freshTop = m_y - start;
    }

    void put(const BandLayout &layout, double y)
    {
        PreparedPage &page = m_out.pages.back();
        // Texts are copied and moved from band-relative to paper coordinates by adding the margins
        // and the band's position.
        for (PreparedText t : layout.texts) {
            t.rect.translate(m_page->LeftMargin, m_page->TopMargin + y);
            page.texts.push_back(std::move(t));
        }
    }

    // Puts a band below the last one; a band that does not fit starts a new page, and one taller
    // than a whole page is cut between lines of its texts and continues on the next pages.
    void place(BandLayout layout)
    {
        for (;;) {
            const double room = m_limit - m_y;
            // Example: with m_limit 260, m_y 240 and m_freshTop 20, a 30 mm band has only 20 mm of
            // room but fits on a fresh page (30 ≤ 240), so it moves whole. A 300 mm band is cut at
            // 20 mm if that holds a line, and otherwise a new page is opened first.
            if (layout.height <= room + kEps) {
                put(layout, m_y);
                m_y += layout.height;
                m_hasBody = true;
                return;
            }
            // A page that already has content is closed when the band would fit whole on a fresh
            // page, or when too little room is left for even one line.
            if (m_hasBody && (layout.height <= m_limit - m_freshTop + kEps || room < minimumSplitRoom(layout))) {
                newPage();
                continue;
            }
            // Reached only while this page has no body yet, so a new page would give no more room.
            if (room <= kEps)
                throw ReportError("The page headers leave no room for the report's contents.");
            // The part that fits is put here, and the remainder goes round the loop again on the
            // new page.
            auto [here, rest] = split(std::move(layout), room, !m_hasBody);
            put(here, m_y);
            newPage();
            layout = std::move(rest);
        }
    }

    static double minimumSplitRoom(const BandLayout &layout)
    {
        double line = 0;
        for (const PreparedText &t : layout.texts)
            line = std::max(line, t.lineHeight);
        return line + 2 * gapY();
    }

    // Cuts a band at `cut` millimetres from its top. A text crossing the cut keeps the lines that
    // fit above it; the rest continue at the top of the remainder.
    static std::pair<BandLayout, BandLayout> split(BandLayout layout, double cut, bool freshPage)
    {
        BandLayout here, rest;
        here.height = cut;
        rest.height = std::max(layout.height - cut, 0.0);
        bool progressed = false;
        std::vector<PreparedText *> crossing;
        for (PreparedText &t : layout.texts) {
            // Texts wholly above the cut stay, and texts wholly below it move up by the cut into
            // the remainder.
            if (t.rect.bottom() <= cut + kEps) {
                here.texts.push_back(t);
                progressed = true;
            } else if (t.rect.top() >= cut - kEps) {
                t.rect.translate(0, -cut);
                rest.texts.push_back(t);
            } else {
                const double lh = std::max(t.lineHeight, 0.01);
                // Counts the lines that fit between the text's top gap and the cut. Example: cut
                // 20, top 5, gap 0.26 and 5 mm lines give (20 − 5 − 0.26)/5 = 2.9, so 2 lines
                // stay.
                qsizetype n = qsizetype((cut - t.rect.top() - gapY() + kEps) / lh);
                n = std::clamp<qsizetype>(n, 0, t.lines.size());
                if (n == 0 && freshPage && t.rect.top() <= kEps && !t.lines.isEmpty())
                    n = 1; // a single line taller than the page prints clipped rather than never
                PreparedText top = t;
                top.rect.setBottom(cut);
                top.lines = t.lines.mid(0, n);
                top.lineWidths.assign(t.lineWidths.begin(), t.lineWidths.begin() + n);
                top.paragraphEnds.assign(t.paragraphEnds.begin(), t.paragraphEnds.begin() + n);
                // Both halves align to the top, so continued lines follow on directly from the
                // lines above the cut.
                top.vAlign = ReportVAlign::Top;
                PreparedText bottom = t;
                bottom.lines = t.lines.mid(n);
                bottom.lineWidths.assign(t.lineWidths.begin() + n, t.lineWidths.end());
                bottom.paragraphEnds.assign(t.paragraphEnds.begin() + n, t.paragraphEnds.end());
                bottom.vAlign = ReportVAlign::Top;
                const double restText = bottom.lines.isEmpty() ? 0 : lh * double(bottom.lines.size()) + 2 * gapY();
                // The remainder starts at the top of the next page, tall enough for its lines or
                // for what was left of the box, whichever is larger.
                bottom.rect = QRectF(t.rect.left(), 0, t.rect.width(), std::max(t.rect.bottom() - cut, restText));
                if (n > 0)
                    progressed = true;
                here.texts.push_back(std::move(top));
                rest.height = std::max(rest.height, bottom.rect.bottom());
                rest.texts.push_back(std::move(bottom));
            }
        }
        // If nothing fits even on an empty page and the rest did not shrink, looping would make
        // pages forever, so layout stops here.
        if (!progressed && freshPage && rest.height >= layout.height - kEps)
            throw ReportError("A band of the report cannot be laid out on its page.");
        return {std::move(here), std::move(rest)};
    }

    void placePageFooters()
    {
        const auto footers = bandsOf(ReportBandKind::PageFooter);
        for (std::size_t i = m_firstPage; i < m_out.pages.size(); ++i) {
            // Footers stack down from m_limit in Top order by their declared heights and take no
            // data row.
            double y = m_limit;
            for (const ReportBand *f : footers) {
                BandLayout l = layoutBand(*f, nullptr);
                PreparedPage &page = m_out.pages[i];
                for (PreparedText t : l.texts) {
                    t.rect.translate(m_page->LeftMargin, m_page->TopMargin + y);
                    page.texts.push_back(std::move(t));
                }
                y += mmFromUnits(f->Height);
            }
        }
    }

    void substitutePageNumbers()
    {
        // Runs after every report page is laid out, so the total and the 1-based page numbers
        // count over the whole output.
        const QString total = QString::number(m_out.pages.size());
        for (std::size_t i = 0; i < m_out.pages.size(); ++i) {
            for (PreparedText &t : m_out.pages[i].texts) {
                if (!t.source || !t.source->AllowExpressions)
                    continue;
                QString text = t.source->Text;
                text.replace(QLatin1String("[PAGE#]"), QString::number(i + 1));
                text.replace(QLatin1String("[TotalPages#]"), total);
                // The text is rebuilt from Text, not from a data field, and is wrapped with no
                // width, so the numbers never wrap.
                const WrappedText w = wrapText(text, t.font, 0);
                t.lines = w.lines;
                t.lineWidths = w.lineWidths;
                t.paragraphEnds = w.paragraphEnds;
                if (t.source->AutoWidth) {
                    // Auto-width texts take the new width, and a centred one keeps its centre.
                    // Example: a centred box 2 mm wider moves its left edge 1 mm left.
                    const double centre = t.rect.center().x();
                    const double width = w.width + 2 * gapX();
                    t.rect.setLeft(t.source->CentreInBand ? centre - width / 2 : t.rect.left());
                    t.rect.setWidth(width);
                }
            }
        }
    }

    const TCodeRep &m_report;
    PreparedReport &m_out;
    const TCodeReportPage *m_page = nullptr;
    std::size_t m_firstPage = 0;
    double m_y = 0;
    double m_limit = 0;
    double m_freshTop = 0;
    bool m_hasBody = false;
};

} // namespace

PreparedReport prepareReport(const TCodeRep &report)
{
    PreparedReport out;
    Preparer(report, out).run();
    for (PreparedPage &page : out.pages)
        for (PreparedText &t : page.texts)
            t.source = nullptr; // the report may go before its pages
    return out;
}

QString PreparedPage::plainText() const
{
    std::vector<const PreparedText *> order;
    for (const PreparedText &t : texts)
        order.push_back(&t);
    // Texts are sorted top to bottom, with ties within kEps broken by the left edge, so texts on
    // one row read left to right.
    std::stable_sort(order.begin(), order.end(), [](const PreparedText *a, const PreparedText *b) {
        return a->rect.top() < b->rect.top() - kEps
            || (std::abs(a->rect.top() - b->rect.top()) <= kEps && a->rect.left() < b->rect.left());
    });
    QStringList lines;
    for (const PreparedText *t : order)
        lines << t->lines;
    return lines.join(QLatin1Char('\n'));
}

} // namespace reports
