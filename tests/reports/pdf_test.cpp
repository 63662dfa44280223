// Reports written as PDF files and read back by poppler's tools, and the print preview.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include "library/reports/core/coderep.h"
#include "library/reports/core/prepared.h"
#include "library/reports/core/reportunits.h"
#include "library/reports/core/textlayout.h"
#include "library/reports/preview.h"
#include "tests/support/probe.h"

namespace {

// Waits up to 60 seconds for the program. A timeout, a crash or a nonzero exit code records a
// non-fatal failure with the tool's error output and returns an empty string, so callers find no
// match instead of ending the test. Otherwise it returns standard output decoded as UTF-8.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString &file)
{
    // PDFINFO holds the tool's path. The page count is parsed from the "Pages:" line, and -1 is
    // returned when that line is absent, for instance after a failed run.
    const QString info = run(QStringLiteral(PDFINFO), {file});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A page number above zero limits the extraction to that single page through -f and -l; zero
// extracts the whole document. The final "-" sends the text to standard output.
QString pdfText(const QString &file, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << file << QStringLiteral("-");
    return run(QStringLiteral(PDFTOTEXT), args);
}

QString squeezedPdfText(QString s)
{
    // Strips all whitespace, because the extracted text breaks lines and spaces characters
    // differently from the memo's own newlines, and only the order of the characters is compared.
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// The text without the page-number footers that come between the pages' parts of one memo.
QString withoutFooters(QString s)
{
    // Must run before whitespace is squeezed out, because the pattern expects the spaces around
    // the numbers, as in "------ 2 / 3 ------".
    s.remove(QRegularExpression(QStringLiteral("------ \\d+ / \\d+ ------")));
    return s;
}

// One paragraph's sentence, repeated with a number prefix to build the long memo.
const QString kSentence = QStringLiteral(
    "本場所依消防法規定辦理消防安全設備檢修申報，經檢查室內消防栓、自動撒水設備、火警自動警報設備及避難逃生設備，"
    "均符合規定，惟部分滅火器已逾有效期限，應於文到三十日內更換並保存紀錄備查。");

// A report whose one long Chinese memo runs over exactly three A4 pages.
struct ThreePageMemo {
    TCodeRep rep;
    // The full memo text, kept so that tests can look for it in the extracted PDF text.
    QString memo;
    ThreePageMemo()
    {
        rep.AddStyle(QStringLiteral("1"), 12, 0, false);
        rep.AddStyle(QStringLiteral("2"), 12, 0, true);
        rep.AddStyle(QStringLiteral("3"), 18, FontStyle::Bold, false);
        TCodeReportPage *page = rep.NewA4PortraitPage();
        ReportBand *band = page->NewTitleBand(1);
        NewMemoView(band, QStringLiteral("3"), QStringLiteral("霽嶺市政府消防局檢修申報退件說明"), 0, 0, rep.PageWidth,
                    10, ReportHAlign::Center, ReportVAlign::Top, ReportStretchMode::DontStretch);
        // Enough paragraphs for two and a half pages of lines.
        const QFont font = rep.FindStyle(QStringLiteral("2"))->Font;
        // The memo spans the page width, and its lines wrap inside that width less one horizontal
        // gap on each side, converted from report units to millimetres.
        const double inner = rep.PageWidth - 2 * reports::mmFromUnits(reports::kGapXUnits);
        const reports::WrappedText one = reports::wrapText(kSentence, font, inner);
        // Lines needed to fill two and a half pages; with a printable height of 270 and a line
        // height of 6 it would be int(2.5 * 270 / 6) = 112.
        const int linesWanted = int(2.5 * rep.PageHeight / one.lineHeight);
        QStringList paragraphs;
        // Each paragraph is counted as the line count of the bare sentence, measured without its
        // number prefix, and paragraphs are added until that count reaches linesWanted.
        for (int i = 1; int(paragraphs.size()) * int(one.lines.size()) < linesWanted; ++i)
            paragraphs << QStringLiteral("%1. ").arg(i) + kSentence;
        memo = paragraphs.join(QLatin1Char('\n'));
        // Style "2" is framed, and ActualHeight lets the memo outgrow its 20 mm and flow across
        // pages.
        NewMemoView(band, QStringLiteral("2"), memo, 0, 12, rep.PageWidth, 20, ReportHAlign::Left, ReportVAlign::Top,
                    ReportStretchMode::ActualHeight);
        // Puts "------ n / total ------" on every page; the tests use it to find each page's
        // number.
        page->NewPageNumFooter();
    }
};

} // namespace

TEST(ReportPdf, LongChineseMemoOverThreePages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("memo.pdf"));
    ThreePageMemo doc;
    ASSERT_TRUE(ExportReportToPdf(doc.rep, file));

    // The title must appear exactly once, on page 1 only, and the memo must read back whole and in
    // order once the footers between its parts are removed.
    EXPECT_EQ(pdfPages(file), 3);
    const QString text = squeezedPdfText(withoutFooters(pdfText(file)));
    EXPECT_TRUE(text.contains(squeezedPdfText(QStringLiteral("霽嶺市政府消防局檢修申報退件說明"))));
    EXPECT_TRUE(text.contains(squeezedPdfText(doc.memo))) << "the memo does not read back whole and in order";
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        // The squeezed form of the footer, so "------1/3------" on the first page.
        EXPECT_TRUE(squeezedPdfText(pdfText(file, page)).contains(QStringLiteral("------%1/3------").arg(page)));
    }
    EXPECT_EQ(squeezedPdfText(pdfText(file, 1)).count(QStringLiteral("霽嶺市政府消防局檢修申報退件說明")), 1);
    EXPECT_FALSE(squeezedPdfText(pdfText(file, 2)).contains(QStringLiteral("霽嶺市政府消防局檢修申報退件說明")));

