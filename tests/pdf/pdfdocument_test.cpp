#include "server/pdf/pdfdocument.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "pdftext.h"

using fireserver::pdf::Align;
using fireserver::pdf::Box;
using fireserver::pdf::Cell;
using fireserver::pdf::Document;
using fireserver::pdf::Drawing;
using fireserver::pdf::PageSetup;
using pdftext::count;
using pdftext::squeezed;

namespace {

std::string footer(int page, int pages)
{
    return "第" + std::to_string(page) + "頁，共" + std::to_string(pages) + "頁";
}

std::string withoutFooters(std::string s)
{
    return std::regex_replace(s, std::regex("第[0-9]+頁，共[0-9]+頁"), "");
}

const std::string kSentence = "本場所依消防法規定辦理消防安全設備檢修申報，經檢查室內消防栓、自動撒水設備、"
                              "火警自動警報設備及避難逃生設備，均符合規定。";

} // namespace

TEST(PdfDocument, WritesChineseTextThatReadsBack)
{
    PageSetup setup;
    setup.title = "檢修申報申請書";
    Document doc(setup);
    doc.title("檢修申報申請書");
    doc.heading("管理權人");
    doc.field("姓名", "王小明");
    doc.field("通 訊 處", "霽嶺市雲岫區松濤路12號5樓之1");
    doc.row({Cell{"滅火器檢查表(第1版)", 0.5}, Cell{"1F-辦公室", 0}}, true);
    const auto bytes = doc.finish();
    ASSERT_GT(bytes.size(), 5u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "%PDF-");

    pdftext::File pdf(bytes);
    EXPECT_EQ(pdf.pages(), 1);
    const std::string text = squeezed(pdf.text());
    for (const char *s : {"檢修申報申請書", "管理權人", "姓名", "王小明", "通訊處", "霽嶺市雲岫區松濤路12號5樓之1",
                          "滅火器檢查表(第1版)", "1F-辦公室"})
        EXPECT_NE(text.find(s), std::string::npos) << s << " in " << text;
    EXPECT_NE(text.find(footer(1, 1)), std::string::npos) << text;
}

TEST(PdfDocument, LinesFlowOverPagesEachWholeOnOnePageAndPagesAreNumbered)
{
    Document doc;
    doc.title("長清單");
    std::vector<std::string> lines;
    for (int i = 1; i <= 150; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", i);
        lines.push_back(std::string("項目") + number + "：" + kSentence.substr(0, 3 * (10 + i % 20)));
        doc.row({Cell{lines.back(), 0}});
    }
    pdftext::File pdf(doc.finish());
    const int pages = pdf.pages();
    ASSERT_GE(pages, 3);

    std::string all;
    for (int p = 1; p <= pages; ++p) {
        const std::string page = squeezed(pdf.text(p));
        EXPECT_EQ(count(page, footer(p, pages)), 1) << "page " << p;
        all += withoutFooters(page);
    }
    // Every line once, and wholly on one page: its full text stands on the page it is on.
    for (const std::string &line : lines)
        EXPECT_EQ(count(all, line), 1) << line;
}

TEST(PdfDocument, AParagraphLongerThanAPageRunsOnLineByLine)
{
    std::string memo;
    for (int i = 0; i < 60; ++i)
        memo += kSentence;
    Document doc;
    doc.line("前言");
    doc.field("案件說明", memo);
    doc.line("結尾");
    pdftext::File pdf(doc.finish());
    const int pages = pdf.pages();
    ASSERT_GE(pages, 2);
    std::string all;
    for (int p = 1; p <= pages; ++p)
        all += withoutFooters(squeezed(pdf.text(p)));
    // The whole text in order: nothing lost or repeated at the page breaks. The memo starts
    // on the first page, right after the line before it.
    EXPECT_EQ(all, "前言案件說明" + memo + "結尾");
    EXPECT_NE(squeezed(pdf.text(1)).find("前言案件說明" + kSentence), std::string::npos);
}

TEST(PdfDocument, UserTextIsPlainTextNeverMarkup)
{
    Document doc;
    doc.line("<b>粗體</b> & <span foreground=\"red\">紅</span> 1 < 2");
    doc.line(std::string("控制\x01字元\x1b與\xff壞位元組"));
    doc.line("第一行\r\n第二行\r第三行");
    pdftext::File pdf(doc.finish());
    const std::string text = squeezed(pdf.text());
    EXPECT_NE(text.find("<b>粗體</b>&<spanforeground=\"red\">紅</span>1<2"), std::string::npos) << text;
    EXPECT_NE(text.find("控制字元與"), std::string::npos) << text;
    EXPECT_NE(text.find("壞位元組"), std::string::npos) << text;
    EXPECT_NE(text.find("第一行第二行第三行"), std::string::npos) << text;
}

