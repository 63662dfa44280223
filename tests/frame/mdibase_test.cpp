#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include "library/window/mdibase.h"
#include "tests/support/probe.h"

namespace {

// A module window whose constructor gives its caption, as module windows do.
class CaptionedWindow : public TMDIBASE
{
public:
    explicit CaptionedWindow(const QString &caption) { setWindowTitle(caption); }
};

class WindowBarTest : public ::testing::Test
{
protected:
    WindowBarTest()
    {
        host.setCentralWidget(area);
        bar = new TWindowBar(area, &host);
        host.addToolBar(Qt::BottomToolBarArea, bar);
        SetWindowBar(bar);
        host.show();
    }
    ~WindowBarTest() override { SetWindowBar(nullptr); }

    QStringList captions() const
    {
        QStringList texts;
        for (QAction *button : bar->Buttons())
            texts << button->text();
        return texts;
    }
    QStringList pressed() const
    {
        QStringList texts;
        for (QAction *button : bar->Buttons())
            if (button->isChecked())
                texts << button->text();
        return texts;
    }

    QMainWindow host;
    QMdiArea *area = new QMdiArea;
    TWindowBar *bar = nullptr;
};

TEST_F(WindowBarTest, OneExclusiveButtonPerWindowFollowingActivation)
{
    EXPECT_TRUE(bar->isVisibleTo(&host));
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("使用中視窗"));
    QPointer<TMDIBASE> a = TMDIBASE::New<CaptionedWindow>(QStringLiteral("甲"));
    QPointer<TMDIBASE> b = TMDIBASE::New<CaptionedWindow>(QStringLiteral("乙"));
    QPointer<TMDIBASE> c = TMDIBASE::New<CaptionedWindow>(QStringLiteral("丙"));
    probe::settle();
    ASSERT_EQ(area->subWindowList().size(), 3);
    EXPECT_TRUE(c->isMaximized());
    EXPECT_EQ(captions(), (QStringList{"甲", "乙", "丙"}));
    EXPECT_EQ(pressed(), QStringList{QStringLiteral("丙")});

    // A click on a button presses it and brings its window forward.
    bar->ButtonOf(a)->trigger();
    probe::settle();
    EXPECT_EQ(area->activeSubWindow(), a.data());
    EXPECT_EQ(pressed(), QStringList{QStringLiteral("甲")});

    // A minimised window comes back from its button.
    a->showMinimized();
    probe::settle();
    bar->ButtonOf(a)->trigger();
    probe::settle();
    EXPECT_FALSE(a->isMinimized());
    EXPECT_EQ(area->activeSubWindow(), a.data());

    // Activating a window by other means presses its button.
    area->setActiveSubWindow(b);
    probe::settle();
    EXPECT_EQ(pressed(), QStringList{QStringLiteral("乙")});

    // The caption on the button is the one the window had when it was made.
    b->setWindowTitle(QStringLiteral("乙 (已改)"));
    probe::settle();
    EXPECT_TRUE(captions().contains(QStringLiteral("乙")));
    EXPECT_FALSE(captions().contains(QStringLiteral("乙 (已改)")));

    // Closing the active window frees it and removes only its button.
    b->close();
    probe::settle();
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(captions(), (QStringList{"甲", "丙"}));
    EXPECT_LE(pressed().size(), 1);
    a->close();
    c->close();
    probe::settle();
    EXPECT_TRUE(captions().isEmpty());
}

TEST(DebugMarker, FollowsTheMarkerFileAtEveryCallIncludingLinks)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("diagnostic"));
    const QString target = dir.filePath(QStringLiteral("target"));
    SetDebugMarkerPath(marker);
    EXPECT_FALSE(HasDebugMarker());
    QFile(target).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(target, marker));
    EXPECT_TRUE(HasDebugMarker());
    QFile::remove(target); // a dangling link is no marker
    EXPECT_FALSE(HasDebugMarker());
    QFile::remove(marker);
    QFile(marker).open(QIODevice::WriteOnly);
    EXPECT_TRUE(HasDebugMarker());
    SetDebugMarkerPath(QString());
    EXPECT_EQ(DebugMarkerPath(), kDefaultDebugMarkerPath);
}

} // namespace

// Qt's own texts are Traditional Chinese: the module windows' system menu and standard buttons.
TEST(QtTexts, StandardMenusAndButtonsSpeakTraditionalChinese)
{
    QMdiArea area;
    QMdiSubWindow *window = area.addSubWindow(new QWidget);
    area.show();
    QStringList entries;
    for (const QAction *a : window->systemMenu()->actions())
        entries << a->text().remove(u'&');
    EXPECT_TRUE(entries.contains(QStringLiteral("關閉(C)"))) << entries.join(u'|').toStdString();
    EXPECT_FALSE(entries.contains(QStringLiteral("Close")));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_TRUE(buttons.button(QDialogButtonBox::Cancel)->text().startsWith(QStringLiteral("取消")))
        << buttons.button(QDialogButtonBox::Cancel)->text().toStdString();
}

TEST(QtTexts, TheClientHasItsOwnIcon)
{
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    const QImage picture = icon.pixmap(64, 64).toImage();
    EXPECT_EQ(picture.pixelColor(4, 32), QColor(178, 34, 34)); // the red badge
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);            // round corners
}