    // Set in the Kai face that stands for 標楷體, embedded.
    const QString fonts = run(QStringLiteral(PDFFONTS), {file});
    EXPECT_TRUE(fonts.contains(QStringLiteral("UKai"))) << fonts.toStdString();
    // Fails if, in the table the tool prints, a UKai row has "no" three fields after its name,
    // which is the column this test reads as the embedding flag.
    EXPECT_FALSE(fonts.contains(QRegularExpression(QStringLiteral("UKai\\S*\\s+\\S+\\s+\\S+\\s+no"))))
        << fonts.toStdString();

    // The paper is A4 portrait.
    const QString info = run(QStringLiteral(PDFINFO), {file});
    // 595 by 842 points is A4, since 210 mm / 25.4 * 72 ≈ 595.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts")))) << info.toStdString();

    // One page as a picture, for a person to look at (kept in the build folder).
    const QString png = QDir::current().filePath(QStringLiteral("report-memo-page1"));
    // Renders page 1 at 80 dpi; -singlefile writes png + ".png" without a page-number suffix,
    // which is the name checked below.
    run(QStringLiteral(PDFTOPPM),
        {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
         QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"), file, png});
    EXPECT_TRUE(QFile::exists(png + QStringLiteral(".png")));
}

namespace {

// The right-most inked column of each text row of a drawn page, in pixels.
std::vector<int> rightEdges(const QImage &image, const QRect &area)
{
    // Scans rows from top to bottom; a run of consecutive rows holding any pixel darker than
    // mid-grey is one text row, and its edge is the largest x found in the run. Rows inked up to x
    // 50 and 60, then a blank row, then a row inked up to 40 give {60, 40}.
    std::vector<int> edges;
    // The previous row's right-most inked x, or -1 when that row was blank; this is what marks the
    // start of a new run.
    int inRow = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int right = -1;
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                right = x;
        if (right >= 0 && inRow < 0)
            edges.push_back(right);
        else if (right >= 0)
            edges.back() = std::max(edges.back(), right);
        inRow = right;
    }
    return edges;
}

} // namespace

TEST(ReportRender, AlignmentsPlaceTheInk)
{
    const QString text = QString(QStringLiteral("消防安全設備檢修申報")).repeated(7);
    struct Case {
        const char *what;
        ReportHAlign align;
        bool reachesRight; // wrapped lines end at the right edge
    } cases[] = {{"block", ReportHAlign::Block, true},
                 {"right", ReportHAlign::Right, true},
                 {"left", ReportHAlign::Left, false}};
    const double dpi = 200;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TCodeRep rep;
        rep.AddStyle(QStringLiteral("1"), 12, 0, false);
        ReportBand *band = rep.NewA4PortraitPage()->NewTitleBand(1);
        // An odd width, so that whole characters never fill a line exactly.
        NewMemoView(band, "1", text, 0, 0, 63.3, 60, c.align, ReportVAlign::Top, ReportStretchMode::DontStretch);
        const reports::PreparedReport pages = reports::prepareReport(rep);
        ASSERT_EQ(pages.pages.size(), 1u);
        const reports::PreparedText &t = pages.pages[0].texts.at(0);
        // More than three lines, so several lines ended by a wrap get checked.
        ASSERT_GT(t.lines.size(), 3);

        // An A4-sized canvas: 210 / 25.4 * 200 = 1653 by 297 / 25.4 * 200 = 2338 pixels.
        QImage image(int(210 / 25.4 * dpi), int(297 / 25.4 * dpi), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        reports::renderPage(pages.pages[0], painter, dpi);
        painter.end();
        // Converts millimetres to pixels by truncation; 0.6 mm gives int(4.72) = 4 pixels.
        const auto px = [&](double mm) { return int(mm / 25.4 * dpi); };
        const QRect area(px(t.rect.left()), px(t.rect.top()), px(t.rect.width()), px(t.rect.height()));
        const std::vector<int> edges = rightEdges(image, area);
        // One inked run per laid-out line, which holds only while neighbouring lines do not touch
        // vertically.
        ASSERT_EQ(edges.size(), std::size_t(t.lines.size()));
        // The right edge of the text itself: the memo's right side less one horizontal gap.
        const int innerRight = px(t.rect.right() - reports::mmFromUnits(reports::kGapXUnits));
        // The last line is skipped, because it is not ended by a wrap.
        for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
            if (c.reachesRight)
                EXPECT_GE(edges[i], innerRight - px(0.6)) << "line " << i;
            else
                EXPECT_LT(edges[i], innerRight - px(0.6)) << "line " << i;
        }
    }
}