TEST(PdfDocument, TheMarkStandsOnEveryPageOnlyWhenAsked)
{
    for (const bool marked : {true, false}) {
        PageSetup setup;
        if (marked)
            setup.mark = "預覽";
        Document doc(setup);
        for (int i = 0; i < 120; ++i)
            doc.line(kSentence);
        pdftext::File pdf(doc.finish());
        const int pages = pdf.pages();
        ASSERT_GE(pages, 2);
        for (int p = 1; p <= pages; ++p)
            EXPECT_EQ(count(squeezed(pdf.text(p)), "預覽"), marked ? 1 : 0) << "page " << p << " marked " << marked;
    }
}

TEST(PdfDocument, AnEmptyDocumentIsOneNumberedPage)
{
    Document doc;
    pdftext::File pdf(doc.finish());
    EXPECT_EQ(pdf.pages(), 1);
    EXPECT_NE(squeezed(pdf.text()).find(footer(1, 1)), std::string::npos);
}

namespace {

Box cell(double x, double y, double w, double h, std::string text)
{
    Box b;
    b.x = x;
    b.y = y;
    b.width = w;
    b.height = h;
    b.text = std::move(text);
    b.align = Align::Centre;
    b.border = true;
    b.fill = 0xFFFFFF;
    return b;
}

// The bounding box of the dark pixels of a picture between two heights.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Ink ink(const pdftext::Gray &g, int from, int to)
{
    Ink i;
    for (int y = std::max(0, from); y < std::min(g.height, to); ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.at(x, y) < 160) {
                i.left = std::min(i.left, x);
                i.right = std::max(i.right, x);
                i.top = std::min(i.top, y);
                i.bottom = std::max(i.bottom, y);
            }
    return i;
}

} // namespace

TEST(PdfDocument, ADrawingTallerThanAPageContinuesBetweenRowsNeverThroughOne)
{
    // 120 rows of 25 px, cells overlapping by a pixel as a form's do; a caption six rows high
    // beside every six rows.
    Drawing d;
    d.heading = "測試表";
    d.continued = "測試表（續）";
    for (int r = 0; r < 120; ++r) {
        if (r % 6 == 0)
            d.boxes.push_back(cell(0, r * 25, 60, 151, "組" + std::to_string(r / 6) + "。"));
        for (int c = 0; c < 3; ++c)
            d.boxes.push_back(
                cell(57 + c * 100, r * 25, 103, 26, "[" + std::to_string(r) + "." + std::to_string(c) + "]"));
    }
    Document doc;
    doc.line("前言");
    doc.drawing(d);
    doc.line("結尾");
    pdftext::File pdf(doc.finish());
    const int pages = pdf.pages();
    ASSERT_GE(pages, 3);

    std::vector<int> pageOfRow(120, 0), pageOfGroup(20, 0);
    for (int p = 1; p <= pages; ++p) {
        const std::string text = squeezed(pdf.text(p, pdftext::Order::Drawn));
        EXPECT_EQ(count(text, "測試表"), p == 1 ? 0 : 1) << "page " << p;
        EXPECT_EQ(count(text, "測試表（續）"), p <= 2 ? 0 : 1) << "page " << p;
        EXPECT_EQ(count(text, "前言"), p == 1 ? 1 : 0) << "the drawing starts on a page of its own";
        EXPECT_EQ(count(text, "結尾"), p == pages ? 1 : 0);
        for (int r = 0; r < 120; ++r)
            for (int c = 0; c < 3; ++c)
                if (count(text, "[" + std::to_string(r) + "." + std::to_string(c) + "]")) {
                    EXPECT_EQ(pageOfRow[r] == 0 || pageOfRow[r] == p, true) << "row " << r << " on two pages";
                    pageOfRow[r] = p;
                }
        for (int g = 0; g < 20; ++g)
            if (count(text, "組" + std::to_string(g) + "。")) {
                EXPECT_EQ(pageOfGroup[g], 0) << "group " << g << " twice";
                pageOfGroup[g] = p;
            }
    }
    EXPECT_EQ(pageOfRow[0], 2);
    for (int r = 0; r < 120; ++r) {
        EXPECT_NE(pageOfRow[r], 0) << "row " << r << " lost";
        EXPECT_EQ(pageOfRow[r], pageOfGroup[r / 6]) << "row " << r << " apart from its caption";
        if (r > 0) {
            EXPECT_GE(pageOfRow[r], pageOfRow[r - 1]);
        }
    }
}

