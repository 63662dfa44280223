/*
 * Tests TevAction and TevButton inside a small shown window with a TevLayOutControl. Actions made
 * by NewAction take a run function and an update handler, either of which may be left out, and
 * buttons made from them follow the action's enabled and visible state. ErrorSink replaces the
 * everror handler for a test's lifetime so that messages are collected. The tests cover the idle
 * update pass, refusing a second click while the action runs, showing exceptions without losing
 * the button, and probe::trigger's refusals.
 */
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "tests/support/probe.h"

namespace {

// Collects what reaches the error display instead of showing it.
struct ErrorSink {
    QStringList shown;
    // The handler that was in place before, put back when the sink is destroyed.
    everror::Handler previous;
    ErrorSink()
    {
        previous = everror::setHandler([this](std::exception_ptr e) { shown << everror::messageOf(e); });
    }
    ~ErrorSink() { everror::setHandler(std::move(previous)); }
};

struct Window {
    QWidget window;
    // Declared after window, so it is built after the window and destroyed before it.
    TevLayOutControl lc{&window};
    Window()
    {
        window.resize(400, 200);
        window.show();
    }
};

TEST(Actions, UpdateHandlersRunWhenTheEventLoopGoesIdle)
{
    Window w;
    bool allowed = false;
    TevAction *a = w.lc.NewAction(QStringLiteral("刪除案件"), {}, [&](TevAction &self) { self.setEnabled(allowed); });
    TevButton *b = w.lc.ButtonGroup()->NewButton(a, ahRight, avTop);

    // With allowed false, this one update pass disables the action and the button with it.
    TevAction::updateAll();
    EXPECT_FALSE(b->isEnabled());

    // No explicit update: an event loop that waits runs the handlers by itself.
    allowed = true;
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(b->isEnabled());

    a->setVisible(false);
    // Hiding the action hides its button.
    EXPECT_TRUE(b->isHidden());
}

TEST(Buttons, ClickRunsTheActionAndIgnoresASecondClickWhileItRuns)
{
    // Each case clicks again from inside the running action, as a user does while the action
    // waits in a nested event loop (a modal dialog, a server call pumping messages).
    const struct {
        const char *name;
        bool nestedLoop;
        bool actionEnabledByUpdate;
    } cases[] = {
        {"direct second click", false, false},
        {"second click from a nested loop", true, false},
        {"idle update re-enables the action meanwhile", true, true},
    };
    // Each case gets a fresh window, and the expected run count is 1 even though the button is
    // clicked twice.
    for (const auto &c : cases) {
        Window w;
        int runs = 0;
        TevButton *b = nullptr;
        bool enabledInside = true;
        TevAction *a = nullptr;
        a = w.lc.NewAction(
            QStringLiteral("讀取資料"),
            [&] {
                ++runs;
                if (c.nestedLoop) {
                    QEventLoop loop;
                    QTimer::singleShot(0, &loop, [&] {
                        if (c.actionEnabledByUpdate) {
                            a->setEnabled(false);
                            TevAction::updateAll(); // enables the action again while it runs
                        }
                        b->click();
                        loop.quit();
                    });
                    loop.exec();
                } else {
                    b->Click();
                }
                // Read while the action is still running, to show that the button is disabled
                // meanwhile.
                enabledInside = b->isEnabled();
            },
            [](TevAction &self) { self.setEnabled(true); });
        b = w.lc.ButtonGroup()->NewButton(a, ahLeft, avTop);
        probe::settle();
        b->click();
        EXPECT_EQ(runs, 1) << c.name;
        EXPECT_FALSE(enabledInside) << c.name;
        EXPECT_TRUE(b->isEnabled()) << c.name;
    }
}

TEST(Buttons, AnExceptionIsShownAndTheButtonComesBack)
{
    const struct {
        const char *name;
        std::function<void()> fail;
        QString message;
    } cases[] = {
        {"user message", [] { throw EvException(QStringLiteral("伺服器已登出,請重新登入")); },
         QStringLiteral("伺服器已登出,請重新登入")},
        {"standard exception", [] { throw std::runtime_error("connection refused"); },
         QStringLiteral("connection refused")},
        {"anything else", [] { throw 42; }, QStringLiteral("發生未預期的錯誤")},
    };
    for (const auto &c : cases) {
        // The sink is built before the window, so the window goes first and the handler is
        // restored last.
        ErrorSink sink;
        Window w;
        TevAction *a = w.lc.NewAction(QStringLiteral("送出申請"), c.fail);
        TevButton *b = w.lc.ButtonGroup()->NewButton(a, ahLeft, avTop);
        // The exception stops at the button. The message is EvException's own text, what() of a
        // standard exception, or a fixed text for anything else.
        EXPECT_NO_THROW(b->click()) << c.name;
        EXPECT_EQ(sink.shown, QStringList{c.message}) << c.name;
        EXPECT_TRUE(b->isEnabled()) << c.name;
        EXPECT_FALSE(b->Running()) << c.name;
        // Menus and shortcuts reach the same display.
        EXPECT_NO_THROW(a->trigger());
        EXPECT_EQ(sink.shown.size(), 2) << c.name;
    }
}

TEST(Buttons, DefaultErrorDisplayIsTheMessageDialog)
{
    probe::DialogScript script;
    // With no sink here, the default error handler runs and the script records its single
    // ShowMessageDialog call.
    script.acknowledge();
    Window w;
    TevButton *b = w.lc.ButtonGroup()->NewButton(
        w.lc.NewAction(QStringLiteral("存檔(xls)"), [] { throw EvException(QStringLiteral("檔案無法寫入")); }), ahLeft,
        avTop);
    b->click();
    ASSERT_EQ(script.calls().size(), 1);
    EXPECT_EQ(script.calls().at(0).kind, QStringLiteral("ShowMessageDialog"));
    EXPECT_EQ(script.calls().at(0).message, QStringLiteral("檔案無法寫入"));
}

TEST(Probe, TriggerRefusesHiddenOrDisabledActions)
{
    Window w;
    int runs = 0;
    bool enabled = false;
    TevAction *a = w.lc.NewAction(
        QStringLiteral("受理單"), [&] { ++runs; }, [&](TevAction &self) { self.setEnabled(enabled); });
    w.lc.ButtonGroup()->NewButton(a, ahRight, avTop);
    TevAction *menuOnly = w.lc.NewAction(QStringLiteral("表件下載"), [&] { runs += 10; });

    // The update handler keeps the action disabled, so trigger throws and runs stays 0.
    EXPECT_THROW(probe::trigger(&w.window, QStringLiteral("受理單")), probe::Error);
    enabled = true;
    probe::trigger(&w.window, QStringLiteral("受理單"));
    EXPECT_EQ(runs, 1);
    // This action has no button, so trigger falls back to the action: 1 + 10 gives 11.
    probe::trigger(&w.window, QStringLiteral("表件下載"));
    EXPECT_EQ(runs, 11);
    menuOnly->setVisible(false);
    EXPECT_THROW(probe::trigger(&w.window, QStringLiteral("表件下載")), probe::Error);
}

} // namespace
