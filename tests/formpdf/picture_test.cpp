// A form page as the declaration document draws it beside the client's viewer showing the same
// stored data: at the same scale (96 dots to the inch, one pixel of the page one pixel of the
// picture) the cells' borders lie within a pixel or two of each other. With FIRE_PICTURE_DIR set
// the two pictures are saved there for a person to look at (formNN-viewer.png,
// formNN-document.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include "declarations/ebook/ebookrecorder.h"
#include "declarations/ebookui/ebookviecontroler.h"
#include "declarations/forms/ccmregistry.h"
#include "tests/pdf/pdftext.h"
#include "platform/text/qt/commatext.h"
#include "server/formpages/formpages.h"
#include "server/pdf/pdfdocument.h"

namespace {

using ebook::TEBookOp;

constexpr int kDark = 128;   // a grey below this is ink
constexpr int kLongRun = 20; // dark runs at least this long are borders, never a glyph's stroke
constexpr int kSlack = 2;    // pixels a border may lie off

// Every input of a form filled as a user fills it: short texts, judgements, replacement dates,
// ticks and two memo lines.
QString filledData(int code)
{
    TEBookRecordControler empty;
    empty.LoadEBook(GetCCMBookClass(code).Create(nullptr, nullptr, nullptr));
    QString data;
    for (const TEBookTraceLine &line : empty.Lines()) {
        if (line.PageBreak || line.Seq == 0)
            continue;
        QString value = QStringLiteral("值%1").arg(line.Seq);
        if (line.Op == TEBookOp::ComboBox)
            value = line.Seq % 2 ? QStringLiteral("○") : QStringLiteral("Ｘ");
        else if (line.Op == TEBookOp::CheckBox)
            value = QStringLiteral("Y");
        else if (line.Op == TEBookOp::ButtonEdit)
            value = QStringLiteral("2026/03/15更換新品");
        else if (line.Op == TEBookOp::Memo)
            value = platform::text::JoinCommaText({QStringLiteral("第一行, 有逗號"), QStringLiteral("第二行")});
        data += QStringLiteral("%1=%2\r\n").arg(line.Seq).arg(value);
    }
    return data;
}

// A picture's borders: its dark pixels in horizontal or vertical runs of kLongRun or more.
struct Borders {
    int width = 0, height = 0;
    std::vector<bool> on;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // their bounding box
    int count = 0;

    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && on[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

template <class Dark>
Borders borders(int width, int height, Dark dark)
{
    Borders b;
    b.width = width;
    b.height = height;
    b.on.assign(std::size_t(width) * std::size_t(height), false);
    const auto mark = [&](int x, int y) {
        if (!b.on[std::size_t(y) * std::size_t(width) + std::size_t(x)]) {
            b.on[std::size_t(y) * std::size_t(width) + std::size_t(x)] = true;
            ++b.count;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width;) {
            int end = x;
            while (end < width && dark(end, y))
                ++end;
            if (end - x >= kLongRun)
                for (int i = x; i < end; ++i)
                    mark(i, y);
            x = end > x ? end : x + 1;
        }
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height;) {
            int end = y;
            while (end < height && dark(x, end))
                ++end;
            if (end - y >= kLongRun)
                for (int i = y; i < end; ++i)
                    mark(x, i);
            y = end > y ? end : y + 1;
        }
    }
    return b;
}

// The share of a's border pixels (corners aligned) that have one of b's within kSlack pixels.
double matched(const Borders &a, const Borders &b)
{
    int found = 0;
    for (int y = a.top; y <= a.bottom; ++y) {
        for (int x = a.left; x <= a.right; ++x) {
            if (!a.at(x, y))
                continue;
            const int bx = x - a.left + b.left, by = y - a.top + b.top;
            bool near = false;
            for (int dy = -kSlack; dy <= kSlack && !near; ++dy)
                for (int dx = -kSlack; dx <= kSlack && !near; ++dx)
                    near = b.at(bx + dx, by + dy);
            found += near;
        }
    }
    return a.count ? double(found) / a.count : 0;
}

// The client's viewer: the page over the data in a window, its sheet's surface as a picture.
QImage viewerPicture(int code, const QString &data)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    TEBookVieControler controler(data);
    layout->addWidget(controler.EBookFrame());
    controler.LoadEBook(GetCCMBookClass(code).Create(nullptr, nullptr, nullptr));
    window.resize(720, 700);
    window.show();
    QApplication::processEvents();
    return controler.EBookFrame()->Sheet(0)->Surface()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
}

// The declaration document's drawing of the page, page 1 at 96 dots to the inch.
pdftext::Gray documentPicture(int code, const QString &data)
{
    fireserver::pdf::PageSetup setup;
    setup.margin = 36;
    fireserver::pdf::Document doc(setup);
    fireserver::pdf::FormPage page = fireserver::pdf::drawFormPage(code, data.toStdString());
    EXPECT_TRUE(page.known);
    EXPECT_EQ(page.sheets.size(), 1u);
    fireserver::pdf::Drawing d = std::move(page.sheets.front());
    d.heading = "檢查表";
    doc.drawing(std::move(d));
    const pdftext::File pdf(doc.finish());
    EXPECT_EQ(pdf.pages(), 1) << "form " << code << " fits one sheet";
    return pdf.picture(1, 96);
}

class PictureTest : public testing::TestWithParam<int>
{};

TEST_P(PictureTest, TheDocumentsCellsLieWhereTheViewersDo)
{
    const int code = GetParam();
    const QString data = filledData(code);
    const QImage viewer = viewerPicture(code, data);
    const pdftext::Gray document = documentPicture(code, data);
    ASSERT_FALSE(viewer.isNull());
    ASSERT_GT(document.width, 0);
    if (const QString dir = qEnvironmentVariable("FIRE_PICTURE_DIR"); !dir.isEmpty()) {
        const QString base = dir + QStringLiteral("/form%1-").arg(code, 2, 10, QLatin1Char('0'));
        viewer.save(base + QStringLiteral("viewer.png"));
        QImage(document.pixels.data(), document.width, document.height, document.width, QImage::Format_Grayscale8)
            .save(base + QStringLiteral("document.png"));
    }

    const Borders onScreen =
        borders(viewer.width(), viewer.height(), [&](int x, int y) { return viewer.constScanLine(y)[x] < kDark; });
    const Borders onPaper =
        borders(document.width, document.height, [&](int x, int y) { return document.at(x, y) < kDark; });
    ASSERT_GT(onScreen.count, 1000) << "form " << code;
    EXPECT_NEAR(onPaper.right - onPaper.left, onScreen.right - onScreen.left, kSlack) << "widths, form " << code;
    EXPECT_NEAR(onPaper.bottom - onPaper.top, onScreen.bottom - onScreen.top, kSlack) << "heights, form " << code;
    EXPECT_NEAR(onPaper.count, onScreen.count, onScreen.count * 0.03) << "form " << code;
    const double onPaperShare = matched(onScreen, onPaper), onScreenShare = matched(onPaper, onScreen);
    EXPECT_GE(onPaperShare, 0.99) << "the viewer's borders on paper, form " << code;
    EXPECT_GE(onScreenShare, 0.99) << "the paper's borders in the viewer, form " << code;
    RecordProperty("border_pixels_viewer", onScreen.count);
    RecordProperty("border_pixels_document", onPaper.count);
    RecordProperty("matched_viewer_on_paper", std::to_string(onPaperShare));
    RecordProperty("matched_paper_in_viewer", std::to_string(onScreenShare));
}

INSTANTIATE_TEST_SUITE_P(Forms, PictureTest, testing::Values(26, 61),
                         [](const testing::TestParamInfo<int> &info) { return "Form" + std::to_string(info.param); });

} // namespace