TEST(PdfDocument, ADrawingWiderThanThePageIsScaledToTheTextWidth)
{
    PageSetup setup;
    Document doc(setup);
    Drawing d;
    d.boxes.push_back(cell(0, 0, 1400, 26, "寬表"));
    d.boxes.push_back(cell(1300, 25, 100, 26, "右端"));
    doc.drawing(d);
    pdftext::File pdf(doc.finish());
    // At 72 dots to the inch a point is a pixel: the drawing ends at the right margin.
    const pdftext::Gray page = pdf.picture(1, 72);
    ASSERT_GT(page.width, 0);
    const Ink i = ink(page, 0, page.height - int(setup.margin));
    EXPECT_NEAR(i.left, setup.margin, 1);
    EXPECT_NEAR(i.right, page.width - setup.margin, 1.5);
    EXPECT_NE(squeezed(pdf.text(1)).find("右端"), std::string::npos);
}

TEST(PdfDocument, ATextTooLargeForItsBoxShrinksInsideItAndWhatStillDoesNotFitStandsWholeInANote)
{
    // A box 60 x 26 px; at 6 points it holds about two lines of seven characters.
    const struct {
        std::string text;
        bool wrap;
        bool whole;        // shown whole inside the box
        bool noted = true; // a value, not a caption
    } kCases[] = {
        {"水帶及瞄子已更新完成", true, true},
        {"水帶已更新", false, true},
        {"第一種消防栓箱內水帶及瞄子均已更新完成並經試水合格", true, false},
        {"第一種消防栓箱內水帶及瞄子均已更新完成並經試水合格", false, false},
        // A caption shrinks further and is never noted.
        {"第一種消防栓箱內水帶及瞄子均已更新完成並經試水合格", true, true, false},
    };
    for (const auto &c : kCases) {
        Drawing d;
        Box b = cell(100, 0, 60, 26, c.text);
        b.wrap = c.wrap;
        b.note = "處置措施";
        b.noted = c.noted;
        d.boxes.push_back(b);
        Document doc;
        doc.drawing(d);
        pdftext::File pdf(doc.finish());
        const std::string text = squeezed(pdf.text(1, pdftext::Order::Drawn));
        const pdftext::Gray page = pdf.picture(1, 96);
        ASSERT_GT(page.width, 0);
        // At 96 dots to the inch a pixel of the drawing is a pixel of the picture; the left
        // margin is 64 px. The box's rows hold no ink outside it, and no more than it.
        int top = 60;
        while (top < page.height && page.at(64 + 130, top) >= 160)
            ++top;
        const Ink box = ink(page, top, top + 27);
        EXPECT_GE(box.left, 64 + 100) << c.text;
        EXPECT_LE(box.right, 64 + 160) << c.text;
        if (c.whole) {
            EXPECT_LE(ink(page, top, top + 40).bottom, top + 26) << "nothing spills below the box: " << c.text;
            EXPECT_EQ(count(text, c.text), 1) << text;
            EXPECT_EQ(count(text, "※"), 0) << text;
        } else {
            // What fits, the mark, and after the drawing the whole text under the mark's number.
            EXPECT_EQ(count(text, "…※1"), 1) << text;
            EXPECT_EQ(count(text, "※1處置措施：" + c.text), 1) << text;
            EXPECT_LT(text.find("…※1"), text.find("※1處置措施：")) << text;
        }
    }
}

TEST(PdfDocument, DrawingsAreMadeAndMeasuredOnSeveralThreadsAtOnce)
{
    const auto make = [] {
        Drawing d;
        d.heading = "檢查表";
        for (int r = 0; r < 60; ++r)
            d.boxes.push_back(cell(0, r * 25, 300, 26, "第" + std::to_string(r) + "列 設備名稱與說明"));
        Document doc;
        doc.drawing(d);
        return doc.finish();
    };
    const auto reference = make();
    const double width = fireserver::pdf::measure("緊急照明設備", {}).width;
    EXPECT_NEAR(width, 6 * 16, 1) << "six Kai characters at 16 px";
    std::vector<std::thread> threads;
    std::vector<std::vector<std::uint8_t>> made(4);
    std::vector<double> measured(4);
    for (std::size_t t = 0; t < made.size(); ++t)
        threads.emplace_back([&, t] {
            measured[t] = fireserver::pdf::measure("緊急照明設備", {}).width;
            made[t] = make();
        });
    for (std::thread &t : threads)
        t.join();
    for (std::size_t t = 0; t < made.size(); ++t) {
        EXPECT_EQ(measured[t], width);
        EXPECT_EQ(pdftext::File(made[t]).text(), pdftext::File(reference).text()) << "thread " << t;
    }
}

