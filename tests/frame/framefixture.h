#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "frame/main/core/config.h"
#include "frame/main/mainform.h"
#include "frame/main/startup.h"
#include "library/ui/everror.h"
#include "library/window/mdibase.h"
#include "server/core/server.h"
#include "server/declarations/declarations.h"
#include "tests/support/probe.h"
#include "tests/support/serverfixture.h"

inline const QString kTestUserId = QStringLiteral("1234王小明");
inline const QString kTestUserName = QStringLiteral("王小明");
// A demo case of the test user that the department has accepted (seedDemo).
inline const QString kDemoCase = QStringLiteral("{0B6F4C22-8E1D-4A7B-9C35-D2E4F6A8B013}");

// The login and update steps as the frame calls them, without card or update: the login
// logs in through the window's own QorService, so the server binds the session as usual.
struct StubSteps : StartupSteps {
    int updateCalls = 0;
    int loginCalls = 0;
    bool updateResult = true;
    // Runs on each login; the default logs in as the test user and returns true.
    std::function<bool(TMainForm &, int call)> login;

    // Each login logs in as the card holder `id`: the last four characters of the ID number
    // followed by the holder's name.
    void loginAs(const QString &id)
    {
        login = [id](TMainForm &form, int) {
            form.QorService->Login(id, id.mid(4));
            form.UserInfo = {id, id.mid(4)};
            return true;
        };
    }

    bool CheckAutoUpdate(const QString &) override
    {
        ++updateCalls;
        return updateResult;
    }
    bool ExecuteLogin(TMainForm &form) override
    {
        ++loginCalls;
        form.UserInfo = {};
        if (login)
            return login(form, loginCalls);
        form.QorService->Login(kTestUserId, kTestUserName);
        form.UserInfo = {kTestUserId, kTestUserName};
        return true;
    }
};

// Every window test's base: the reference server in process on a free loopback port with its
// store read and written as the tests do (servertest::ServerTest), a private folder for marker
// and files, and a main window on it after a stubbed login. A suite adds its server modules as
// members and starts the server in its own constructor.
class WindowTest : public servertest::ServerTest
{
protected:
    WindowTest() = default;
    ~WindowTest() override
    {
        form.reset();
        probe::settle();
        SetDebugMarkerPath(QString());
        everror::setHandler({});
    }

    FrameConfig config(const QStringList &extraArguments = {}) const
    {
        FrameConfig c;
        c.baseUrl = serverUrl.isEmpty() ? QString::fromStdString(server.baseUrl()) + QStringLiteral("/") : serverUrl;
        c.arguments = QStringList{QStringLiteral("fire-client")} + extraArguments;
        c.programDir = folder.path();
        c.markerPath = markerPath();
        return c;
    }
    QString markerPath() const { return folder.filePath(QStringLiteral("diagnostic")); }

    // A logged-in, shown main window.
    TMainForm &open(const QStringList &extraArguments = {})
    {
        form = std::make_unique<TMainForm>(config(extraArguments), steps);
        EXPECT_TRUE(form->AfterConstruction());
        form->show();
        probe::settle();
        return *form;
    }

    std::optional<fireserver::Session> session()
    {
        return server.sessions().find(form->ROMessage->clientIdText().toStdString());
    }

    // The server the main window talks to, ending in "/"; empty: the in-process one.
    QString serverUrl;
    QTemporaryDir folder;
    StubSteps steps;
    std::unique_ptr<TMainForm> form;
};

// The frame's and the declarations' windows: the declarations on the server, which is started.
class FrameTest : public WindowTest
{
protected:
    FrameTest() { server.start(); }
    // The main window goes while the declarations are still on the server.
    ~FrameTest() override { form.reset(); }

    fireserver::declarations::Declarations declarations{server};
};
