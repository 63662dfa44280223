// The health-insurance card's login through pcscd and the virtual reader: with the test
// access code no card is read and the user ID is empty, which the reference server refuses.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

#include "../cards/pcscd_rig.h"
#include "frame/login/login.h"
#include "frame/main/core/config.h"
#include "frame/main/core/singleinstance.h"
#include "frame/main/mainform.h"
#include "frame/main/startup.h"
#include "library/ui/evbutton.h"
#include "library/ui/everror.h"
#include "library/window/statusbar.h"
#include "modaldriver.h"
#include "server/core/server.h"
#include "tests/support/probe.h"

namespace {

TEST(HealthCardLogin, TestAccessCodeReadsNoCard)
{
    if (!kTestAccessCodeAccepted)
        GTEST_SKIP() << "built without the test access code";
    std::string whyNot;
    const std::unique_ptr<PcscdRig> pcscd = PcscdRig::start(whyNot);
    if (!pcscd) {
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "pcscd is needed in CI: " << whyNot;
        GTEST_SKIP() << whyNot;
    }
    fireserver::Server server;
    server.start();
    QTemporaryDir folder;
    FrameConfig config;
    config.baseUrl = QString::fromStdString(server.baseUrl());
    config.programDir = folder.path();
    config.arguments = {folder.filePath(QStringLiteral("fire-client")), kTestAccessCode};
    config.markerPath = folder.filePath(QStringLiteral("no-marker"));
    SingleInstance instance(folder.path());
    ClientStartupSteps steps(config);

    ClientStart client;
    probe::DialogScript script;
    script.allowMessages();
    {
        ModalDriver driver;
        driver.then(QStringLiteral("LoginChoDlg"),
                    [](QDialog *dialog) { probe::button(dialog, QStringLiteral("健保卡登入"))->Click(); });
        client = StartClient(config, steps, instance);
        EXPECT_EQ(driver.seen, QStringList{QStringLiteral("LoginChoDlg")}); // no confirmation either
    }
    // The login went out without a user ID, and the server's refusal says so.
    EXPECT_EQ(client.exitCode, ExitLoginFailed);
    EXPECT_FALSE(client.form);
    ASSERT_EQ(script.messages().size(), 1) << script.messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(script.messages().value(0).contains(QStringLiteral("使用者代號不可空白")))
        << script.messages().value(0).toStdString();
    EXPECT_FALSE(server.sessions().find(kTestAccessCode.toStdString()));
    client.form.reset();
    everror::setHandler({});
}

} // namespace