// Notes go on under the drawing; a page they run on to starts under the continued heading,
// so that they are never read apart from their drawing.
TEST(PdfDocument, NotesRunningOntoAFurtherPageStandUnderTheContinuedHeading)
{
    std::string remark;
    for (int i = 1; remark.size() < 1500; ++i)
        remark += "第" + std::to_string(i) + "具滅火器壓力不足，已送廠換藥。";
    Drawing d;
    d.heading = "測試表";
    d.continued = "測試表（續）";
    for (int r = 0; r < 38; ++r)
        d.boxes.push_back(cell(0, r * 25, 300, 26, r < 3 ? remark : "第" + std::to_string(r) + "列"));
    Document doc;
    doc.drawing(d);
    pdftext::File pdf(doc.finish());
    ASSERT_EQ(pdf.pages(), 2) << "the drawing on one page, its notes on the next";
    const std::string first = squeezed(pdf.text(1, pdftext::Order::Drawn));
    const std::string second = squeezed(pdf.text(2, pdftext::Order::Drawn));
    EXPECT_EQ(count(first, "第37列"), 1);
    EXPECT_EQ(second.find("測試表（續）"), 0u) << second;
    std::string notes = withoutFooters(first + second);
    for (const char *n : {"※1", "※2", "※3"})
        EXPECT_EQ(count(notes, std::string(n) + remark), 1) << n;
}

// Drawings made when the document lays them out come out as if each had been added in turn,
// each page numbered by the count of all, the blocks after them on their last page, though a
// long run of them is made once to count the pages and again to draw them.
TEST(PdfDocument, DrawingsMadeWhenLaidOutComeOutAsIfAddedInTurn)
{
    constexpr std::size_t kCount = 10;
    const auto make = [](std::size_t i) {
        std::string remark;
        for (int n = 1; remark.size() < 60000; ++n)
            remark += "第" + std::to_string(i + 1) + "頁備註" + std::to_string(n) + "：燈具亮度正常\n";
        std::vector<Drawing> sheets(i % 3 == 0 ? 2 : 1);
        for (std::size_t s = 0; s < sheets.size(); ++s) {
            sheets[s].heading = "表" + std::to_string(i + 1) + "之" + std::to_string(s + 1);
            sheets[s].continued = sheets[s].heading + "（續）";
            sheets[s].boxes.push_back(cell(0, 0, 600, 26, "表" + std::to_string(i + 1)));
            sheets[s].boxes.push_back(cell(0, 25, 600, 60, s == 0 ? remark : "無"));
        }
        return sheets;
    };
    const auto document = [&](bool made) {
        Document doc;
        doc.title("檢修申報申請書");
        std::size_t calls = 0;
        if (made) {
            doc.drawings(kCount, [&](std::size_t i) {
                ++calls;
                return make(i);
            });
        } else {
            for (std::size_t i = 0; i < kCount; ++i)
                for (Drawing &d : make(i))
                    doc.drawing(std::move(d));
        }
        doc.field("備註", "以上共十頁");
        auto bytes = doc.finish();
        if (made) {
            EXPECT_GT(calls, kCount) << "the later ones made again";
            EXPECT_LT(calls, 2 * kCount) << "the first ones kept";
        }
        return bytes;
    };
    pdftext::File added(document(false));
    pdftext::File made(document(true));
    ASSERT_GT(added.pages(), int(kCount) * 10);
    EXPECT_EQ(made.pages(), added.pages());
    EXPECT_EQ(made.text(), added.text());
    EXPECT_NE(squeezed(made.text(made.pages())).find("以上共十頁" + footer(made.pages(), made.pages())),
              std::string::npos);
}

// Long texts as users write them (a memo of many short lines) and as they should not (one word
// of a mebibyte): the time a document takes grows with the text's length, not with its square
// (quadratic layouts took 48 s for the lines of a mebibyte, and 56 s for a word of 256 KiB).
TEST(PdfDocument, LongTextsAreLaidOutInTimeLinearInTheirLength)
{
    const struct {
        const char *what;
        std::string (*unit)(int);
        std::size_t bytes; // the smaller of the two texts; the larger is eight times as long
    } kTexts[] = {
        {"memo lines", [](int i) { return "第" + std::to_string(i) + "具滅火器壓力正常，已更換新品\n"; }, 1 << 16},
        {"one word", [](int) { return std::string("aaaaaaaa"); }, 1 << 15},
    };
    for (const auto &t : kTexts) {
        const auto seconds = [&](std::size_t bytes) {
            std::string text;
            for (int i = 0; text.size() < bytes; ++i)
                text += t.unit(i);
            const auto start = std::chrono::steady_clock::now();
            Document doc;
            doc.field("案件說明", text);
            Drawing d;
            Box b = cell(0, 0, 650, 251, text);
            b.wrap = true;
            d.boxes.push_back(b);
            doc.drawing(d);
            const auto pdf = doc.finish();
            EXPECT_GT(pdf.size(), bytes / 10);
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        seconds(1 << 14); // fonts loaded
        const double small = seconds(t.bytes), large = seconds(8 * t.bytes);
        // Eight times the text: about eight times the time; a quadratic layout takes some sixty.
        EXPECT_LT(large, 24 * small) << t.what << ": " << small << " s, then " << large << " s";
        EXPECT_LT(large, 30) << t.what;
    }
}
