/*
 * Checks how the layout library arranges its widgets: where packing puts items, how groups,
 * captions, buttons, splitters and page tabs react to their setters, and how the probe helpers
 * find widgets by caption path or field name. Each test builds its own window or bare group, adds
 * items through the group factory methods, then shows it and calls probe::settle before reading
 * any geometry. Table-driven tests rebuild everything per case, so no case depends on an earlier
 * one.
 */
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/eveditors.h"
#include "library/ui/evgrouplayout.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evpagecontrol.h"
#include "tests/support/probe.h"

namespace {

// A bare control of a designed size, to see where the packing puts it.
QWidget *block(int w = 50, int h = 20)
{
    auto *b = new QWidget;
    // A fixed size pins both the minimum and the maximum, so packing can move the widget but never
    // resize it; the Packing tests rely on this to get 52-pixel items.
    b->setFixedSize(w, h);
    return b;
}

TEST(GroupCaption, BorderFollowsCaptionAndCaptionUnhides)
{
    // Each case applies its steps in order, so {Hide, SetText} hides first and then checks whether
    // a caption makes the group visible again.
    enum Step { SetEmpty, SetText, Hide };
    const struct {
        const char *name;
        std::vector<Step> steps;
        bool border, hidden;
    } cases[] = {
        {"new group", {}, false, false},
        {"captioned", {SetText}, true, false},
        {"caption unhides", {Hide, SetText}, true, false},
        {"caption removed: no border, still shown", {SetText, SetEmpty}, false, false},
        {"empty caption leaves a hidden group hidden", {Hide, SetEmpty}, false, true},
    };
    // A fresh window and control per case keeps one case's caption or visibility out of the next.
    for (const auto &c : cases) {
        QWidget window;
        TevLayOutControl lc(&window);
        TevLayoutGroup *g = lc.Group()->NewSubGroup(avTop, ahClient, QString());
        for (Step s : c.steps) {
            if (s == Hide)
                g->hide();
            else
                g->SetCaption(s == SetText ? QStringLiteral("查詢條件") : QString());
        }
        EXPECT_EQ(g->HasBorder(), c.border) << c.name;
        EXPECT_EQ(g->isHidden(), c.hidden) << c.name;
    }
}

TEST(RootGroup, MadeOnFirstReadWithTheDirectionOfThatRead)
{
    QWidget w1, w2, w3, w4;
    TevLayOutControl plain(&w1);
    // A control built without a caption has no root group until Group or HeriGroup is first
    // called.
    EXPECT_EQ(plain.ExistingGroup(), nullptr);

    TevLayOutControl captioned(&w2, QStringLiteral("案件列表"));
    // A caption given to the constructor creates the root group at once and gives it a border.
    ASSERT_NE(captioned.ExistingGroup(), nullptr);
    EXPECT_EQ(captioned.Group()->Caption(), QStringLiteral("案件列表"));
    EXPECT_TRUE(captioned.Group()->HasBorder());

    // The first read fixes the direction: HeriGroup first gives a horizontal root, and a later
    // Group call returns that same group rather than a new one.
    TevLayOutControl heriFirst(&w3);
    TevLayoutGroup *h = heriFirst.HeriGroup();
    EXPECT_TRUE(h->IsHorizontal());
    EXPECT_EQ(heriFirst.Group(), h);

    TevLayOutControl groupFirst(&w4);
    TevLayoutGroup *v = groupFirst.Group();
    EXPECT_FALSE(v->IsHorizontal());
    EXPECT_EQ(groupFirst.HeriGroup(), v);
}

TEST(RootGroup, ButtonGroupAlwaysStandsFirst)
{
    const struct {
        int before, after;
    } cases[] = {{0, 0}, {1, 0}, {3, 2}, {0, 2}};
    for (const auto &c : cases) {
        QWidget window;
        TevLayOutControl lc(&window);
        for (int i = 0; i < c.before; ++i)
            lc.Group()->NewControl(avTop, ahLeft, block(), QStringLiteral("前%1").arg(i));
        TevLayoutGroup *buttons = lc.ButtonGroup();
        for (int i = 0; i < c.after; ++i)
            lc.Group()->NewControl(avTop, ahLeft, block(), QStringLiteral("後%1").arg(i));
        EXPECT_EQ(lc.Group()->Packing()->indexOfWidget(buttons), 0) << c.before << "/" << c.after;
        // A second ButtonGroup call returns the group made by the first.
        EXPECT_EQ(lc.ButtonGroup(), buttons);
        EXPECT_TRUE(buttons->IsHorizontal());
        EXPECT_FALSE(buttons->HasBorder());
    }
}

// Positions along the axis of four 52-pixel items (50 + the item's 1-pixel offsets) in a 400-pixel
// group with 2 pixels between items.
TEST(Packing, LeadingClientAndTrailingItemsInCreationOrder)
{
    struct Case {
        const char *name;
        Qt::Orientation orientation;
        // The trailing 3 is used only by the centred case; the mapping below turns each code into
        // ahLeft/ahClient/ahRight/ahCenter or avTop/avClient/avBottom/avCenter.
        std::vector<int> align; // 0 leading, 1 client, 2 trailing, 3 centre
        std::vector<int> pos;
        std::vector<int> length;
    };
    // Worked numbers: leading items sit at 0 and 52+2=54; trailing items count back from
    // 400-52=348, then 348-54=294; one client gets 400-52-52-2-2=292; two clients split 400-2=398
    // into 199 each, the second starting at 201; centred is (400-52)/2=174. Vertical items are 22
    // high, so bottom is 400-22=378.
    const Case cases[] = {
        {"left and right interleaved", Qt::Horizontal, {0, 2, 0, 2}, {0, 294, 54, 348}, {52, 52, 52, 52}},
        {"client takes the rest", Qt::Horizontal, {0, 1, 2}, {0, 54, 348}, {52, 292, 52}},
        {"two clients share", Qt::Horizontal, {1, 1}, {0, 201}, {199, 199}},
        {"right items keep their order", Qt::Horizontal, {2, 2, 2}, {240, 294, 348}, {52, 52, 52}},
        {"centred alone", Qt::Horizontal, {3}, {174}, {52}},
        {"top and bottom", Qt::Vertical, {2, 0, 0}, {378, 0, 24}, {22, 22, 22}},
        {"client between top and bottom", Qt::Vertical, {0, 1, 2}, {0, 24, 378}, {22, 352, 22}},
    };
    for (const Case &c : cases) {
        TevLayoutGroup g;
        g.SetHorizontal(c.orientation == Qt::Horizontal);
        std::vector<TevLayoutItem *> items;
        for (int a : c.align) {
            const bool h = c.orientation == Qt::Horizontal;
            // The off-axis alignment is fixed at ahLeft or avTop, so only the alignment along the
            // packing axis varies between cases.
            const TdxLayoutAlignHorz horz = h ? (a == 0       ? ahLeft
                                                     : a == 1 ? ahClient
                                                     : a == 2 ? ahRight
                                                              : ahCenter)
                                              : ahLeft;
            const TdxLayoutAlignVert vert = h ? avTop
                                              : (a == 0       ? avTop
                                                     : a == 1 ? avClient
                                                     : a == 2 ? avBottom
                                                              : avCenter);
            items.push_back(g.NewControl(vert, horz, block(), QString()));
        }
        // Geometry is only read after showing and settling, because positions are assigned by the
        // layout pass, not by NewControl.
        g.resize(400, 400);
        g.show();
        probe::settle();
        for (size_t i = 0; i < items.size(); ++i) {
            const QRect r = items[i]->geometry();
            const bool h = c.orientation == Qt::Horizontal;
            EXPECT_EQ(h ? r.x() : r.y(), c.pos[i]) << c.name << " item " << i;
            EXPECT_EQ(h ? r.width() : r.height(), c.length[i]) << c.name << " item " << i;
        }
    }
}

TEST(Packing, CrossAxisAlignmentOfEachItem)
{
    const struct {
        TdxLayoutAlignVert vert;
        int y, height;
    } cases[] = {{avTop, 0, 22}, {avCenter, 39, 22}, {avBottom, 78, 22}, {avClient, 0, 100}};
    for (const auto &c : cases) {
        TevLayoutGroup g;
        g.SetHorizontal(true);
        auto *control = new QWidget;
        // Only the height can grow: the maximum width holds the control at 50 while the minimum
        // height of 20 leaves avClient room to stretch it vertically.
        control->setMinimumSize(50, 20);
        control->setMaximumWidth(50);
        TevLayoutItem *item = g.NewControl(c.vert, ahLeft, control, QString());
        g.resize(300, 100);
        g.show();
        probe::settle();
        EXPECT_EQ(item->geometry().y(), c.y) << c.vert;
        EXPECT_EQ(item->geometry().height(), c.height) << c.vert;
    }
}

TEST(Packing, HiddenItemsLeaveNoGap)
{
    TevLayoutGroup g;
    g.SetHorizontal(true);
    TevLayoutItem *a = g.NewControl(avTop, ahLeft, block(), QString());
    TevLayoutItem *b = g.NewControl(avTop, ahLeft, block(), QString());
    TevLayoutItem *c = g.NewControl(avTop, ahLeft, block(), QString());
    b->hide();
    g.resize(400, 40);
    g.show();
    probe::settle();
    EXPECT_EQ(a->x(), 0);
    // With b hidden, c takes b's place at 52+2=54 instead of 108.
    EXPECT_EQ(c->x(), 54);
}

TEST(ItemCaptions, VerticalGroupsShareOneCaptionWidth)
{
    QWidget window;
    TevLayOutControl lc(&window);
    TevLayoutGroup *form = lc.Group();
    TevLayoutItem *shortItem = form->NewControl(avTop, ahLeft, block(), QStringLiteral("名稱"));
    TevLayoutItem *longItem = form->NewControl(avTop, ahLeft, block(), QStringLiteral("場所地址及說明"));
    TevLayoutItem *own = form->NewControl(avTop, ahLeft, block(), QStringLiteral("~"));
    // Opting out of auto alignment leaves this caption at its own narrower width instead of the
    // shared one.
    own->SetAutoAligned(false);
    TevLayoutItem *top = form->NewControl(avTop, ahLeft, block(), QStringLiteral("備註"));
    // clTop puts the caption above the control, so this item is also left out of the shared width.
    top->Layout(clTop);

    // Captions in a horizontal sub-group are not widened to match the vertical form's captions.
    TevLayoutGroup *row = lc.Group()->NewSubHoriGroup(avTop, ahClient, QString());
    TevLayoutItem *rowA = row->NewControl(avTop, ahLeft, block(), QStringLiteral("起"));
    row->NewControl(avTop, ahLeft, block(), QStringLiteral("結束日期"));

    window.resize(500, 400);
    window.show();
    probe::settle();
    EXPECT_EQ(shortItem->CaptionLabel()->width(), longItem->CaptionLabel()->width());
    // Equal caption widths make the controls of the short and long items start at the same x.
    EXPECT_EQ(shortItem->Control()->x(), longItem->Control()->x());
    EXPECT_LT(own->CaptionLabel()->width(), longItem->CaptionLabel()->width());
    EXPECT_LT(rowA->CaptionLabel()->width(), longItem->CaptionLabel()->width());
    // A top caption stands above its control.
    EXPECT_LT(top->CaptionLabel()->y() + top->CaptionLabel()->height(), top->Control()->y() + 1);
}

TEST(Buttons, WidthFollowsTheCaptionsCodePage950Bytes)
{
    const struct {
        const char *caption;
        int width;
    } cases[] = {
        {"存檔(xls)", 82},      // 9 bytes
        {"讀取資料", 75},       // 8 bytes -> 74, default wins
        {" 確 認 ", 75},        // 7 bytes
        {"新增案件(&N)", 98},   // "&" not counted: 11 bytes
        {"匯出Excel檔案", 114}, // 13 bytes
    };
    QWidget window;
    TevLayOutControl lc(&window);
    for (const auto &c : cases) {
        TevAction *a = lc.NewAction(QString::fromUtf8(c.caption));
        // All buttons go into the same button group, so each case also checks that the layout item
        // is linked back to its button.
        TevButton *b = lc.ButtonGroup()->NewButton(a, ahRight, avTop);
        EXPECT_EQ(b->width(), c.width) << c.caption;
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
        ASSERT_NE(b->LayoutItem, nullptr);
        EXPECT_EQ(b->LayoutItem->Control(), b);
        EXPECT_EQ(b->LayoutItem->AlignHorz(), ahRight);
    }
}

TEST(Buttons, DropDownMenuGrowsTheButtonOnce)
{
    QWidget window;
    TevLayOutControl lc(&window);
    TevButton *b = lc.ButtonGroup()->NewButton(lc.NewAction(QStringLiteral("列印")), ahLeft, avTop);
    const int width = b->width();
    b->AddDropDownButton(lc.NewAction(QStringLiteral("預覽")));
    b->AddDropDownSeparator();
    b->AddDropDownButton(lc.NewAction(QStringLiteral("存成PDF")));
    ASSERT_NE(b->DropDownMenu(), nullptr);
    // Only the first drop-down entry widens the button by 10; the separator and the second entry
    // leave the width unchanged.
    EXPECT_EQ(b->width(), width + 10);
    QStringList entries;
    for (QAction *a : b->DropDownMenu()->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(entries, (QStringList{QStringLiteral("預覽"), QStringLiteral("-"), QStringLiteral("存成PDF")}));
    b->HintMessage(QStringLiteral("列印受理單"));
    EXPECT_EQ(b->toolTip(), QStringLiteral("列印受理單"));
}

// The main part runs the button's own action; the arrow opens the menu, whose entries run theirs.
TEST(Buttons, DropDownButtonRunsItsActionAndItsArrowOpensTheMenu)
{
    QWidget window;
    TevLayOutControl lc(&window);
    QStringList ran;
    TevButton *b = lc.ButtonGroup()->NewButton(
        lc.NewAction(QStringLiteral("列印"), [&] { ran << QStringLiteral("列印"); }), ahLeft, avTop);
    TevAction *preview = lc.NewAction(QStringLiteral("預覽"), [&] { ran << QStringLiteral("預覽"); });
    b->AddDropDownButton(preview);
    window.show();
    probe::settle();
    // The arrow part is only meaningful after show and settle; it must be non-empty and end at the
    // button's last pixel column.
    const QRect arrow = b->ArrowPart();
    ASSERT_FALSE(arrow.isEmpty());
    EXPECT_EQ(arrow.right(), b->width() - 1);

    // A click at x=5 lands on the main part, well away from the arrow, runs only the button's own
    // action and opens no popup.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, b->height() / 2));
    probe::settle();
    EXPECT_EQ(ran, QStringList{QStringLiteral("列印")});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // The arrow opens the menu and runs nothing by itself; choosing an entry runs that entry.
    QPointer<QWidget> popup;
    // Queued before the press so it runs from the event loop while the popup is open; it records
    // the popup and chooses the preview entry with Return.
    QTimer::singleShot(0, [&] {
        popup = QApplication::activePopupWidget();
        if (auto *menu = qobject_cast<QMenu *>(popup.data())) {
            menu->setActiveAction(preview);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    // Pressing on the arrow's centre opens the menu; the button's own action must not run a second
    // time.
    QTest::mousePress(b, Qt::LeftButton, {}, arrow.center());
    probe::settle();
    EXPECT_EQ(popup.data(), b->DropDownMenu());
    EXPECT_EQ(ran, (QStringList{QStringLiteral("列印"), QStringLiteral("預覽")}));
    // After the menu closes the button must not be left drawn as pressed.
    EXPECT_FALSE(b->isDown());
}

TEST(Probe, FindsDataAwareEditorsByFieldName)
{
    QWidget window;
    TevLayOutControl lc(&window);
    TevTextEdit *name = lc.Group()->NewTextEdit(avTop, ahLeft, QStringLiteral("場所名稱"), 20);
    // Marking an editor with a field name also sets its object name, which is checked below as
    // "ed" followed by the field.
    markFieldEditor(name, QStringLiteral("CGMNAME"));
    TevTextEdit *other = lc.Group()->NewTextEdit(avTop, ahLeft, QStringLiteral("地址"), 20);
    markFieldEditor(other, QStringLiteral("CGMADDR"));
    EXPECT_EQ(probe::fieldEditor(&window, QStringLiteral("CGMNAME")), name);
    // Lookup ignores case: "cgmaddr" finds the editor marked CGMADDR.
    EXPECT_EQ(probe::fieldEditor(&window, QStringLiteral("cgmaddr")), other);
    EXPECT_EQ(name->objectName(), QStringLiteral("edCGMNAME"));
    // An unknown field name throws probe::Error rather than returning null.
    EXPECT_THROW(probe::fieldEditor(&window, QStringLiteral("CGMTEL")), probe::Error);
    EXPECT_NE(probe::dump(&window).indexOf(QStringLiteral("field=CGMNAME")), -1);
}

TEST(DesignedWidth, KeptUnlessTheItemIsClientAligned)
{
    const struct {
        TdxLayoutAlignHorz horz;
        bool stretched;
    } cases[] = {{ahLeft, false}, {ahRight, false}, {ahCenter, false}, {ahClient, true}};
    for (const auto &c : cases) {
        QWidget window;
        TevLayOutControl lc(&window);
        TevTextEdit *edit = lc.Group()->NewTextEdit(avTop, c.horz, QStringLiteral("場所名稱"), 30);
        window.resize(600, 200);
        window.show();
        probe::settle();
        // The designed width is the same in every case, whatever the alignment.
        EXPECT_EQ(designedWidth(edit), 246);
        if (c.stretched) {
            EXPECT_GT(edit->width(), 400) << c.horz;
            // The caption keeps its own width; the control takes the rest of the line.
            EXPECT_EQ(edit->geometry().right() + 2, edit->LayoutItem->width()) << c.horz;
        } else {
            EXPECT_EQ(edit->width(), 246) << c.horz;
        }
        // Changing the alignment later applies the rule again.
        edit->LayoutItem->SetAlignHorz(c.stretched ? ahLeft : ahClient);
        probe::settle();
        EXPECT_EQ(edit->width() == 246, c.stretched) << c.horz;
    }
}

// The bar spans its group between the items around it; it is grabbed far from its corner.
TEST(Splitter, TheBarSpansItsGroupAndDraggingResizesTheItemBeforeIt)
{
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal group" : "vertical group");
        TevLayoutGroup g;
        g.SetHorizontal(horizontal);
        auto *first = new QWidget;
        first->setMinimumSize(10, 10);
        // In a horizontal group the first item fills vertically and packs from the left; in a
        // vertical one it fills horizontally and packs from the top.
        TevLayoutItem *a = horizontal ? g.NewControl(avClient, ahLeft, first, QString())
                                      : g.NewControl(avTop, ahClient, first, QString());
        // A 100-pixel minimum along the axis keeps the first item wide enough that a 30-pixel drag
        // is not clamped.
        if (horizontal)
            a->setMinimumWidth(100);
        else
            a->setMinimumHeight(100);
        QWidget *bar = g.NewSpliterItem();
        auto *second = new QWidget;
        second->setMinimumSize(10, 10);
        TevLayoutItem *b = g.NewControl(avClient, ahClient, second, QString());
        g.resize(400, 300);
        g.show();
        probe::settle();
        auto along = [horizontal](const QWidget *w) { return horizontal ? w->width() : w->height(); };
        auto across = [horizontal](const QWidget *w) { return horizontal ? w->height() : w->width(); };
        auto start = [horizontal](const QWidget *w) { return horizontal ? w->x() : w->y(); };
        // The bar is 7 pixels along the axis, spans the whole content across it, and starts one
        // layout spacing after the first item ends.
        EXPECT_EQ(along(bar), 7);
        EXPECT_EQ(across(bar), across(g.Content()));
        EXPECT_GT(across(bar), 200);
        EXPECT_EQ(start(bar), start(a) + along(a) + g.Content()->layout()->spacing());
        EXPECT_EQ(bar->cursor().shape(), horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);

        const int before = along(a);
        // The grip is 3 pixels into the bar but 250 or 350 pixels along it, far from the bar's
        // corner.
        const QPoint grip = horizontal ? QPoint(3, 250) : QPoint(350, 3);
        const QPoint moved = grip + (horizontal ? QPoint(30, 0) : QPoint(0, 30));
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        QTest::mouseMove(bar, moved);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, moved);
        probe::settle();
        // Dragging 30 pixels grows the item before the bar by exactly 30 while the second item
        // still ends at the group's edge, 400 or 300.
        EXPECT_EQ(along(a), before + 30);
        EXPECT_EQ(start(b) + along(b), horizontal ? 400 : 300);
    }
}

TEST(ExpandButton, CollapsingHidesTheContent)
{
    QWidget window;
    TevLayOutControl lc(&window);
    // The trailing true makes the group expandable, which AllowExpand confirms below.
    TevLayoutGroup *g = lc.Group()->NewSubGroup(avTop, ahClient, QStringLiteral("附件"), true);
    TevLayoutItem *inside = g->NewControl(avTop, ahLeft, block(), QStringLiteral("檔名"));
    window.show();
    probe::settle();
    EXPECT_TRUE(g->AllowExpand());
    EXPECT_TRUE(probe::shown(inside));
    // Collapsing hides the content at once, with no settle needed.
    g->SetExpanded(false);
    EXPECT_FALSE(probe::shown(inside));
    // The test expects Show32ExpandButton(true) to make the collapsed content shown again.
    g->Show32ExpandButton(true);
    EXPECT_TRUE(probe::shown(inside));
}

TEST(Probe, FindsByCaptionPathAndReportsAmbiguity)
{
    QWidget window;
    TevLayOutControl lc(&window);
    TevLayoutGroup *files = lc.Group()->NewSubGroup(avTop, ahClient, QStringLiteral("附件"));
    TevLayoutGroup *forms = lc.Group()->NewSubGroup(avTop, ahClient, QStringLiteral("消防設備檢查表"));
    TevButton *delFile = files->NewButton(lc.NewAction(QStringLiteral("刪除")), ahLeft, avTop);
    TevButton *delForm = forms->NewButton(lc.NewAction(QStringLiteral("刪除")), ahLeft, avTop);

    // The same caption in two groups is told apart by prefixing the group caption with a slash.
    EXPECT_EQ(probe::button(&window, QStringLiteral("附件/刪除")), delFile);
    EXPECT_EQ(probe::button(&window, QStringLiteral("消防設備檢查表/刪除")), delForm);
    // A bare caption matching two buttons throws instead of picking one; a caption matching none
    // throws too.
    EXPECT_THROW(probe::button(&window, QStringLiteral("刪除")), probe::Error);
    EXPECT_THROW(probe::button(&window, QStringLiteral("新增")), probe::Error);
    EXPECT_EQ(probe::group(&window, QStringLiteral("附件")), files);
    EXPECT_EQ(probe::item(&window, QStringLiteral("附件/刪除")), delFile->LayoutItem);
}

TEST(PageTabs, NewLayOutControlPutsTheCaptionOnTheTabOnly)
{
    QWidget window;
    TevPageControl *pages = TevPageControl::CreateByOwner(&window);
    // The new page's caption becomes the tab text only; the control's root group is still not
    // created.
    TevLayOutControl *lc = pages->NewLayOutControl(QStringLiteral("檢修申報"));
    EXPECT_EQ(pages->count(), 1);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("檢修申報"));
    EXPECT_EQ(lc->ExistingGroup(), nullptr);
    EXPECT_EQ(lc->Group()->Caption(), QString());
    // A root group made later by Group has no caption and so no border, unlike one made by a
    // captioned constructor.
    EXPECT_FALSE(lc->Group()->HasBorder());
    EXPECT_TRUE(pages->widget(0)->isAncestorOf(lc));
}

} // namespace
