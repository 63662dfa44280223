/*
 * Checks the catalogue against itself and against the form registry. The rows must run in code
 * order with class names and input counts that agree. Titles shared by versions of one sheet keep
 * their own input counts. Every catalogue code must find a registered page that, run on a
 * recording controller, makes exactly the inputs its row states.
 */
#include <gtest/gtest.h>

#include <map>

#include "catalogue.h"
#include "formrun.h"

using formtest::CCMCatalogue;
using formtest::CCMCatalogueRow;
using formtest::TCCMCatalogueRow;

namespace {

TEST(Catalogue, SixtyOneFormsOf16401Inputs)
{
    const auto rows = CCMCatalogue();
    ASSERT_EQ(rows.size(), 61u);
    int total = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TCCMCatalogueRow &row = rows[i];
        // Index i holds code i + 1, and the class name pads the code to two digits: code 7 must be
        // TCCM07Frame.
        EXPECT_EQ(row.Code, int(i + 1));
        EXPECT_EQ(QString::fromLatin1(row.ClassName),
                  QStringLiteral("TCCM%1Frame").arg(row.Code, 2, 10, QLatin1Char('0')));
        EXPECT_FALSE(row.Title.isEmpty()) << row.Code;
        // Only forms 54 and 55 take their title from a script.
        EXPECT_EQ(row.TitleIsScript, row.Code == 54 || row.Code == 55) << row.Code;
        EXPECT_GT(row.InputCount, 0) << row.Code;
        // The lookup must return the very row inside the span, not an equal row held elsewhere.
        EXPECT_EQ(CCMCatalogueRow(row.Code), &row);
        total += row.InputCount;
    }
    EXPECT_EQ(total, 16401);
    EXPECT_EQ(CCMCatalogueRow(0), nullptr);
    EXPECT_EQ(CCMCatalogueRow(62), nullptr);
}

TEST(Catalogue, SameTitlesAreDifferentForms)
{
    std::map<QString, std::vector<int>> byTitle;
    for (const TCCMCatalogueRow &row : CCMCatalogue())
        byTitle[row.Title.toString()].push_back(row.InputCount);
    // std::map groups the rows by title in catalogue order, so each vector lists input counts in
    // code order: 61 rows fall under 44 titles.
    const std::vector<int> extinguishers = byTitle[QStringLiteral("滅      火      器      檢      查      表")];
    EXPECT_EQ(extinguishers, (std::vector<int>{281, 369, 355, 331})); // forms 1, 21, 53, 59
    EXPECT_EQ(byTitle[QStringLiteral("緊 急 照 明 設 備 檢 查 表")], (std::vector<int>{61, 37}));
    EXPECT_EQ(byTitle.size(), 44u);
}

// The catalogue closed over the registry: every code 1 to 61 gives its form, the form makes
// the inputs its catalogue row states, and the 61 pages make 16,401 inputs in all; other codes
// give none.
TEST(Catalogue, EveryCodeGivesItsFormWithTheStatedInputs)
{
    EXPECT_EQ(RegisteredCCMForms().size(), 61u);
    int total = 0;
    for (const TCCMCatalogueRow &row : CCMCatalogue()) {
        const TCCMBookClass *page = nullptr;
        // If the lookup throws, page stays null and the loop skips that code rather than running a
        // missing form.
        EXPECT_NO_THROW(page = &GetCCMBookClass(row.Code)) << "form " << row.Code;
        if (!page)
            continue;
        EXPECT_EQ(page->Code, row.Code);
        const auto run = formtest::RunForm(row.Code);
        const int inputs = int(formtest::Inputs(run->Lines()).size());
        EXPECT_EQ(inputs, row.InputCount) << "form " << row.Code;
        // The highest number must equal the input count, so numbering leaves no gap past the last
        // input.
        EXPECT_EQ(run->LastSeq(), row.InputCount) << "form " << row.Code;
        total += inputs;
    }
    EXPECT_EQ(total, 16401);
    for (int code : {0, 62, -1})
        EXPECT_THROW(GetCCMBookClass(code), ECCMNoPageClass) << code;
}

} // namespace
