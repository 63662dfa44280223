// What the viewing controller shows of each control, without widgets: the items a page makes,
// sheet by sheet, with the stored values at the controls of their numbers.
#include <gtest/gtest.h>

#include "declarations/ebook/ebookview.h"

using namespace ebook;

namespace {

struct Page : TSafeBook {
    void CreateControls() override
    {
        TEBookControler &c = *Controler();
        c.nMaxWidth = 675;
        c.BorderLabel(160, 1, QStringLiteral("項目")); // a caption cell
        c.FullEditText(200, 1);                        // 1
        JudgeComboBox(45, 1);                          // 2
        c.DateEdit(80, 1);                             // 3: nothing shown
        c.GetFont().Size = 8;
        c.CheckBox(QStringLiteral("固定式"), 1); // 4
        c.RestoreFont();
        c.LineFeed(1);
        c.Border(25, 2, true);
        c.Memo(650, 2, true); // 5
        c.NewPage();
        c.LabelText(QStringLiteral("註"), 0, taLeftJustify, tlCenter);
        c.EditText(50, 1); // 6
    }
};

} // namespace

TEST(ViewLayout, ItemsShowTheStoredValuesWhereTheViewerPutsThem)
{
    // Value 1 keeps its second "=". Value 5 is read as comma-separated fields, with the quotes
    // guarding the inner comma, and the memo shows one field per line.
    TEBookViewLayout layout(
        QStringLiteral("1=滅火器=10型\r\n2=○\r\n3=2026/01/02\r\n4=Y\r\n5=\"第一行,有逗號\",第二行\r\n6=lux\r\n"));
    layout.LoadEBook(std::make_unique<Page>());
    ASSERT_EQ(layout.Sheets().size(), 2u) << "a page break starts a sheet";
    const auto &first = layout.Sheets()[0].Items;
    const auto &second = layout.Sheets()[1].Items;
    ASSERT_EQ(first.size(), 7u) << "the date edit shows nothing, a check box is its mark and its caption";
    // On the second sheet the label's 16-px caption makes it 21 wide and advances it 25, so the
    // edit sits at 24 and is 3 px wider than asked.
    ASSERT_EQ(second.size(), 2u);

    // The date edit is not made and advances 0, so the check box starts at 160 + 200 + 45 = 405.
    // Its mark sits at 404 and the caption follows at 404 + 17.
    const struct {
        const TEBookViewItem &item;
        TEBookRect rect;
        QString text;
        TEBookViewLook look;
        int seq;
        int points;
    } cases[] = {
        {first[0], {0, 0, 160, 26}, QStringLiteral("項目"), TEBookViewLook::Caption, 0, 12},
        {first[1], {157, 0, 203, 26}, QStringLiteral("滅火器=10型"), TEBookViewLook::Bordered, 1, 12},
        {first[2], {357, 0, 48, 26}, QStringLiteral("○"), TEBookViewLook::Bordered, 2, 12},
        // The mark in the page's font, the caption in the program's: 6 bytes at 8 points are 32 px.
        {first[3], {404, 1, 17, 23}, QStringLiteral("■"), TEBookViewLook::Plain, 4, 12},
        {first[4], {421, 1, 37, 23}, QStringLiteral("固定式"), TEBookViewLook::Plain, 0, 8},
        {first[5], {0, 25, 25, 51}, QString(), TEBookViewLook::Bordered, 0, 12},
        {first[6], {22, 25, 653, 51}, QStringLiteral("第一行,有逗號\n第二行"), TEBookViewLook::Bordered, 5, 12},
        {second[0], {-1, 1, 21, 19}, QStringLiteral("註"), TEBookViewLook::Plain, 0, 12},
        {second[1], {24, 2, 53, 21}, QStringLiteral("lux"), TEBookViewLook::Plain, 6, 12},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.item.Rect, c.rect) << c.text.toStdString();
        EXPECT_EQ(c.item.Text, c.text);
        EXPECT_EQ(c.item.Look, c.look) << c.text.toStdString();
        EXPECT_EQ(c.item.Seq, c.seq) << c.text.toStdString();
        EXPECT_EQ(c.item.Font.Size, c.points) << c.text.toStdString();
    }
    EXPECT_TRUE(second[0].Opaque) << "labels cover what lies under them";
    // LastSeq is 6: the date edit that shows nothing still takes number 3.
    EXPECT_EQ(layout.LastSeq(), 6);
    EXPECT_EQ(layout.Sheets()[0].Width, 675);
    // After LineFeed the border and memo sit at Y 25 and are drawn 51 high, so the sheet is 25 +
    // 51 = 76 high.
    EXPECT_EQ(layout.Sheets()[0].Height, 76);
}

TEST(ViewLayout, AnUntickedOrForeignValueShowsTheEmptyMark)
{
    // Among the values tried, only 4=Y ticks the box: no line, N and a lowercase y all show the
    // empty mark.
    for (const char *data : {"", "4=N\r\n", "4=y\r\n"}) {
        TEBookViewLayout layout(QString::fromUtf8(data));
        layout.LoadEBook(std::make_unique<Page>());
        // Item 3 is the check box's mark, as in the test above.
        EXPECT_EQ(layout.Sheets()[0].Items[3].Text, QStringLiteral("□")) << data;
    }
}