// Three papers in one report; each PDF page must keep its own size: A4 portrait 595 by 842, A4
// landscape 842 by 595, and A3 842 by 1191 points.
TEST(ReportPdf, EachPageKeepsItsPaper)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("papers.pdf"));
    TCodeRep rep;
    for (TCodeReportPage *page : {rep.NewA4PortraitPage(), rep.NewA4LandscapePage(), rep.NewA3Page()})
        NewMemoView(page->NewTitleBand(10), "none", QStringLiteral("頁"), 0, 0, 0, 0, ReportHAlign::Left,
                    ReportVAlign::Top, ReportStretchMode::DontStretch);
    ASSERT_TRUE(ExportReportToPdf(rep, file));
    // With -f and -l the tool prints a separate "Page N size:" line for each page in the range.
    const QString info =
        run(QStringLiteral(PDFINFO),
            {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("3"), file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595 x 842 pts"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+842 x 595 pts"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+3 size:\\s+842 x 1191 pts"))))
        << info.toStdString();
}

TEST(ReportPdf, AnUnwritableFileIsReportedNotIgnored)
{
    TCodeRep rep;
    rep.NewA4PortraitPage()->NewTitleBand(10);
    // A folder that does not exist makes the export return false.
    EXPECT_FALSE(ExportReportToPdf(rep, QStringLiteral("/nonexistent-folder/report.pdf")));
}

// A disk that fills up while the document is written: the writes past a limit on the size of
// this process's files fail as they would on a full disk. The failure is reported, and no
// cut document takes the file's name.
TEST(ReportPdf, ADiskThatFillsUpWhileWritingIsReported)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("full.pdf"));
    ThreePageMemo report;
    struct sigaction ignore = {};
    // Keeps the handler in force before the test, so that it can be put back afterwards.
    struct sigaction previous = {};
    ignore.sa_handler = SIG_IGN; // the signal of a write past the limit; the write fails instead
    ::sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    rlimit small = limit;
    // 8 << 10 = 8192 bytes, far less than the three-page document needs.
    small.rlim_cur = 8 << 10;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The limit and the handler are restored straight after this call, so the second export below
    // runs without them.
    const bool written = ExportReportToPdf(report.rep, file);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(written);
    // No partial file may remain under the target name.
    EXPECT_FALSE(QFile::exists(file));
    // With room again the same report is written whole.
    ASSERT_TRUE(ExportReportToPdf(report.rep, file));
    EXPECT_EQ(pdfPages(file), 3);
}

// Prepares the three-page report once, checks the preview dialog built from it, and then prints
// the same prepared pages to a PDF file that must read back with three pages and the whole memo.
TEST(ReportPreview, ShowsEveryPageAndPrintsTheSamePages)
{
    ThreePageMemo doc;
    const reports::PreparedReport pages = reports::prepareReport(doc.rep);
    ASSERT_EQ(pages.pages.size(), 3u);

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    // The dialog is made without a parent and owned here.
    std::unique_ptr<QPrintPreviewDialog> dialog(NewReportPreview(pages, printer, nullptr));
    dialog->show();
    // Processes pending events so the preview has laid out its pages before they are counted.
    probe::settle();
    auto *view = dialog->findChild<QPrintPreviewWidget *>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->pageCount(), 3);
    EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::FitToWidth);
    EXPECT_TRUE(dialog->windowState() & Qt::WindowMaximized);
    dialog->close();

    // Printing from the preview draws the pages the preview shows.
    PrintPreparedReport(pages, printer);
    EXPECT_EQ(pdfPages(printer.outputFileName()), 3);
    EXPECT_TRUE(squeezedPdfText(withoutFooters(pdfText(printer.outputFileName()))).contains(squeezedPdfText(doc.memo)));
}

// ShowReport blocks in a modal preview. The probe callback runs when that dialog appears: it
// forces the pages to be generated, records the count and whether the window is maximised, and
// rejects the dialog so that ShowReport returns.
TEST(ReportPreview, ShowReportOpensThePreviewAndReturnsWhenItCloses)
{
    ThreePageMemo doc;
    int pagesShown = -1;
    bool maximised = false;
    auto guard = probe::whenModal([&](QDialog *dialog) {
        if (auto *view = dialog->findChild<QPrintPreviewWidget *>()) {
            view->updatePreview();
            pagesShown = view->pageCount();
        }
        maximised = dialog->windowState() & Qt::WindowMaximized;
        dialog->reject();
    });
    ShowReport(doc.rep);
    // Confirms the callback ran, so the two values below were not left at their initial settings.
    EXPECT_TRUE(guard->ran());
    EXPECT_EQ(pagesShown, 3);
    EXPECT_TRUE(maximised);
}
