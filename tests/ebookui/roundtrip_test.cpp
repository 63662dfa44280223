// Every registered form filled as a user fills it, stored, and opened again in the editor and
// in the viewer: each value comes back at its number, and opening without editing gives the
// stored text back byte for byte.
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

#include "ebookui_support.h"
#include "platform/text/qt/commatext.h"
#include "tests/support/probe.h"

using namespace ebookui_test;
using ebook::TEBookOp;

namespace {

// What the viewer shows for a stored value of an input.
QString viewed(TEBookOp op, const QString &aValue)
{
    if (op == TEBookOp::Memo)
        return platform::text::SplitCommaText(aValue).join(u'\n');
    if (op == TEBookOp::CheckBox)
        return TEBookVieControler::CheckMark(aValue == QStringLiteral("Y"));
    return aValue;
}

class RegisteredFormRoundTrip : public testing::TestWithParam<int>
{};

TEST_P(RegisteredFormRoundTrip, EveryValueComesBackAtItsNumber)
{
    const int code = GetParam();
    const auto golden = GoldenLines(code);
    if (!golden)
        GTEST_SKIP() << "form " << code << " has no golden trace yet";

    QString stored;
    {
        auto editor = ShowForm<TEBookEdtControler>(code);
        const QString expected = FillEveryInput(*editor->controler, *golden);
        stored = editor->controler->SortedData();
        ASSERT_EQ(stored, expected) << "form " << code << ": the page data of every input filled";
    }
    const TEBookPageData data(stored);

    auto reopened = ShowForm<TEBookEdtControler>(code, stored);
    auto viewer = ShowForm<TEBookVieControler>(code, stored);
    int inputs = 0;
    for (const TEBookTraceLine &line : *golden) {
        if (line.PageBreak || line.Seq == 0)
            continue;
        ++inputs;
        const QString value = data.GetData(line.Seq);
        ASSERT_EQ(Shows(reopened->controler->Control(line.Seq)), value) << "form " << code << " editor #" << line.Seq;
        if (line.Op == TEBookOp::DateEdit) {
            EXPECT_EQ(viewer->controler->Control(line.Seq), nullptr);
            continue;
        }
        ASSERT_EQ(Shows(viewer->controler->Control(line.Seq)), viewed(line.Op, value))
            << "form " << code << " viewer #" << line.Seq;
    }
    EXPECT_EQ(reopened->controler->LastSeq(), inputs);
    EXPECT_EQ(viewer->controler->LastSeq(), inputs) << "the viewer takes the same numbers";
    EXPECT_EQ(reopened->controler->SortedData(), stored) << "opened and confirmed untouched";
    EXPECT_EQ(viewer->controler->SortedData(), stored);
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredForm, RegisteredFormRoundTrip, testing::ValuesIn(RegisteredCCMForms()),
                         FormName);

TEST(ForeignPageData, ShownByTheFirstLineOfEachNumberAndKept)
{
    // Form 15 has 61 inputs. Unsorted, LF only, a duplicate, "07=", numbers past the page, a
    // line without "=" and an empty one.
    const QString stored =
        QStringLiteral("3=第三\n1=first\n07=seven\n5=○\n1=again\n99=beyond\nno equals\n\n62=past\n7=七\n");
    auto editor = ShowForm<TEBookEdtControler>(15, stored);
    auto viewer = ShowForm<TEBookVieControler>(15, stored);
    TEBookEdtControler &e = *editor->controler;
    EXPECT_EQ(Shows(e.Control(1)), QStringLiteral("first")) << "the first line of a number";
    EXPECT_EQ(Shows(e.Control(3)), QStringLiteral("第三"));
    EXPECT_EQ(Shows(e.Control(7)), QStringLiteral("七")) << "\"07\" is not 7";
    EXPECT_EQ(Shows(e.Control(5)), QStringLiteral("○"));
    EXPECT_EQ(Shows(viewer->controler->Control(1)), QStringLiteral("first"));
    EXPECT_EQ(Shows(viewer->controler->Control(7)), QStringLiteral("七"));

    const QString kept = QStringLiteral(
        "\r\n07=seven\r\n1=again\r\n1=first\r\n3=第三\r\n5=○\r\n62=past\r\n7=七\r\n99=beyond\r\nno equals\r\n");
    EXPECT_EQ(e.SortedData(), kept) << "every line kept, sorted";
    EXPECT_EQ(viewer->controler->SortedData(), kept);

    // A number the user changes keeps one line: the next load shows what was entered.
    probe::type(e.Control(1), QStringLiteral("new"));
    EXPECT_EQ(
        e.SortedData(),
        QStringLiteral("\r\n07=seven\r\n1=new\r\n3=第三\r\n5=○\r\n62=past\r\n7=七\r\n99=beyond\r\nno equals\r\n"));
}

} // namespace
