/*
 * Checks the widths, heights and captions that the layout group's factory methods give their
 * controls. Each test builds a layout control over a small set whose fields carry the display
 * widths, labels and formats these rules read. It then calls a factory and compares the designed
 * width, maximum width, height or caption with an expected value. Most expected widths follow one
 * pattern: 8 pixels per byte or display column, or 16 per character where a caption is counted in
 * characters, plus 6 for a plain edit or 26 for an editor with a button or a check box. A width of
 * -1 means the editor keeps its own width.
 */
#include <QLabel>
#include <functional>
#include <gtest/gtest.h>

#include "editors_fixture.h"
#include "library/ui/evgrouplayout.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evlook.h"

using namespace editorstest;

namespace {

// Fields whose display widths and labels drive the sizing rules.
void defineSizes(DataSet &set)
{
    set.addField(QStringLiteral("W10"), FieldType::String, 10)->setDisplayLabel(u("分隊名稱"));
    set.addField(QStringLiteral("S3"), FieldType::String, 3)->setDisplayLabel(u("分隊"));
    // RECV is a numeric field, yet NewDBCheckBox uses its display label as the check box's text.
    set.addField(QStringLiteral("RECV"), FieldType::Bcd)->setPrecision(1).setDisplayLabel(u("已收件"));
    set.addField(QStringLiteral("STAMP"), FieldType::TimeStamp)->setDisplayFormat(QStringLiteral("yyyy/mm/dd"));
    set.createDataSet();
}

// Worked widths: a DB text edit on W10 gets 10 x 8 + 6 = 86, and a DB spin edit 10 x 8 + 26 = 106.
// A lookup combo on S3 gets 3 x 8 + 26 = 50, and at width 0 only the 26.
TEST(Sizing, FactoriesGiveTheirControlsTheDesignedWidths)
{
    using Make = std::function<QWidget *(TevLayoutGroup *, DataSet &)>;
    auto field = [](DataSet &s, const char *name) { return &s.fieldByName(QString::fromLatin1(name)); };
    // Hours and minutes take five columns, 5 x 8 + 26 = 66, and seconds add 24 more in both the
    // time and the date-time edits. Check boxes count either characters (5 x 16 + 26 = 106) or
    // bytes (9 x 8 + 26 = 98).
    const struct {
        const char *name;
        Make make;
        int width; // -1: the editor keeps its own width
    } cases[] = {
        {"DB text edit, display width 10",
         [&](auto *g, auto &s) { return g->NewDBTextEdit(avTop, ahLeft, field(s, "W10")); }, 86},
        {"DB spin edit, display width 10",
         [&](auto *g, auto &s) { return g->NewDBSpinEdit(avTop, ahLeft, field(s, "W10")); }, 106},
        {"DB label, display width 10",
         [&](auto *g, auto &s) { return g->NewDBLabel(avTop, ahLeft, field(s, "W10"), false); }, 114},
        {"DB combo, display width 10",
         [&](auto *g, auto &s) { return g->NewDBComboBox(avTop, ahLeft, field(s, "W10")); }, 106},
        {"DB static text, display width 10",
         [&](auto *g, auto &s) { return g->NewDBStaticText(avTop, ahLeft, field(s, "W10"), true); }, 86},
        {"DB memo, display width 10",
         [&](auto *g, auto &s) { return g->NewDBMemoEdit(avTop, ahLeft, field(s, "W10"), false); }, 86},
        {"DB button edit, display width 10",
         [&](auto *g, auto &s) { return g->NewDBButtonEdit(avTop, ahLeft, field(s, "W10")); }, 106},
        {"DB lookup combo, by the size 3",
         [&](auto *g, auto &s) { return g->NewDBLookupComboBox(avTop, ahLeft, field(s, "S3")); }, 50},
        {"DB date edit", [&](auto *g, auto &s) { return g->NewDBDateEdit(avTop, ahLeft, field(s, "STAMP")); }, 106},
        {"DB time edit, hours and minutes",
         [&](auto *g, auto &s) { return g->NewDBTimeEdit(avTop, ahLeft, field(s, "STAMP"), tfHourMin, true); }, 66},
        {"DB time edit, with seconds",
         [&](auto *g, auto &s) { return g->NewDBTimeEdit(avTop, ahLeft, field(s, "STAMP"), tfHourMinSec, true); }, 90},
        {"DB date-time edit, hours and minutes",
         [&](auto *g, auto &s) { return g->NewDBDateTimeEdit(avTop, ahLeft, field(s, "STAMP"), tfHourMin); }, 162},
        {"DB date-time edit, with seconds",
         [&](auto *g, auto &s) { return g->NewDBDateTimeEdit(avTop, ahLeft, field(s, "STAMP"), tfHourMinSec); }, 186},
        {"DB check box \"已收件\": 3 characters",
         [&](auto *g, auto &s) { return g->NewDBCheckBox(avTop, ahLeft, field(s, "RECV")); }, 74},
        {"text edit, width 0", [](auto *g, auto &) { return g->NewTextEdit(avTop, ahLeft, QStringLiteral("x"), 0); },
         -1},
        {"upper-case edit, width 5",
         [](auto *g, auto &) { return g->NewUpperCaseTextEdit(avTop, ahLeft, QStringLiteral("x"), 5); }, 46},
        {"lookup combo, width 0",
         [](auto *g, auto &) { return g->NewLookupComboBox(avTop, ahLeft, QStringLiteral("x"), 0); }, 26},
        {"spin edit, width 5", [](auto *g, auto &) { return g->NewSpinEdit(avTop, ahLeft, QStringLiteral("x"), 5); },
         66},
        {"spin edit, width 0", [](auto *g, auto &) { return g->NewSpinEdit(avTop, ahLeft, QStringLiteral("x"), 0); },
         -1},
        {"combo, width 5", [](auto *g, auto &) { return g->NewComboBox(avTop, ahLeft, QStringLiteral("x"), 5); }, 66},
        {"date edit", [](auto *g, auto &) { return g->NewDateEdit(avTop, ahLeft, QStringLiteral("x")); }, 106},
        {"time edit, hours", [](auto *g, auto &) { return g->NewTimeEdit(avTop, ahLeft, tfHour); }, 42},
        {"time edit, hours and minutes", [](auto *g, auto &) { return g->NewTimeEdit(avTop, ahLeft, tfHourMin); }, 66},
        {"check box by bytes: \"存檔(xls)\" is 9",
         [](auto *g, auto &) { return g->NewCheckBox(u("存檔(xls)"), ahLeft, avTop); }, 98},
        {"key check box by characters: 5",
         [](auto *g, auto &) { return g->NewKeyCheckBox(QStringLiteral("1"), u("防火管理人")); }, 106},
        {"temporary check box by characters: 2", [](auto *g, auto &) { return g->NewTempCheckBox(u("複訓"), ahLeft); },
         58},
        {"static label by bytes: \"ab測\" is 4",
         [](auto *g, auto &) { return g->NewStaticLabel(avTop, ahLeft, QStringLiteral("x"), u("ab測")); }, 38},
        {"check combo: descriptions of 2 and 4 bytes",
         [](auto *g, auto &) {
             auto *item = new TevEditRepositoryCheckComboBoxItem(g, {u("甲"), u("乙丙")});
             return g->NewCheckComboBox(avTop, ahLeft, QStringLiteral("x"), item);
         },
         80},
        {"check combo: 40 long items stop at 300",
         [](auto *g, auto &) {
             // Forty long descriptions would ask for far more than 300 pixels, and the case checks
             // that the width stops at 300.
             QStringList many;
             for (int i = 0; i < 40; ++i)
                 many << u("很長的項目說明");
             return g->NewCheckComboBox(avTop, ahLeft, QStringLiteral("x"),
                                        new TevEditRepositoryCheckComboBoxItem(g, many));
         },
         300},
        {"check combo client-aligned keeps its own width",
         [](auto *g, auto &) {
             // With client alignment the case expects designedWidth to report -1, although it uses
             // the same items as the 80-pixel case.
             return g->NewCheckComboBox(avTop, ahClient, QStringLiteral("x"),
                                        new TevEditRepositoryCheckComboBoxItem(g, {u("甲"), u("乙丙")}));
         },
         -1},
        {"list view", [](auto *g, auto &) { return g->NewListView(avTop, ahLeft, QStringLiteral("x"), 3); }, 500},
        {"border label of 120 pixels",
         [](auto *g, auto &) { return g->NewBorderLabel(avTop, ahLeft, QStringLiteral("x"), 120, 30); }, 120},
        {"hyperlink of 0: sized by its text",
         [](auto *g, auto &) { return g->NewHyperLink(avTop, ahLeft, QStringLiteral("http://a"), 0); }, -1},
    };
    // Each case gets a fresh set, source and window, so one factory's editors cannot affect the
    // next case's layout.
    for (const auto &c : cases) {
        DataSet set;
        defineSizes(set);
        DataSource source(set);
        QWidget window;
        {
            TevLayOutControl lc(&window);
            lc.DataSource = &source;
            QWidget *control = c.make(lc.Group(), set);
            EXPECT_EQ(designedWidth(control), c.width) << c.name;
            // A positive designed width is also the maximum, so the control cannot grow past it.
            // The -1 cases keep their own limits.
            if (c.width > 0) {
                EXPECT_EQ(control->maximumWidth(), c.width) << c.name;
            }
        }
    }
}

// The look's widths leave a button and its margins 26 pixels: in the main window's font (Kai,
// 16 pixels, 8 to a digit) a date of ten characters shows whole at its 106 pixels, as does a
// button edit's full text, none of it scrolled out at the left with the cursor at the end.
TEST(Sizing, ADateAndAButtonEditsTextShowWholeAtTheirWidths)
{
    QWidget window;
    QFont font(evlook::kKaiFont);
    font.setPixelSize(16);
    window.setFont(font);
    TevLayOutControl lc(&window);
    TevLayoutGroup *g = lc.Group();
    // Where the cursor stands after the text once the edit has been painted (which scrolls it).
    const auto cursorAtEnd = [](QLineEdit *edit) {
        edit->setCursorPosition(int(edit->text().size()));
        edit->grab();
        // Returns the cursor's x in the edit's own coordinates. The narrow and wide copies agree
        // only if the narrow one did not scroll its text left.
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    const auto widened = [](auto *edit) {
        // A 400-pixel copy gives the unscrolled reference position for the same text.
        setDesignedWidth(edit, 400);
        return edit;
    };
    TevDateEdit *date = g->NewDateEdit(avTop, ahLeft, QStringLiteral("x"));
    TevDateEdit *wideDate = g->NewDateEdit(avTop, ahLeft, QStringLiteral("y"));
    for (TevDateEdit *d : {date, widened(wideDate)})
        d->SetDate(QDate(2026, 12, 10));
    // Makes sure the narrow edit really has the 106 pixels under test before the cursor positions
    // are compared.
    ASSERT_EQ(date->width(), 106);
    EXPECT_EQ(cursorAtEnd(date), cursorAtEnd(wideDate)) << "the first digit is cut off";

    // A display width of 10 gives a button edit 10 x 8 + 26 = 106 pixels, the same as the date
    // edit.
    TevButtonEdit *button = g->NewButtonEdit(avTop, ahLeft, QStringLiteral("x"), 10);
    TevButtonEdit *wideButton = g->NewButtonEdit(avTop, ahLeft, QStringLiteral("y"), 10);
    for (TevButtonEdit *b : {button, widened(wideButton)})
        b->setText(QStringLiteral("2026/12/10"));
    ASSERT_EQ(button->width(), 106);
    EXPECT_EQ(cursorAtEnd(button), cursorAtEnd(wideButton));
}

// A data-aware label and a data-aware edit on the same field come out at 21 pixels high, so mixed
// rows share one height.
TEST(Sizing, DataAwareLabelsAndEditsHaveTheStandardItemHeight)
{
    DataSet set;
    defineSizes(set);
    DataSource source(set);
    QWidget window;
    TevLayOutControl lc(&window);
    lc.DataSource = &source;
    Field *w10 = &set.fieldByName(QStringLiteral("W10"));
    EXPECT_EQ(lc.Group()->NewDBLabel(avTop, ahLeft, w10, false)->height(), 21);
    EXPECT_EQ(lc.Group()->NewDBTextEdit(avTop, ahLeft, w10)->height(), 21);
}

TEST(Sizing, LookupColumnsTakeTheWiderOfDisplayWidthAndTwiceTheLabel)
{
    const struct {
        int displayWidth;
        const char *label;
        int width;
    } cases[] = {
        {10, "分隊名稱", 96},                               // 4 characters: 8 < 10
        {3, "分隊名稱", 80},                                // (8 + 2) x 8
        {40, "分隊地址", 336}, {0, "", 16}, {5, "TEL", 64}, // 2 x 3 characters = 6 > 5
    };
    // lookupColumn returns (the wider of the display width and twice the label's character count,
    // plus 2) x 8. The empty label with width 0 therefore gives (0 + 2) x 8 = 16.
    for (const auto &c : cases)
        EXPECT_EQ(evsizing::lookupColumn(c.displayWidth, u(c.label)), c.width) << c.label << " " << c.displayWidth;
}

TEST(Sizing, CaptionsAndLabelsOfTheFactories)
{
    DataSet set;
    defineSizes(set);
    DataSource source(set);
    QWidget window;
    TevLayOutControl lc(&window);
    lc.DataSource = &source;
    TevLayoutGroup *g = lc.Group();
    Field *w10 = &set.fieldByName(QStringLiteral("W10"));
    Field *s3 = &set.fieldByName(QStringLiteral("S3"));

    // The DB text edit and the DB label made with true take the field's display label as their
    // caption. The static text and time edit made with false get none.
    EXPECT_EQ(g->NewDBTextEdit(avTop, ahLeft, w10)->LayoutItem->Caption(), u("分隊名稱"));
    EXPECT_EQ(g->NewDBStaticText(avTop, ahLeft, w10, false)->LayoutItem->Caption(), QString());
    EXPECT_EQ(g->NewDBLabel(avTop, ahLeft, w10, true)->LayoutItem->Caption(), u("分隊名稱"));
    EXPECT_EQ(g->NewDBTimeEdit(avTop, ahLeft, &set.fieldByName(QStringLiteral("STAMP")), tfHourMin, false)
                  ->LayoutItem->Caption(),
              QString());
    // The check box shows the label as its own text, so its layout item carries no caption.
    TevDBCheckBox *box = g->NewDBCheckBox(avTop, ahLeft, &set.fieldByName(QStringLiteral("RECV")));
    EXPECT_EQ(box->text(), u("已收件"));
    EXPECT_EQ(box->LayoutItem->Caption(), QString());

    // A lookup combo alone adds one item; with a name field, a static text without caption follows.
    TevLayoutGroup *one = g->NewSubHoriGroup(avTop, ahClient, QString());
    one->NewDBLookupComboBox(avTop, ahLeft, s3);
    // Packing() is the group's layout, and counting its items shows how many layout items one
    // factory call added.
    EXPECT_EQ(one->Packing()->count(), 1);
    TevLayoutGroup *two = g->NewSubHoriGroup(avTop, ahClient, QString());
    two->NewDBLookupComboBox(avTop, ahLeft, s3, w10);
    ASSERT_EQ(two->Packing()->count(), 2);
    // The second item wraps a DB text edit over W10 with an empty caption.
    auto *nameItem = qobject_cast<TevLayoutItem *>(two->Packing()->itemAt(1)->widget());
    ASSERT_NE(nameItem, nullptr);
    EXPECT_EQ(nameItem->Caption(), QString());
    EXPECT_TRUE(qobject_cast<TevDBTextEdit *>(nameItem->Control()));

    // A memo with a caption stands in its own captioned sub-group; without one it stands here.
    TevLayoutGroup *memos = g->NewSubGroup(avTop, ahClient, QString());
    memos->NewDBMemoEdit(avTop, ahLeft, w10, true);
    auto *sub = qobject_cast<TevLayoutGroup *>(memos->Packing()->itemAt(0)->widget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->Caption(), u("分隊名稱"));
    EXPECT_TRUE(sub->AllowExpand()); // expandable unless client-aligned vertically
    memos->NewDBMemoEdit(avTop, ahLeft, w10, false);
    // The uncaptioned memo sits directly in memos as a layout item, after the captioned memo's
    // sub-group.
    EXPECT_TRUE(qobject_cast<TevLayoutItem *>(memos->Packing()->itemAt(1)->widget()));
}

// NewDBToLabel copies the field's value into a plain label at the call, padded to the field's size
// in bytes. The two characters count 4 bytes, and 6 spaces bring the text to 10. Later posts to
// the field leave the label as it was.
TEST(Sizing, SnapshotsShowTheValueAtTheCall)
{
    DataSet set;
    defineSizes(set);
    // The row is posted before the label is made, so there is a value to copy.
    set.append();
    set.fieldByName(QStringLiteral("W10")).setValue(u("測試"));
    set.post();
    QWidget window;
    TevLayOutControl lc(&window);
    TevLabel *label = lc.Group()->NewDBToLabel(avTop, ahLeft, &set.fieldByName(QStringLiteral("W10")), 0x0000FF);
    EXPECT_EQ(label->text(), u("測試      ")); // padded to 10 bytes
    EXPECT_EQ(label->LayoutItem->Caption(), u("分隊名稱"));
    set.edit();
    set.fieldByName(QStringLiteral("W10")).setValue(QStringLiteral("later"));
    set.post();
    EXPECT_EQ(label->text(), u("測試      "));
}

} // namespace
