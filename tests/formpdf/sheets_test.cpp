// Every one of the 61 forms in a declaration document: one that runs over several sheets shows
// its heading rows again at the top of each further sheet, so that the reader can tell the
// judgement column from the type marks there without turning back; one a little taller than a
// sheet stays on one.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "declarations/forms/ccmregistry.h"
#include "server/formpages/formpages.h"
#include "server/pdf/pdfdocument.h"
#include "tests/pdf/pdftext.h"

namespace {

using pdftext::count;
using pdftext::squeezed;

TEST(FormSheets, EveryFurtherSheetOfEveryFormBeginsWithItsHeadingRows)
{
    fireserver::pdf::PageSetup setup;
    setup.margin = 36; // as the declaration document's
    fireserver::pdf::Document doc(setup);
    std::map<int, double> heights;
    std::map<int, std::string> titles; // the first full-width caption's text
    for (int code = 1; code <= 61; ++code) {
        fireserver::pdf::FormPage page = fireserver::pdf::drawFormPage(code, "");
        ASSERT_EQ(page.sheets.size(), 1u);
        fireserver::pdf::Drawing &d = page.sheets.front();
        for (const fireserver::pdf::Box &b : d.boxes) {
            heights[code] = std::max(heights[code], b.y + b.height);
            if (!titles.count(code) && b.width >= 600)
                titles[code] = squeezed(b.text); // empty on form 54: a script lies over it
        }
        d.heading = "表" + std::to_string(code) + "：";
        d.continued = "表" + std::to_string(code) + "（續）：";
        doc.drawing(std::move(d));
    }
    const pdftext::File pdf(doc.finish());
    const std::string all = pdf.text(0, pdftext::Order::Drawn);

    std::map<int, int> pages, further;
    std::size_t start = 0;
    for (int p = 1; start < all.size(); ++p) {
        const std::size_t end = std::min(all.find('\f', start), all.size());
        const std::string text = squeezed(all.substr(start, end - start));
        start = end + 1;
        std::smatch heading;
        if (!std::regex_search(text, heading, std::regex("表([0-9]+)(（續）)?：")))
            continue;
        const int code = std::stoi(heading[1]);
        ++pages[code];
        if (!heading[2].matched)
            continue;
        ++further[code];
        // Right under the continued heading: the form's title, then its column captions.
        const std::string rest = text.substr(std::size_t(heading.position(0) + heading.length(0)));
        const auto rows = rest.find("外觀檢查") != std::string::npos ? rest.find("外觀檢查") : rest.size();
        const std::string top = rest.substr(0, std::min(rows, std::size_t(600)));
        for (const std::string &caption :
             {titles[code], std::string("檢修項目"), std::string("判定"), std::string("處置措施")})
            EXPECT_NE(top.find(caption), std::string::npos) << "form " << code << ", page " << p << ": " << top;
    }
    int runOver = 0;
    for (int code = 1; code <= 61; ++code) {
        // The room of a sheet under its heading: some 994 px.
        if (heights[code] <= 994 * 1.05) {
            EXPECT_EQ(pages[code], 1) << "form " << code << ", " << heights[code] << " px, on one sheet";
        } else {
            ++runOver;
            EXPECT_GE(further[code], 1) << "form " << code;
            EXPECT_EQ(pages[code], further[code] + 1) << "form " << code;
        }
    }
    EXPECT_EQ(runOver, 33);
}

} // namespace
