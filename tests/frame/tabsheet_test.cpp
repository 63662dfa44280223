/*
 * Tests OpenTabSheet on a TevPageControl. Each key gets one tab, matched exactly, and its frame is
 * built once. Reopening a key switches to its tab whatever title is passed. An empty key matches
 * the first page that has no key, or makes a keyed tab with the empty key. A frame that throws
 * leaves no tab behind. Also checks that TBaseFrame::CreateByParent fills its parent and can make
 * a layout control.
 */
#include <gtest/gtest.h>

#include "library/ui/evpagecontrol.h"
#include "library/window/frames.h"
#include "tests/support/probe.h"

namespace {

// Counts CountingFrame constructions. It is global across tests, so each test that reads it resets
// it first.
int framesBuilt = 0;

class CountingFrame : public TBaseFrame
{
public:
    explicit CountingFrame(QWidget *owner) : TBaseFrame(owner) { ++framesBuilt; }
};

class FailingFrame : public TBaseFrame
{
public:
    // Throwing from the constructor checks that OpenTabSheet removes the half-made tab.
    explicit FailingFrame(QWidget *owner) : TBaseFrame(owner) { throw std::runtime_error("frame failed"); }
};

QStringList tabIds(TevPageControl &pc)
{
    QStringList ids;
    for (int i = 0; i < pc.count(); ++i)
        ids << (qobject_cast<TxxTabSheet *>(pc.widget(i)) ? TabSheetID(pc.widget(i)) : QStringLiteral("<plain>"));
    return ids;
}

TEST(OpenTabSheet, OneTabPerKeyWithItsFrameBuiltOnce)
{
    TevPageControl pc;
    pc.NewTabSheet(QStringLiteral("清單"));
    framesBuilt = 0;
    QWidget *a = OpenTabSheet(&pc, QStringLiteral("案件A"), QStringLiteral("{A}"), FrameClass<CountingFrame>());
    QWidget *b = OpenTabSheet(&pc, QStringLiteral("案件B"), QStringLiteral("{B}"), FrameClass<CountingFrame>());
    EXPECT_EQ(pc.currentWidget(), b);
    // Key {A} finds the first tab: the new title is ignored, the tab keeps 案件A, and no frame is
    // built, so framesBuilt stays 2.
    QWidget *again = OpenTabSheet(&pc, QStringLiteral("另一標題"), QStringLiteral("{A}"), FrameClass<CountingFrame>());
    EXPECT_EQ(again, a);
    EXPECT_EQ(pc.currentWidget(), a);
    EXPECT_EQ(framesBuilt, 2);
    EXPECT_EQ(pc.tabText(pc.indexOf(a)), QStringLiteral("案件A"));
    ASSERT_EQ(a->findChildren<CountingFrame *>().size(), 1);
    EXPECT_EQ(a->findChildren<CountingFrame *>().first()->parentWidget(), a);
    // The key compares exactly.
    OpenTabSheet(&pc, QStringLiteral("案件a"), QStringLiteral("{a}"));
    EXPECT_EQ(tabIds(pc), (QStringList{"<plain>", "{A}", "{B}", "{a}"}));
}

TEST(OpenTabSheet, EmptyKeyMatchesTheFirstPageWithoutOne)
{
    struct Case {
        const char *name;
        bool plainFirst;
        QStringList expectedIds;
        int activeIndex;
    };
    const Case cases[] = {
        {"unkeyed list page", true, {"<plain>", "{A}"}, 0},
        {"no unkeyed page", false, {"{A}", ""}, 1}, // a new keyed tab with the empty key
    };
    for (const Case &c : cases) {
        TevPageControl pc;
        if (c.plainFirst)
            pc.NewTabSheet(QStringLiteral("清單"));
        OpenTabSheet(&pc, QStringLiteral("案件A"), QStringLiteral("{A}"));
        QWidget *page = OpenTabSheet(&pc, QStringLiteral("新案件"), QString());
        EXPECT_EQ(tabIds(pc), c.expectedIds) << c.name;
        EXPECT_EQ(pc.currentIndex(), c.activeIndex) << c.name;
        EXPECT_EQ(page, pc.currentWidget()) << c.name;
        // The second time the empty key finds that same page.
        EXPECT_EQ(OpenTabSheet(&pc, QStringLiteral("新案件"), QString()), page) << c.name;
        // The second open adds no page.
        EXPECT_EQ(pc.count(), c.expectedIds.size()) << c.name;
    }
}

TEST(OpenTabSheet, FailingFrameLeavesNoTabBehind)
{
    TevPageControl pc;
    pc.NewTabSheet(QStringLiteral("清單"));
    EXPECT_THROW(OpenTabSheet(&pc, QStringLiteral("案件A"), QStringLiteral("{A}"), FrameClass<FailingFrame>()),
                 std::runtime_error);
    // The tab made before the throw is gone, and the list page is current again.
    EXPECT_EQ(pc.count(), 1);
    EXPECT_EQ(pc.currentIndex(), 0);
    // A later try with a working frame makes the tab.
    QWidget *tab = OpenTabSheet(&pc, QStringLiteral("案件A"), QStringLiteral("{A}"), FrameClass<CountingFrame>());
    EXPECT_EQ(pc.count(), 2);
    EXPECT_EQ(TabSheetID(tab), QStringLiteral("{A}"));
}

TEST(BaseFrame, CreatedByParentFillsItAndTakesLayoutControls)
{
    QWidget parent;
    parent.resize(400, 300);
    TBaseFrame *frame = TBaseFrame::CreateByParent(&parent);
    parent.show();
    probe::settle();
    EXPECT_EQ(frame->parentWidget(), &parent);
    EXPECT_EQ(frame->size(), parent.size());
    // Compared through QFont so the family name is the one this system resolves for 標楷體.
    EXPECT_EQ(frame->font().family(), QFont(QStringLiteral("標楷體")).family());
    EXPECT_TRUE(frame->NewLayOutControl());
}

} // namespace
