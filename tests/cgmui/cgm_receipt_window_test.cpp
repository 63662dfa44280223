// The acceptance receipt from the window: the memo views the preview receives are the cells of
// the department's record and the case; a case without a record gets the message; and the
// report as a PDF read back as text and as a picture of the page.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include "tests/filings/cgmreceiptsample.h"
#include "cgmwindowfixture.h"
#include "filings/cgm/cgmsnapshot.h"
#include "filings/family/ui/receiptreport.h"
#include "library/remotedata/basegencds.h"
#include "library/reports/core/bands.h"
#include "library/reports/core/coderep.h"

using namespace cgmui;

namespace {

// Maps a cell's horizontal alignment to the report's value as an int. Left falls through to the
// Left default.
int reportAlign(filings::CellHAlign a)
{
    switch (a) {
    case filings::CellHAlign::Center:
        return int(ReportHAlign::Center);
    case filings::CellHAlign::Right:
        return int(ReportHAlign::Right);
    case filings::CellHAlign::Left:
        break;
    }
    return int(ReportHAlign::Left);
}

// Same mapping for vertical alignment, with Top as the default.
int reportAlign(filings::CellVAlign a)
{
    switch (a) {
    case filings::CellVAlign::Center:
        return int(ReportVAlign::Center);
    case filings::CellVAlign::Bottom:
        return int(ReportVAlign::Bottom);
    case filings::CellVAlign::Top:
        break;
    }
    return int(ReportVAlign::Top);
}

// Runs a tool and returns its standard output as UTF-8. If the tool does not finish within 60
// seconds or exits nonzero, the test records a failure with the tool's error output and gets an
// empty string, and the test keeps going.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A receipt with every block: manager with institution, plan, training, four notes.
filings::cgm::ReceiptSnapshot fullReceipt()
{
    return cgmReceiptSample(1 | 2 | 4 | 16, true, true);
}

} // namespace

// The receipt preview must show exactly the cells computed from the department's record and the
// case, in the same order and place, with the same style and alignment.
TEST_F(CgmWindowTest, TheReceiptShowsTheCellsOfTheRecordAndTheCase)
{
    TCGMQuery &w = window();
    ASSERT_TRUE(w.cdCGMList->Locate(QStringLiteral("CGMID"), demoId(4)));
    probe::trigger(&w, u("受理單"));
    ASSERT_EQ(reports.size(), 1);

    // What the department's record and the case hold, read by the test on the same server.
    std::unique_ptr<TCGRCDS> record(TBaseCGMRMCDS::CreateByConnection<TCGRCDS>(w.oCon));
    record->ParamCGMID->value = demoId(4);
    record->Open();
    std::unique_ptr<TCGMCDS> one(TBaseCGMRMCDS::CreateByConnection<TCGMCDS>(w.oCon));
    auto *man = TBaseGenCDS::CreateByDataSetField<TCGMManCDS>(one.get(), one->qCGMMan);
    auto *fire2 = TBaseGenCDS::CreateByDataSetField<TCGMFire2CDS>(one.get(), one->qCGMFire2);
    one->ParamCGMID->value = demoId(4);
    one->Open();
    const filings::ReceiptCells cells =
        filings::cgm::receiptCells(filings::cgm::receiptSnapshot(*record, *one, *man, *fire2));
    EXPECT_EQ(cells.at(1).text, u("編號：000105"));
    EXPECT_EQ(cells.at(3).text, u("松濤飯店"));

    const QList<ShownText> &shown = reports.first();
    // Checks the count first, so indexing `shown` by cell position stays in range.
    ASSERT_EQ(std::size_t(shown.size()), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const filings::ReceiptCell &c = cells[i];
        const ShownText &s = shown[int(i)];
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_NEAR(s.top, c.top, 1e-6);
        EXPECT_NEAR(s.left, c.left, 1e-6);
        EXPECT_NEAR(s.width, c.width, 1e-6);
        EXPECT_NEAR(s.height, c.height, 1e-6);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.style, c.style);
        EXPECT_EQ(s.hAlign, reportAlign(c.hAlign));
        EXPECT_EQ(s.vAlign, reportAlign(c.vAlign));
    }
}

TEST_F(CgmWindowTest, AnAcceptedCaseWithoutARecordGetsTheMessageAndNoReport)
{
    // An accepted case with a receipt date but no department record.
    addCase(81, 2, "已受理");
    sql("UPDATE CGM SET CGRDATE = '" + clock.moment().toString(u("yyyy-MM-dd HH:mm:ss.zzz")).toStdString()
        + "' WHERE CGMID = '" + id(81) + "'");
    TCGMQuery &w = window();
    ASSERT_TRUE(w.cdCGMList->Locate(QStringLiteral("CGMID"), demoId(81)));
    probe::DialogScript script;
    script.acknowledge();
    probe::trigger(&w, u("受理單"));
    EXPECT_EQ(script.messages(), QStringList{u("受理單號不存在，可能系統未正常受理，請聯絡工程師")});
    EXPECT_TRUE(reports.isEmpty());
}

