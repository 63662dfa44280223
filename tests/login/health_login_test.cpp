// The health-insurance card's login through pcscd and the virtual reader: with the test
// access code no card is read and the user ID is empty.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

#include "../cards/pcscd_rig.h"
#include "fireserver/server.h"
#include "frame/main/config.h"
#include "frame/main/mainform.h"
#include "frame/main/singleinstance.h"
#include "frame/main/startup.h"
#include "login/login.h"
#include "modaldriver.h"
#include "probe/probe.h"
#include "ui/evbutton.h"
#include "ui/everror.h"
#include "window/statusbar.h"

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
    {
        ModalDriver driver;
        driver.then(QStringLiteral("LoginChoDlg"),
                    [](QDialog *dialog) { probe::button(dialog, QStringLiteral("健保卡登入"))->Click(); });
        client = StartClient(config, steps, instance);
        EXPECT_EQ(driver.seen, QStringList{QStringLiteral("LoginChoDlg")}); // no confirmation either
    }
    ASSERT_EQ(client.exitCode, ExitNormal);
    ASSERT_TRUE(client.form);
    EXPECT_EQ(client.form->UserInfo.UserID, QString());
    EXPECT_EQ(client.form->StatusBar->InfoPanel()->text(), QStringLiteral("使用者:"));
    const auto session = server.sessions().find(kTestAccessCode.toStdString());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->userId, "");
    EXPECT_EQ(session->userName, "");
    client.form.reset();
    everror::setHandler({});
}

} // namespace
