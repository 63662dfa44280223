// Every registered form against the catalogue and its reviewed golden trace. A form joins by
// being registered: its class and registration, its golden trace in goldens/formNN.trace
// and the catalogue row that is already there.
#include <gtest/gtest.h>

#include "catalogue.h"
#include "formrun.h"

using namespace formtest;

namespace {

class RegisteredForm : public testing::TestWithParam<int>
{};

std::string name(const testing::TestParamInfo<int> &info)
{
    return "Form" + QStringLiteral("%1").arg(info.param, 2, 10, QLatin1Char('0')).toStdString();
}

TEST_P(RegisteredForm, MatchesItsCatalogueRow)
{
    const int code = GetParam();
    const TCCMCatalogueRow *row = CCMCatalogueRow(code);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(GetCCMBookClass(code).ClassName, row->ClassName);

    const auto page = RunForm(code);
    const std::vector<TEBookTraceLine> inputs = Inputs(page->Lines());
    ASSERT_EQ(int(inputs.size()), row->InputCount) << "inputs of form " << code;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        ASSERT_EQ(inputs[i].Seq, int(i + 1)) << "numbers run 1..N in creation order";
    EXPECT_EQ(page->LastSeq(), row->InputCount);

    const std::vector<QString> anchors = Anchors(page->Lines());
    EXPECT_EQ(inputs.front().Op, row->First.Kind) << "number 1";
    EXPECT_EQ(anchors[1], row->First.Anchor.toString()) << "number 1";
    EXPECT_EQ(inputs.back().Op, row->Last.Kind) << "number " << row->InputCount;
    EXPECT_EQ(anchors.back(), row->Last.Anchor.toString()) << "number " << row->InputCount;

    if (!row->TitleIsScript) {
        auto title = std::find_if(page->Lines().begin(), page->Lines().end(), [](const TEBookTraceLine &line) {
            return !line.PageBreak && line.Op == ebook::TEBookOp::BorderLabel;
        });
        ASSERT_NE(title, page->Lines().end());
        EXPECT_EQ(title->Text, row->Title.toString());
    } else {
        // The title is a bordered script at the top: the page begins with what it makes.
        TEBookRecordControler alone;
        alone.nMaxWidth = 675;
        alone.BorderScript2(675, 1, row->Title.toString());
        ASSERT_LE(alone.Lines().size(), page->Lines().size());
        for (std::size_t i = 0; i < alone.Lines().size(); ++i)
            EXPECT_EQ(FormatTraceLine(page->Lines()[i]), FormatTraceLine(alone.Lines()[i])) << "title line " << i;
    }
}

TEST_P(RegisteredForm, ReproducesItsGoldenTrace)
{
    const int code = GetParam();
    const std::optional<QByteArray> golden = Golden(code);
    ASSERT_TRUE(golden) << "form " << code << " has no golden trace in " FIRE_FORM_GOLDENS_DIR;
    const QByteArray trace = RunForm(code)->Trace();
    if (trace != *golden)
        ADD_FAILURE() << FirstDifference(code, trace, *golden);
}

INSTANTIATE_TEST_SUITE_P(Forms, RegisteredForm, testing::ValuesIn(RegisteredCCMForms()), name);

// The same page over data with every input filled reads every value at its number.
TEST(Forms, StoredValuesReachTheirNumbers)
{
    for (int code : RegisteredCCMForms()) {
        const int count = CCMCatalogueRow(code)->InputCount;
        QString data;
        for (int n = count + 2; n >= 1; --n) // unsorted, and two numbers beyond the page
            data += QStringLiteral("%1=v%1\n").arg(n);
        const auto page = RunForm(code, data);
        for (const TEBookTraceLine &input : Inputs(page->Lines()))
            ASSERT_EQ(input.Value, QStringLiteral("v%1").arg(input.Seq)) << "form " << code;
        EXPECT_TRUE(page->SortedData().contains(QStringLiteral("%1=v%1\r\n").arg(count + 2))) << "form " << code;
    }
}

} // namespace
