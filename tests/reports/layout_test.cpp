// Laying reports out: text sizes, stretching bands, data bands over many rows, page numbers and
// the grid's rows in the order the user sees them.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSortFilterProxyModel>

#include "library/reports/core/coderep.h"
#include "library/reports/core/prepared.h"
#include "library/reports/core/reportunits.h"
#include "library/reports/core/textlayout.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/dataqt/tablemodel.h"

using platform::data::DataSet;
using platform::data::FieldType;
using reports::PreparedReport;
using reports::PreparedText;

namespace {

// Tolerance in millimetres for every position and size comparison.
constexpr double kEps = 1e-6;

// Joins a text's lines with no separator before searching, so a needle split by wrapping is still
// found. Returns the first match, or nullptr when no text matches.
const PreparedText *findText(const reports::PreparedPage &page, const QString &contains)
{
    for (const PreparedText &t : page.texts)
        if (t.lines.join(QString()).contains(contains))
            return &t;
    return nullptr;
}

// Strips all whitespace, so comparisons ignore where wrapping broke or padded the lines.
QString squeeze(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// Puts every page's plain text into one string, with a newline after each page.
QString allText(const PreparedReport &r)
{
    QString out;
    for (const auto &p : r.pages)
        out += p.plainText() + QLatin1Char('\n');
    return out;
}

// The return history of a declaration: date, filing date, user and a reason of any length.
struct History {
    DataSet set;
    // Adds the four fields, creates the set, then appends and posts one row per index. The day
    // part is i % 28 + 1, zero-padded, so row 29 gets day 02. BACKUSER embeds the row number, and
    // the tests use it to spot row cells.
    History(int rows, const std::function<QString(int)> &memo)
    {
        set.addField(QStringLiteral("BACKDATE"), FieldType::String, 20)->setDisplayLabel(QStringLiteral("退件日期"));
        set.addField(QStringLiteral("SENDDATE"), FieldType::String, 20)->setDisplayLabel(QStringLiteral("申報日期"));
        set.addField(QStringLiteral("BACKUSER"), FieldType::String, 20)->setDisplayLabel(QStringLiteral("退件人員"));
        set.addField(QStringLiteral("BACKMEMO"), FieldType::Memo)->setDisplayLabel(QStringLiteral("退件理由"));
        set.createDataSet();
        for (int i = 0; i < rows; ++i) {
            set.append();
            set.fieldByName(QStringLiteral("BACKDATE"))
                .setValue(QStringLiteral("2026/01/%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
            set.fieldByName(QStringLiteral("SENDDATE")).setValue(QStringLiteral("2025/12/01"));
            set.fieldByName(QStringLiteral("BACKUSER")).setValue(QStringLiteral("承辦%1").arg(i));
            set.fieldByName(QStringLiteral("BACKMEMO")).setValue(memo(i));
            set.post();
        }
    }
};

// Prints the history as the declarations window does.
void buildHistoryReport(TCodeRep &rep, DataSet &set)
{
    // One style named 1 serves both the column titles and the cells.
    rep.AddStyle(QStringLiteral("1"), 10, 0, true);
    TCodeReportPage *page = rep.NewA4PortraitPage();
    ReportBand *title = page->NewTitleBand(0);
    const struct {
        const char *field;
        double left, width;
    } cols[] = {{"BACKDATE", 0, 20}, {"SENDDATE", 20, 20}, {"BACKUSER", 40, 16}, {"BACKMEMO", 56, 134}};
    // Column titles come from each field's display label, so the title band never reads row data.
    for (const auto &c : cols)
        NewMemoView(title, QStringLiteral("1"), set.fieldByName(QString::fromLatin1(c.field)).displayLabel(), c.left, 0,
                    c.width, 5, ReportHAlign::Center, ReportVAlign::Center, ReportStretchMode::DontStretch);
    // Every cell stretches with MaxHeight, so all cells in a row take the height of its tallest
    // cell. Only the reason column is top-left aligned, so long text wraps from its top.
    ReportBand *data = page->NewMasterDataBand(rep.NewDataSet(set));
    for (const auto &c : cols) {
        const bool memo = QString::fromLatin1(c.field) == QLatin1String("BACKMEMO");
        NewDBMemoView(data, QStringLiteral("1"), QString::fromLatin1(c.field), c.left, 0, c.width, 5,
                      memo ? ReportHAlign::Left : ReportHAlign::Center, memo ? ReportVAlign::Top : ReportVAlign::Center,
                      ReportStretchMode::MaxHeight);
    }
}

// Checks every text on every page against the given top and bottom edges, each with kEps of slack.
// Failures name the 1-based page and, for the bottom edge, the text itself.
void expectInsidePrintableArea(const PreparedReport &r, double top, double bottomEdge)
{
    for (std::size_t i = 0; i < r.pages.size(); ++i)
        for (const PreparedText &t : r.pages[i].texts) {
            EXPECT_GE(t.rect.top(), top - kEps) << "page " << i + 1;
            EXPECT_LE(t.rect.bottom(), bottomEdge + kEps) << "page " << i + 1 << " " << t.lines.join(' ').toStdString();
        }
}

} // namespace

// Four objects on one title band: auto-sized, fixed, stretched long, and stretched short. They are
// checked in the order they were added.
TEST(ReportLayout, TextObjectSizes)
{
    TCodeRep rep;
    rep.AddStyle(QStringLiteral("1"), 12, 0, false);
    ReportBand *band = rep.NewA4PortraitPage()->NewTitleBand(1);
    const QString longText = QString(QStringLiteral("防火管理人")).repeated(8);
    NewMemoView(band, "1", longText, 0, 0, 0, 0, ReportHAlign::Left, ReportVAlign::Top, ReportStretchMode::DontStretch);
    NewMemoView(band, "1", longText, 0, 20, 40, 10, ReportHAlign::Left, ReportVAlign::Top,
                ReportStretchMode::DontStretch);
    NewMemoView(band, "1", longText, 0, 40, 40, 10, ReportHAlign::Left, ReportVAlign::Top,
                ReportStretchMode::ActualHeight);
    NewMemoView(band, "1", QStringLiteral("短"), 0, 80, 40, 10, ReportHAlign::Left, ReportVAlign::Top,
                ReportStretchMode::ActualHeight);
    const PreparedReport r = reports::prepareReport(rep);
    ASSERT_EQ(r.pages.size(), 1u);
    const auto &texts = r.pages[0].texts;
    ASSERT_EQ(texts.size(), 4u);
    // The horizontal padding is converted from report units to millimetres. An auto-sized text is
    // its measured width plus this gap on both sides.
    const double gapX = reports::mmFromUnits(reports::kGapXUnits);
    const QFont font = rep.FindStyle("1")->Font;

    // Width 0, height 0: one line as wide as its text.
    EXPECT_EQ(texts[0].lines.size(), 1);
    EXPECT_NEAR(texts[0].rect.width(), reports::textWidth(longText, font) + 2 * gapX, 1e-6);
    EXPECT_GT(texts[0].rect.width(), 40);
    // Height 10: wraps within 40 mm; not stretched, it keeps its 10 mm.
    EXPECT_GT(texts[1].lines.size(), 2);
    EXPECT_NEAR(texts[1].rect.width(), 40, kEps);
    EXPECT_NEAR(texts[1].rect.height(), 10, kEps);
    // Stretched to its text it grows, and never shrinks below its height.
    EXPECT_EQ(texts[2].lines, texts[1].lines);
    EXPECT_GT(texts[2].rect.height(), 10 + kEps);
    EXPECT_NEAR(texts[3].rect.height(), 10, kEps);
    // Positions are millimetres inside the margins (left 10, top 17).
    EXPECT_NEAR(texts[1].rect.left(), 10, kEps);
    // 17 is the top margin plus the object's top of 20.
    EXPECT_NEAR(texts[1].rect.top(), 17 + 20, kEps);
}

// Bracketed names and arithmetic are printed literally, with no substitution. The style name none
// is never added to this report.
TEST(ReportLayout, BracketsPrintAsTheyAre)
{
    TCodeRep rep;
    ReportBand *band = rep.NewA4PortraitPage()->NewTitleBand(10);
    NewMemoView(band, "none", QStringLiteral("[PAGE#] [CGMNAME] 1+1"), 0, 0, 0, 0, ReportHAlign::Left,
                ReportVAlign::Top, ReportStretchMode::DontStretch);
    const PreparedReport r = reports::prepareReport(rep);
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.pages[0].plainText(), QStringLiteral("[PAGE#] [CGMNAME] 1+1"));
}

// The acceptance receipt: one stretching title band of 1 mm holding every cell down to 257 mm.
TEST(ReportLayout, ReceiptFitsOnePageWithItsCellsWhereTheCallerPutThem)
{
    TCodeRep rep;
    rep.AddStyle(QStringLiteral("1"), 12, 0, false);
    rep.AddStyle(QStringLiteral("2"), 12, 0, true);
    rep.AddStyle(QStringLiteral("3"), 18, 0, false);
    TCodeReportPage *page = rep.NewA4PortraitPage();
    ReportBand *b = page->NewTitleBand(1);
    const auto C = ReportHAlign::Center;
    const auto L = ReportHAlign::Left;
    const auto VC = ReportVAlign::Center;
    const auto VT = ReportVAlign::Top;
    const auto N = ReportStretchMode::DontStretch;
    // The heading spans the page's width value rather than a fixed number.
    NewMemoView(b, "3", QStringLiteral("霽嶺市政府消防局辦理防火管理制度申報受理單"), 0, 5, rep.PageWidth, 10, C, VT,
                N);
    NewMemoView(b, "1", QStringLiteral("編號：001234"), 0, 12, 190, 5, ReportHAlign::Right, VT, N);
    NewMemoView(b, "2", QStringLiteral("受    理\n場所名稱"), 0, 18, 20, 10, C, VC, N);
    NewMemoView(b, "2", QStringLiteral("霽嶺大樓"), 20, 18, 80, 10, L, VC, N);
    NewMemoView(b, "2", QStringLiteral("管理權人"), 0, 28, 20, 10, C, VC, N);
    NewMemoView(b, "2", QStringLiteral("已受理「自衛消防編組演練」資料，請落實執行每半年一次之自衛消防編組演練。"), 0,
                38, 190, 240 - 38, L, VT, N);
    const char *bottom[] = {"受理日期", "2026/12/12", "受理單位", "預防科", "受理人員", "王小明"};
    // Each left is the previous left plus the previous width: 0, 23, 58, 81, 116, 139. The last
    // cell ends at 139 + 51 = 190.
    const double lefts[] = {0, 23, 58, 81, 116, 139};
    const double widths[] = {23, 35, 23, 35, 23, 51};
    for (int i = 0; i < 6; ++i)
        NewMemoView(b, "2", QString::fromUtf8(bottom[i]), lefts[i], 240, widths[i], 17, C, VC, N);

    const PreparedReport r = reports::prepareReport(rep);
    ASSERT_EQ(r.pages.size(), 1u);
    const auto &p = r.pages[0];
    const PreparedText *date = findText(p, QStringLiteral("受理日期"));
    ASSERT_NE(date, nullptr);
    // The page top is 17 plus 240, giving 257. The bottom is 17 plus 240 plus 17, giving 274.
    EXPECT_NEAR(date->rect.top(), 17 + 240, kEps);
    EXPECT_NEAR(date->rect.bottom(), 17 + 257, kEps);
    EXPECT_TRUE(date->frame);
    const PreparedText *heading = findText(p, QStringLiteral("霽嶺市政府"));
    ASSERT_NE(heading, nullptr);
    EXPECT_FALSE(heading->frame);
    EXPECT_EQ(heading->font.pointSize(), 18);
    const PreparedText *twoLines = findText(p, QStringLiteral("場所名稱"));
    ASSERT_NE(twoLines, nullptr);
    // An explicit newline splits the cell into two lines, and the run of spaces inside the first
    // line is kept.
    EXPECT_EQ(twoLines->lines, QStringList({QStringLiteral("受    理"), QStringLiteral("場所名稱")}));
}

TEST(ReportLayout, HistoryDataBandPagesOverManyRows)
{
    // Each reason repeats the sentence 12 times, so a long-reason row is meant to wrap over many
    // lines.
    const QString longMemo = QString(QStringLiteral("消防安全設備檢修申報書內容不完整，請補正。")).repeated(12);
    struct Case {
        const char *what;
        int rows;
        std::function<QString(int)> memo;
        std::size_t minPages, maxPages;
    } cases[] = {
        {"no rows: the column titles alone", 0, [](int) { return QString(); }, 1, 1},
        {"one short row", 1, [](int) { return QStringLiteral("資料不全"); }, 1, 1},
        {"many short rows", 120, [](int i) { return QStringLiteral("第%1筆資料不全").arg(i); }, 2, 4},
        {"long reasons", 30, [&](int i) { return QStringLiteral("第%1筆").arg(i) + longMemo; }, 3, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        History history(c.rows, c.memo);
        // The cursor is moved before printing so the test can check afterwards that printing
        // restored it. With 0 rows this asks for index 0.
        history.set.moveTo(c.rows / 2);
        TCodeRep rep;
        buildHistoryReport(rep, history.set);
        const PreparedReport r = reports::prepareReport(rep);
        EXPECT_GE(r.pages.size(), c.minPages);
        EXPECT_LE(r.pages.size(), c.maxPages);
        // 297 - 10 is the A4 height minus the 10 mm bottom margin.
        expectInsidePrintableArea(r, 17, 297 - 10);

        // The column titles print once, on the first page.
        const QString all = allText(r);
        // No reason text contains this label, so a count of one means the titles printed exactly
        // once.
        EXPECT_EQ(all.count(QStringLiteral("退件理由")), 1);
        EXPECT_TRUE(r.pages[0].plainText().startsWith(QStringLiteral("退件日期")));

        // Every reason prints whole, once, in row order.
        const QString squeezed = squeeze(all);
        // Each search starts after the previous match. A reason found out of order, or missing,
        // makes indexOf return -1 and fails the ASSERT. Both sides are squeezed, so line wrapping
        // cannot break a match.
        qsizetype from = 0;
        for (int i = 0; i < c.rows; ++i) {
            const QString memo = squeeze(c.memo(i));
            const qsizetype at = squeezed.indexOf(memo, from);
            ASSERT_GE(at, 0) << "row " << i;
            from = at + memo.size();
        }

        // Cells of one row share the row's height (stretched to the band's highest object).
        for (const auto &page : r.pages) {
            for (const PreparedText &t : page.texts) {
                // Row cells are found by the BACKUSER text. Any text with the same top is taken to
                // belong to the same row.
                if (!t.lines.join(QString()).startsWith(QStringLiteral("承辦")))
                    continue;
                for (const PreparedText &u : page.texts) {
                    if (std::abs(u.rect.top() - t.rect.top()) < kEps) {
                        EXPECT_NEAR(u.rect.height(), t.rect.height(), kEps);
                    }
                }
            }
        }
        // Printing leaves the window on the row the user had chosen.
        if (c.rows > 0) {
            // Checked only when rows exist, since an empty set has no row to return to.
            EXPECT_EQ(history.set.currentIndex(), c.rows / 2);
        }
    }
}

TEST(ReportLayout, PageNumberFooterShowsPageAndCount)
{
    // 150 short rows are enough to force at least three pages.
    History history(150, [](int i) { return QStringLiteral("第%1筆").arg(i); });
    TCodeRep rep;
    buildHistoryReport(rep, history.set);
    TCodeReportPage *page = rep.Pages().front().get();
    page->NewPageNumFooter();
    const PreparedReport r = reports::prepareReport(rep);
    ASSERT_GE(r.pages.size(), 3u);
    const QString count = QString::number(r.pages.size());
    for (std::size_t i = 0; i < r.pages.size(); ++i) {
        // The expected footer uses the 1-based page number and the final page count, so every page
        // shows the total.
        const QString expected = QStringLiteral("------ %1 / %2 ------").arg(i + 1).arg(count);
        const PreparedText *footer = findText(r.pages[i], QStringLiteral("------"));
        ASSERT_NE(footer, nullptr) << i;
        EXPECT_EQ(footer->lines, QStringList(expected));
        // Centred across the page, as wide as its text.
        EXPECT_NEAR(footer->rect.center().x(), 10 + 190 / 2.0, 1e-6);
        EXPECT_LT(footer->rect.width(), 80);
        // The footer sits at the foot of the printable area and nothing overlaps it.
        EXPECT_NEAR(footer->rect.top(), 297 - 10 - 1, kEps);
        for (const PreparedText &t : r.pages[i].texts) {
            if (&t != footer) {
                EXPECT_LE(t.rect.bottom(), footer->rect.top() + kEps);
            }
        }
    }
}

TEST(ReportLayout, ATextTallerThanAPageContinuesOnTheNextPages)
{
    QStringList paragraphs;
    // 150 numbered lines joined by newlines, one paragraph per line, far taller than one page.
    for (int i = 1; i <= 150; ++i)
        paragraphs << QStringLiteral("第%1段").arg(i);
    TCodeRep rep;
    rep.AddStyle(QStringLiteral("2"), 12, 0, true);
    ReportBand *band = rep.NewA4PortraitPage()->NewTitleBand(1);
    NewMemoView(band, "2", QStringLiteral("標題"), 0, 0, 190, 8, ReportHAlign::Center, ReportVAlign::Center,
                ReportStretchMode::DontStretch);
    NewMemoView(band, "2", paragraphs.join(QLatin1Char('\n')), 0, 10, 190, 10, ReportHAlign::Left, ReportVAlign::Top,
                ReportStretchMode::ActualHeight);
    const PreparedReport r = reports::prepareReport(rep);
    ASSERT_GE(r.pages.size(), 3u);
    // 287 is the A4 height of 297 minus the 10 mm bottom margin.
    expectInsidePrintableArea(r, 17, 287);
    // Every line once, in order; the pieces keep the object's name.
    QStringList printed;
    QString name;
    for (const auto &p : r.pages)
        for (const PreparedText &t : p.texts) {
            // Skips the separate title object, whose first line is the title text.
            if (t.lines.value(0) == QStringLiteral("標題"))
                continue;
            // Every piece must carry the name of the first piece, so a split object keeps one
            // identity across pages.
            if (name.isEmpty())
                name = t.name;
            EXPECT_EQ(t.name, name);
            printed << t.lines;
        }
    EXPECT_EQ(printed, paragraphs);
}

TEST(ReportGridDataSet, WalksTheRowsTheViewShowsInItsOrder)
{
    DataSet set;
    set.addField(QStringLiteral("NO"), FieldType::Integer);
    set.addField(QStringLiteral("NAME"), FieldType::String, 20);
    set.createDataSet();
    for (int i = 1; i <= 10; ++i) {
        set.append();
        set.fieldByName(QStringLiteral("NO")).setValue(i);
        set.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("場所%1").arg(i));
        set.post();
    }
    platform::dataqt::DataSetTableModel model(set);
    QSortFilterProxyModel view;
    view.setSourceModel(&model);
    view.setFilterKeyColumn(model.columnOf(QStringLiteral("NAME")));
    // Keeps only names ending in 2, 5 or 9. Among rows 1 to 10, that leaves rows 2, 5 and 9. The
    // descending sort on NO then gives the order 9, 5, 2.
    view.setFilterRegularExpression(QStringLiteral("場所(2|5|9)$"));
    view.sort(model.columnOf(QStringLiteral("NO")), Qt::DescendingOrder);

    TCodeRep rep;
    TGridDataSet *ds =
        rep.NewGridDataSet({&view, {{"NAME", QStringLiteral("名稱"), 80, model.columnOf(QStringLiteral("NAME"))}}});

    // The walk itself: a running row number, three rows, then the end.
    ds->First();
    EXPECT_EQ(ds->Rows(), 3);
    QStringList walked;
    QList<int> numbers;
    for (; !ds->Eof(); ds->Next()) {
        walked << ds->FieldText(QStringLiteral("NAME"));
        // RecordCount is collected during the walk and comes out as 1, 2, 3, a running position
        // rather than the total of 3.
        numbers << ds->RecordCount();
    }
    EXPECT_EQ(walked, QStringList({"場所9", "場所5", "場所2"}));
    EXPECT_EQ(numbers, QList<int>({1, 2, 3}));
    // Prior from past the end lands on the last row. Reading it with the lowercase name shows that
    // field lookup ignores case.
    ds->Prior();
    EXPECT_EQ(ds->FieldText(QStringLiteral("name")), QStringLiteral("場所2"));

    // Printed through a data band.
    ReportBand *band = rep.NewA4PortraitPage()->NewMasterDataBand(ds);
    NewDBMemoView(band, "none", QStringLiteral("NAME"), 0, 0, 50, 5, ReportHAlign::Left, ReportVAlign::Top,
                  ReportStretchMode::DontStretch);
    NewDBMemoView(band, "none", QStringLiteral("MISSING"), 60, 0, 50, 5, ReportHAlign::Left, ReportVAlign::Top,
                  ReportStretchMode::DontStretch);
    const PreparedReport r = reports::prepareReport(rep);
    ASSERT_EQ(r.pages.size(), 1u);
    // The MISSING field prints nothing, so with empty parts skipped only the three names remain.
    EXPECT_EQ(r.pages[0].plainText().split('\n', Qt::SkipEmptyParts), QStringList({"場所9", "場所5", "場所2"}));

    // A model gone before printing prints no rows instead of crashing.
    TGridDataSet orphan({nullptr, {}});
    orphan.First();
    EXPECT_TRUE(orphan.Eof());
}

TEST(ReportLayout, DetailRowsFollowTheirMasterRow)
{
    // Masters and details are two separate two-row sets with no link between them.
    History masters(2, [](int i) { return QStringLiteral("主%1").arg(i); });
    History details(2, [](int i) { return QStringLiteral("細%1").arg(i); });
    TCodeRep rep;
    TCodeReportPage *page = rep.NewA4PortraitPage();
    ReportBand *m = page->NewMasterDataBand(rep.NewDataSet(masters.set));
    NewDBMemoView(m, "none", QStringLiteral("BACKMEMO"), 0, 0, 50, 5, ReportHAlign::Left, ReportVAlign::Top,
                  ReportStretchMode::DontStretch);
    ReportBand *d = page->NewDetailDataBand(rep.NewDataSet(details.set));
    NewDBMemoView(d, "none", QStringLiteral("BACKMEMO"), 10, 0, 50, 5, ReportHAlign::Left, ReportVAlign::Top,
                  ReportStretchMode::DontStretch);
    ReportBand *summary = page->NewReportSummaryBand(5);
    NewMemoView(summary, "none", QStringLiteral("合計"), 0, 0, 0, 0, ReportHAlign::Left, ReportVAlign::Top,
                ReportStretchMode::DontStretch);
    const PreparedReport r = reports::prepareReport(rep);
    ASSERT_EQ(r.pages.size(), 1u);
    // Each master row is followed by the whole detail set, so both masters print 細0 and 細1. The
    // summary prints once, after all rows.
    EXPECT_EQ(r.pages[0].plainText().split('\n'), QStringList({"主0", "細0", "細1", "主1", "細0", "細1", "合計"}));
}

TEST(ReportLayout, ImpossiblePagesFailClearlyInsteadOfLooping)
{
    TCodeRep rep;
    TCodeReportPage *page = rep.NewA4PortraitPage();
    // A 300 mm header is taller than the 297 mm A4 page, so no data can ever fit below it.
    page->NewPageHeaderBand(300);
    NewMemoView(page->NewDataBand(10), "none", QStringLiteral("內容"), 0, 0, 0, 0, ReportHAlign::Left,
                ReportVAlign::Top, ReportStretchMode::DontStretch);
    // Preparing must throw ReportError instead of adding pages without end.
    EXPECT_THROW(reports::prepareReport(rep), reports::ReportError);

    // A page without bands prints one empty page; a report without pages prints nothing.
    TCodeRep empty;
    EXPECT_TRUE(reports::prepareReport(empty).pages.empty());
    empty.NewA4PortraitPage();
    const PreparedReport one = reports::prepareReport(empty);
    ASSERT_EQ(one.pages.size(), 1u);
    EXPECT_TRUE(one.pages[0].texts.empty());
}

TEST(ReportLayout, PageHeadersOpenEveryPageBelowTheTitle)
{
    History history(150, [](int i) { return QStringLiteral("第%1筆").arg(i); });
    TCodeRep rep;
    buildHistoryReport(rep, history.set);
    TCodeReportPage *page = rep.Pages().front().get();
    // An 8 mm page header is added after the title band already exists.
    NewMemoView(page->NewPageHeaderBand(8), "none", QStringLiteral("頁首"), 0, 0, 0, 0, ReportHAlign::Left,
                ReportVAlign::Top, ReportStretchMode::DontStretch);
    const PreparedReport r = reports::prepareReport(rep);
    ASSERT_GE(r.pages.size(), 3u);
    for (std::size_t i = 0; i < r.pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QStringList lines = r.pages[i].plainText().split('\n');
        EXPECT_EQ(lines.count(QStringLiteral("頁首")), 1);
        // Page one opens with the title's first column label, since the title prints above the
        // header. Every later page opens with the header.
        EXPECT_EQ(lines.first(), i == 0 ? QStringLiteral("退件日期") : QStringLiteral("頁首"));
        const PreparedText *header = findText(r.pages[i], QStringLiteral("頁首"));
        ASSERT_NE(header, nullptr);
        // Rows start below the header and never run into one another.
        std::vector<QRectF> rows;
        // Keeps texts at the 10 mm left margin, which on these pages means the BACKDATE cells and
        // the title's first label. The header is excluded by its address.
        for (const PreparedText &t : r.pages[i].texts)
            if (t.rect.left() < 10 + kEps && &t != header)
                rows.push_back(t.rect);
        std::sort(rows.begin(), rows.end(), [](const QRectF &a, const QRectF &b) { return a.top() < b.top(); });
        // After sorting by top, each text must end no lower than the next one starts.
        for (std::size_t k = 1; k < rows.size(); ++k)
            EXPECT_LE(rows[k - 1].bottom(), rows[k].top() + kEps);
        if (i > 0) {
            EXPECT_NEAR(header->rect.top(), 17, kEps);
            ASSERT_FALSE(rows.empty());
            // On later pages the header sits at the 17 mm top margin, and the first row starts 8
            // mm below it, at 25 mm.
            EXPECT_NEAR(rows.front().top(), 17 + 8, kEps);
        }
    }
}