// Exports the full receipt to PDF. Its text must follow the expected order, and every framed cell
// must show ink on its borders and inside, with nothing below the last row.
TEST(CgmReceiptPrint, ThePdfReadsInOrderAndThePictureKeepsInsideItsFrames)
{
    const filings::ReceiptCells cells = filings::cgm::receiptCells(fullReceipt());
    std::unique_ptr<TCodeRep> report(filings::ui::NewReceiptReport(nullptr, cells));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    ASSERT_TRUE(ExportReportToPdf(*report, pdf));

    // The text in reading order.
    const QString text = run(QStringLiteral(PDFTOTEXT), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QString flat = text;
    // Removing all whitespace makes line breaks and -layout spacing irrelevant to the order check.
    flat.remove(QRegularExpression(QStringLiteral("\\s")));
    const QStringList order{u("霽嶺市政府消防局辦理防火管理制度申報受理單"),
                            u("編號：001234"),
                            u("松濤飯店"),
                            u("霽嶺市北湖區北湖路8號"),
                            u("王小明"),
                            u("防火管理人"),
                            u("陳雅婷"),
                            u("霽消防字第1130001號"),
                            u("霽嶺市消防安全協會"),
                            u("防護計畫書"),
                            u("核備日期"),
                            u("組訓"),
                            u("上半年"),
                            u("已受理「防火管理人"),
                            u("已受理「消防防護計畫"),
                            u("已受理「施工中消防防護計畫」"),
                            u("已受理「自衛消防編組演練」"),
                            u("受理日期"),
                            u("加禾分隊"),
                            u("林小芬")};
    // Each part is searched from the end of the previous match, which enforces the order. A
    // missing part fails and leaves `at` where it was, so the parts after it are still checked.
    qsizetype at = 0;
    for (const QString &part : order) {
        const qsizetype found = flat.indexOf(part, at);
        EXPECT_GE(found, at) << part.toStdString() << "\n" << text.toStdString();
        if (found >= 0)
            at = found + part.size();
    }

    // The page as a picture, kept in the build folder for a person to look at.
    const double dpm = 100 / 25.4; // 100 dpi
    const QString png = QDir::current().filePath(QStringLiteral("cgm-receipt"));
    run(QStringLiteral(PDFTOPPM),
        {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png});
    QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // Counts dark pixels (gray below 128) in a rectangle given in millimetres from the printable
    // area's corner. Pixels outside the image are skipped. For example, y0 = 0 starts at pixel row
    // int(17 × 3.937) = 66.
    const auto ink = [&](double x0, double y0, double x1, double y1) {
        // Millimetres on the paper: the page's margins are 10 mm left and 17 mm top.
        int count = 0;
        for (int y = int((17 + y0) * dpm); y <= int((17 + y1) * dpm); ++y)
            for (int x = int((10 + x0) * dpm); x <= int((10 + x1) * dpm); ++x)
                if (x >= 0 && y >= 0 && x < page.width() && y < page.height() && qGray(page.pixel(x, y)) < 128)
                    ++count;
        return count;
    };
    for (const filings::ReceiptCell &c : cells) {
        if (c.style != filings::receiptstyle::Framed)
            continue;
        SCOPED_TRACE(c.text.toStdString());
        const double mid = c.left + c.width / 2;
        // A strip 2 mm wide and 0.8 mm high, centred on the top border.
        EXPECT_GT(ink(mid - 1, c.top - 0.4, mid + 1, c.top + 0.4), 0) << "top border";
        EXPECT_GT(ink(mid - 1, c.top + c.height - 0.4, mid + 1, c.top + c.height + 0.4), 0) << "bottom border";
        EXPECT_GT(ink(c.left - 0.4, c.top + 1, c.left + 0.4, c.top + c.height - 1), 0) << "left border";
        if (!c.text.isEmpty()) {
            // The inside of the frame, inset 0.6 mm, must hold some ink from the text.
            EXPECT_GT(ink(c.left + 0.6, c.top + 0.6, c.left + c.width - 0.6, c.top + c.height - 0.6), 0) << "text";
        }
    }
    // Nothing below the bottom row (17 mm of margin plus 257 mm).
    EXPECT_EQ(ink(0, 257.6, 190, 275), 0);
}
