// Where the editing controller puts its controls: every registered form against its golden
// trace, and the placing rules at the edges (pull-left, check box height, memos, drop-down rows,
// pages and tabs, controls over controls).
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>

#include "ebookui_support.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/eveditors.h"
#include "tests/support/probe.h"

using namespace ebookui_test;
using ebook::TEBookOp;

namespace {

// The widget class each operation makes in the editing controller.
bool madeAs(const QWidget *w, TEBookOp op)
{
    // Maps each operation to the widget class the editing controller should create. Several
    // operations share a class, so only the class is checked, not which of them made the widget.
    switch (op) {
    case TEBookOp::LabelText:
    case TEBookOp::Border:
    case TEBookOp::BorderLabel:
        return qobject_cast<const QLabel *>(w);
    case TEBookOp::FullEditText:
    case TEBookOp::EditText:
        return qobject_cast<const TevTextEdit *>(w);
    case TEBookOp::ButtonEdit:
        return qobject_cast<const TevButtonEdit *>(w);
    case TEBookOp::DateEdit:
        return qobject_cast<const TevDateEdit *>(w);
    case TEBookOp::ComboBox:
    case TEBookOp::StringComboBox:
        return qobject_cast<const QComboBox *>(w);
    case TEBookOp::CheckBox:
        return qobject_cast<const QCheckBox *>(w);
    case TEBookOp::Memo:
        return qobject_cast<const QPlainTextEdit *>(w);
    }
    // Reached only for a value outside the listed operations.
    return false;
}

// Parameterised by form code; it is instantiated below once per registered form.
class RegisteredFormGeometry : public testing::TestWithParam<int>
{};

// Golden lines and created controls are walked in step, one control per non-break line, in
// creation order. ASSERTs stop the test at the first mismatch, because after one missing or extra
// control every later pairing would be shifted.
TEST_P(RegisteredFormGeometry, EveryControlWhereItsGoldenLinePutsIt)
{
    const int code = GetParam();
    const auto golden = GoldenLines(code);
    // A form without a trace file is skipped, not failed.
    if (!golden)
        GTEST_SKIP() << "form " << code << " has no golden trace yet";
    auto page = ShowForm<TEBookEdtControler>(code);
    const auto pages = Controls(page->controler->EBookFrame());

    // sheet indexes the page being checked, and next is the first unmatched control on it.
    std::size_t sheet = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < golden->size(); ++i) {
        const TEBookTraceLine &line = (*golden)[i];
        const std::string where = "form " + std::to_string(code) + " golden line " + std::to_string(i + 1);
        if (line.PageBreak) {
            // A page break is accepted only when every control of the current page has been
            // matched.
            ASSERT_EQ(next, pages[sheet].size()) << where << ": controls left on the page";
            ++sheet;
            next = 0;
            continue;
        }
        ASSERT_LT(sheet, pages.size()) << where;
        ASSERT_LT(next, pages[sheet].size()) << where << ": the page made fewer controls";
        const QWidget *w = pages[sheet][next++];
        // The class is checked first, then the rectangle EditingRect derives from the line, then
        // the number tag, so a wrong kind is reported before a wrong place.
        ASSERT_TRUE(madeAs(w, line.Op)) << where << ": a " << w->metaObject()->className();
        ASSERT_EQ(w->geometry(), EditingRect(line)) << where;
        ASSERT_EQ(TEBookWidgetControler::Tag(w), line.Seq) << where;
        if (line.Op == TEBookOp::BorderLabel || line.Op == TEBookOp::LabelText) {
            ASSERT_EQ(qobject_cast<const QLabel *>(w)->text(), line.Text) << where;
        }
        // Plain borders and memos are exempt from the point-size check.
        if (line.Op != TEBookOp::Border && line.Op != TEBookOp::Memo) {
            ASSERT_EQ(w->font().pointSize(), line.Font.Size) << where;
        }
    }
    // The trace must end on the last page with all of that page's controls matched, so an extra
    // page or extra controls fail.
    EXPECT_EQ(sheet + 1, pages.size());
    EXPECT_EQ(next, pages[sheet].size()) << "the page made more controls than its golden trace";
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredForm, RegisteredFormGeometry, testing::ValuesIn(RegisteredCCMForms()),
                         FormName);

