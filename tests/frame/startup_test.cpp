/*
 * Runs StartClient through a table of start cases. Each case sets whether another instance holds
 * the folder, what the update step returns, and how login behaves. It then checks the exit code,
 * how many times update and login ran, and which messages were shown. A start that reaches
 * ExitNormal must also show its window, and a later start must bring that window forward out of
 * its minimised state.
 */
#include "framefixture.h"

#include <QApplication>
#include <QSignalSpy>

#include "frame/main/core/singleinstance.h"

namespace {

// The start order: each step that fails ends the program before the next one runs.
TEST_F(FrameTest, StartOrderEndsAtTheFirstFailingStep)
{
    // messages are the dialog texts that must be acknowledged, in order; an empty list means no
    // dialog may appear.
    struct Case {
        const char *name;
        bool otherInstance;
        bool update;
        std::function<bool(TMainForm &, int)> login;
        int exitCode;
        int updateCalls, loginCalls;
        QStringList messages;
    };
    const Case cases[] = {
        {"other instance runs", true, true, nullptr, ExitOtherInstance, 0, 0, {}},
        {"update started or failed", false, false, nullptr, ExitNoUpdate, 1, 0, {}},
        {"login cancelled", false, true, [](TMainForm &, int) { return false; }, ExitLoginFailed, 1, 1, {}},
        {"login raises",
         false,
         true,
         [](TMainForm &, int) -> bool { throw EvException(QStringLiteral("無法連線至伺服器")); },
         ExitLoginFailed,
         1,
         1,
         {QStringLiteral("無法連線至伺服器")}},
        // A lost session inside the first login is that login's error: no second login.
        {"login meets no session",
         false,
         true,
         [](TMainForm &f, int) {
             f.QorService->PreViewCCM(QStringLiteral("CCM-1"));
             return true;
         },
         ExitLoginFailed,
         1,
         1,
         {QStringLiteral("An exception was raised on the server: 使用者未登入")}},
        {"logged in", false, true, nullptr, ExitNormal, 1, 1, {}},
    };
    for (const Case &c : cases) {
        QTemporaryDir instanceFolder;
        SingleInstance running(instanceFolder.path());
        QSignalSpy asked(&running, &SingleInstance::activationRequested);
        // running claims the folder first, so self finds it taken and StartClient stops with
        // ExitOtherInstance.
        if (c.otherInstance) {
            ASSERT_TRUE(running.CheckOneInstance());
        }
        SingleInstance self(instanceFolder.path());
        StubSteps stub;
        stub.updateResult = c.update;
        stub.login = c.login;
        probe::DialogScript script;
        // One acknowledge is queued per expected message, so each error dialog is answered instead
        // of blocking the test.
        for (int i = 0; i < c.messages.size(); ++i)
            script.acknowledge();

        ClientStart start = StartClient(config(), stub, self);
        EXPECT_EQ(start.exitCode, c.exitCode) << c.name;
        // A form comes back only when the start ends in ExitNormal.
        EXPECT_EQ(bool(start.form), c.exitCode == ExitNormal) << c.name;
        EXPECT_EQ(stub.updateCalls, c.updateCalls) << c.name;
        EXPECT_EQ(stub.loginCalls, c.loginCalls) << c.name;
        EXPECT_EQ(script.messages(), c.messages) << c.name;
        if (c.otherInstance) {
            EXPECT_TRUE(asked.count() == 1 || asked.wait(3000)) << c.name;
        }
        if (start.form) {
            EXPECT_TRUE(start.form->isVisible());
            EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("霽嶺市防火管理申報系統"));
            // A later start brings this window forward, restoring it when minimised.
            start.form->showMinimized();
            // settle lets the minimise take effect before the activation request arrives.
            probe::settle();
            SingleInstance again(instanceFolder.path());
            EXPECT_FALSE(again.CheckOneInstance());
            // self won the folder inside StartClient, so it receives the request. Its spy is made
            // after again's check, so the request must arrive later through the event loop that
            // wait runs.
            QSignalSpy forward(&self, &SingleInstance::activationRequested);
            EXPECT_TRUE(forward.wait(3000));
            probe::settle();
            EXPECT_FALSE(start.form->isMinimized());
            EXPECT_TRUE(start.form->isVisible());
        }
        // Clears the error handler so a handler set during one case does not carry into the next.
        everror::setHandler({});
    }
}

} // namespace
