#include "fireserver/pdfdocument.h"

#include <gtest/gtest.h>

#include <regex>

#include "pdftext.h"

using fireserver::pdf::Align;
using fireserver::pdf::Cell;
using fireserver::pdf::Document;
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