TEST(EditingGeometry, NeighbouringCellsShareTheirBorders)
{
    // A 160-wide two-row label followed by a 200-wide edit. The edit starts at 160 - 3 = 157 and
    // is 200 + 3 = 203 wide, so the two cells overlap on a shared border.
    auto page = ShowPage<TEBookEdtControler>([](TSafeBook &, TEBookControler &c) {
        c.BorderLabel(160, 2, QStringLiteral("檢修項目"));
        c.FullEditText(200, 2);
    });
    const auto controls = Controls(page->controler->EBookFrame()).front();
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0]->geometry(), QRect(0, 0, 160, 45)) << "two 22-px rows and one pixel";
    EXPECT_EQ(controls[1]->geometry(), QRect(157, 0, 203, 45)) << "pulled over the label's border, 3 px wider";
    EXPECT_EQ(controls[0]->grab().toImage().pixelColor(4, 4), QColor(166, 202, 240)) << "bordered labels are blue";
}

TEST(EditingGeometry, EditorsAndTheirSettings)
{
    // Inputs are numbered in creation order, and Control(n) looks them up by that number: check
    // box 1, memos 2 and 3, the judgement drop-down 4 and the string drop-down 5.
    auto page = ShowPage<TEBookEdtControler>([](TSafeBook &book, TEBookControler &c) {
        c.CheckBox(QStringLiteral("固定式"), 2);
        c.Memo(100, 2, true);
        c.Memo(101, 2, true);
        book.JudgeComboBox(45, 1);
        c.StringComboBox(80, 1, QStringLiteral("甲,乙"));
    });
    auto *box = qobject_cast<QCheckBox *>(page->controler->Control(1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->geometry(), QRect(-1, 1, 6 * 8 + 22, 23)) << "23 px high whatever its rows";

    // The two memos differ only in width, 100 against 101. The narrower one is expected centred
    // with no scroll bar; the wider one is expected not centred, with a scroll bar always on and
    // Tab moving focus onward.
    auto *narrow = qobject_cast<QPlainTextEdit *>(page->controler->Control(2));
    auto *wide = qobject_cast<QPlainTextEdit *>(page->controler->Control(3));
    ASSERT_TRUE(narrow && wide);
    EXPECT_EQ(narrow->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(narrow->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(wide->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(wide->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(wide->tabChangesFocus());

    auto *judge = qobject_cast<QComboBox *>(page->controler->Control(4));
    ASSERT_NE(judge, nullptr);
    // Four items with an empty first one, so a new judgement starts blank.
    ASSERT_EQ(judge->count(), 4);
    EXPECT_EQ(judge->itemText(0), QString());
    EXPECT_EQ(judge->itemText(1), QStringLiteral("○"));
    EXPECT_EQ(judge->itemText(2), QStringLiteral("Ｘ"));
    EXPECT_EQ(judge->itemText(3), QStringLiteral("/"));
    EXPECT_EQ(judge->maxVisibleItems(), 4) << "one drop-down row per item";
    EXPECT_TRUE(judge->isEditable()) << "a judgement takes free text";
    EXPECT_EQ(judge->lineEdit()->alignment(), Qt::AlignCenter);
    EXPECT_EQ(judge->currentText(), QString());

    // A drop-down of only its items refuses a text that begins none of them.
    auto *only = qobject_cast<QComboBox *>(page->controler->Control(5));
    probe::type(only->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(only->currentText(), QString());
    probe::type(only->lineEdit(), QStringLiteral("甲"));
    EXPECT_EQ(only->currentText(), QStringLiteral("甲"));
}

TEST(EditingGeometry, BookPagesAndTheirTabs)
{
    // A one-page and a two-page book are built to contrast how the frame shows its tabs and
    // border.
    auto one = ShowPage<TEBookEdtControler>([](TSafeBook &, TEBookControler &c) { c.FullEditText(100, 1); });
    const TEBookFrame *single = one->controler->EBookFrame();
    EXPECT_EQ(single->count(), 1);
    EXPECT_FALSE(single->tabBar()->isVisible()) << "a book of one page shows no tabs";
    EXPECT_TRUE(single->documentMode()) << "nor a frame around its page";
    EXPECT_EQ(single->geometry(), one->window->rect()) << "the frame fills its parent";

    auto two = ShowPage<TEBookEdtControler>([](TSafeBook &, TEBookControler &c) {
        c.FullEditText(100, 1);
        c.NewPage();
        c.FullEditText(100, 1);
    });
    TEBookFrame *book = two->controler->EBookFrame();
    ASSERT_EQ(book->count(), 2);
    EXPECT_TRUE(book->tabBar()->isVisible());
    EXPECT_FALSE(book->documentMode());
    EXPECT_EQ(book->tabText(0), QStringLiteral("第1頁"));
    EXPECT_EQ(book->tabText(1), QStringLiteral("第2頁"));
    EXPECT_EQ(book->currentIndex(), 0) << "the book opens on its first page";
    // With two pages, the frame's scroll box is that of the second page, the last one built.
    EXPECT_EQ(book->ScrollBox(), book->Sheet(1)->ScrollBox()) << "the scroll box of the last page";
    // The second page starts at its own top-left corner; numbers run on.
    EXPECT_EQ(two->controler->Control(2)->geometry().topLeft(), QPoint(0, 0));
    // The second page's edit is number 2, since numbering runs across pages, and it sits on the
    // second sheet's surface at that surface's own top-left corner.
    EXPECT_EQ(two->controler->Control(2)->parentWidget(), book->Sheet(1)->Surface());
    EXPECT_EQ(two->controler->GetLastControll(), two->controler->Control(2));
}

TEST(EditingGeometry, LaterControlsLieAboveAndTakeTheClick)
{
    // A check box laid over the title cell, as forms 34 and 35 do.
    auto page = ShowPage<TEBookEdtControler>([](TSafeBook &, TEBookControler &c) {
        c.BorderLabel(675, 1, QStringLiteral("標題"));
        // OffSet places the next control back over the title row, so the check box overlaps the
        // label built before it.
        c.OffSet(500, -1);
        c.CheckBox(QStringLiteral("全區"), 1);
    });
    auto *box = qobject_cast<QCheckBox *>(page->controler->Control(1));
    ASSERT_NE(box, nullptr);
    const QPoint inside = box->geometry().center();
    // childAt at the box's centre returns the box, so the later sibling is stacked above the label
    // and receives the click.
    EXPECT_EQ(box->parentWidget()->childAt(inside), box);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    probe::settle();
    EXPECT_TRUE(box->isChecked());
    // Page data holds one number=value pair per line, each ended by CR LF; the check box is the
    // first input, so it is number 1.
    EXPECT_EQ(page->controler->SortedData(), QStringLiteral("1=Y\r\n"));
}

TEST(EditingGeometry, TheEquipmentBoxOverTheTitleOfForms34And35)
{
    for (int code : {34, 35}) {
        // Codes that are not among the registered forms are passed over rather than failed.
        const auto registered = RegisteredCCMForms();
        if (std::find(registered.begin(), registered.end(), code) == registered.end())
            continue;
        auto page = ShowForm<TEBookEdtControler>(code);
        auto *box = qobject_cast<QCheckBox *>(page->controler->Control(1));
        ASSERT_NE(box, nullptr) << "form " << code;
        EXPECT_EQ(box->text(), QStringLiteral("全區"));
        EXPECT_EQ(box->parentWidget()->childAt(box->geometry().center()), box) << "form " << code << ": on top";
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        probe::settle();
        EXPECT_EQ(page->controler->SortedData(), QStringLiteral("1=Y\r\n")) << "form " << code;
    }
}

TEST(EditingGeometry, TheWheelTurnsPages)
{
    auto page = ShowPage<TEBookEdtControler>([](TSafeBook &book, TEBookControler &c) {
        // A 3000-px maximum width and 80 rows of 2000-px labels make the page larger than the 400
        // by 300 window in both directions.
        c.nMaxWidth = 3000;
        for (int row = 0; row < 80; ++row) {
            c.BorderLabel(2000, 1, QStringLiteral("列 %1").arg(row));
            book.JudgeComboBox(45, 1);
            c.LineFeed(1);
        }
    });
    page->window->resize(400, 300);
    probe::settle();
    QScrollArea *box = page->controler->EBookFrame()->ScrollBox();
    QScrollBar *down = box->verticalScrollBar();
    QScrollBar *across = box->horizontalScrollBar();
    // More than three page steps of range are required, so the expected values below are reached
    // without being clamped at the maximum.
    ASSERT_GT(down->maximum(), 3 * down->pageStep());
    ASSERT_GT(across->maximum(), across->pageStep());

    // The window system hands a wheel turn to the widget under the mouse and on up to its
    // parents until one takes it (QApplication does this for spontaneous events only).
    const auto turn = [&](QWidget *over, int delta, Qt::KeyboardModifiers modifiers) {
        QPoint at = over->rect().center();
        for (QWidget *w = over; w; w = w->parentWidget()) {
            QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &wheel);
            if (wheel.isAccepted() || w->isWindow())
                break;
            // Adding the child's position turns the point into the parent's coordinates before the
            // event goes one level up.
            at += w->pos();
        }
        probe::settle();
    };
    QWidget *label = Controls(page->controler->EBookFrame()).front().front();
    // One notch is 120, and each notch scrolls one page step: -120 takes the value to 1 step, -240
    // then adds two more to reach 3, and +120 over the viewport goes back to 2.
    turn(label, -120, Qt::NoModifier); // towards the user
    EXPECT_EQ(down->value(), down->pageStep());
    turn(label, -240, Qt::NoModifier);
    EXPECT_EQ(down->value(), 3 * down->pageStep()) << "one page per step";
    turn(box->viewport(), 120, Qt::NoModifier);
    EXPECT_EQ(down->value(), 2 * down->pageStep());

    // Over a drop-down the page turns; the choice stays.
    auto *judge = qobject_cast<QComboBox *>(page->controler->Control(1));
    // The drop-down does not consume the turn: the page moves from 2 to 3 steps, while the choice
    // and the page data stay empty.
    turn(judge, -120, Qt::NoModifier);
    EXPECT_EQ(down->value(), 3 * down->pageStep());
    EXPECT_EQ(judge->currentText(), QString());
    EXPECT_EQ(page->controler->SortedData(), QString());

    // With Shift the turn moves the horizontal bar, and the vertical one stays at 3 steps.
    turn(label, -120, Qt::ShiftModifier);
    EXPECT_EQ(across->value(), across->pageStep()) << "with Shift, sideways";
    EXPECT_EQ(down->value(), 3 * down->pageStep());
    turn(label, 120, Qt::ShiftModifier);
    EXPECT_EQ(across->value(), 0);
}

} // namespace

namespace {

TEST(ViewingGeometry, RowsOf25PxAndNoDateEdit)
{
    // Viewing rows are 25 px, so two rows give 2 * 25 + 1 = 51 and one row 26, against 45 for two
    // rows in editing.
    auto page = ShowPage<TEBookVieControler>([](TSafeBook &, TEBookControler &c) {
        c.BorderLabel(160, 2, QStringLiteral("檢修項目"));
        c.FullEditText(200, 2);
        c.DateEdit(100, 1);
        c.FullEditText(50, 1);
    });
    const auto controls = Controls(page->controler->EBookFrame()).front();
    // The first edit is number 1, the date edit 2 and the last edit 3; labels take no number.
    ASSERT_EQ(controls.size(), 3u) << "the date edit makes nothing";
    EXPECT_EQ(controls[1]->grab().toImage().pixelColor(4, 4), QColor(255, 251, 240)) << "a value on the page's cream";
    EXPECT_EQ(controls[0]->geometry(), QRect(0, 0, 160, 51));
    EXPECT_EQ(controls[1]->geometry(), QRect(157, 0, 203, 51));
    // 357 is 157 + 203 - 3, the same pull-left the last edit would get if the date edit were not
    // there.
    EXPECT_EQ(controls[2]->geometry(), QRect(357, 0, 53, 26)) << "nor moves the cursor";
    EXPECT_EQ(page->controler->Control(2), nullptr);
    EXPECT_EQ(TEBookWidgetControler::Tag(controls[2]), 3) << "but takes its number";
}

TEST(BookFrame, FreedWithItsControler)
{
    // A QPointer watches the frame, so its deletion together with the controller can be observed
    // once the scope ends.
    QPointer<TEBookFrame> frame;
    {
        TEBookEdtControler controler;
        frame = controler.EBookFrame();
        controler.LoadEBook(GetCCMBookClass(RegisteredCCMForms().front()).Create(nullptr, nullptr, nullptr));
        EXPECT_TRUE(frame);
    }
    EXPECT_FALSE(frame) << "the controller frees its frame and every control";

    // Built before it is placed: no window of its own; placed in a shown window, it shows.
    {
        TEBookEdtControler controler;
        controler.LoadEBook(GetCCMBookClass(RegisteredCCMForms().front()).Create(nullptr, nullptr, nullptr));
        EXPECT_FALSE(controler.EBookFrame()->isVisible());
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        window.show();
        layout->addWidget(controler.EBookFrame());
        probe::settle();
        EXPECT_TRUE(controler.EBookFrame()->isVisible());
        EXPECT_FALSE(controler.EBookFrame()->isWindow());
    }

    // A dialog that goes first takes the frame with it; the controller then has nothing to free.
    auto window = std::make_unique<QWidget>();
    TEBookVieControler controler;
    controler.EBookFrame()->setParent(window.get());
    // Destroying the window also destroys its child frame, after which EBookFrame() is expected to
    // return null.
    window.reset();
    EXPECT_EQ(controler.EBookFrame(), nullptr);
}

} // namespace
