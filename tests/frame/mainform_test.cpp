#include "framefixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>

#include "app/openers/moduleopeners.h"
#include "library/remotedata/connection.h"
#include "library/ui/grids/evgridstyle.h"
#include "library/window/session.h"
#include "library/window/statusbar.h"

namespace {

// The client's menu on `form`, each entry opening an empty window of its caption.
TMainForm &withPlaceholderMenu(TMainForm &form)
{
    std::vector<TModuleEntry> entries = ModuleEntries();
    for (TModuleEntry &entry : entries)
        entry.open = nullptr;
    form.SetModuleEntries(std::move(entries));
    return form;
}

QStringList visibleMenu(TMainForm &form)
{
    QStringList captions;
    for (QAction *action : form.MenuBar()->actions())
        if (action->isVisible() && !action->text().isEmpty())
            captions << action->text();
    return captions;
}

TEST_F(FrameTest, SessionIsBoundOnTheServerUnderTheClientIdentifier)
{
    struct Case {
        QStringList arguments;
        bool testCode;
    };
    const Case cases[] = {
        {{kTestAccessCode}, true},
        {{}, false},
        {{kTestAccessCode.toLower()}, false}, // only the exact code counts
        {{QStringLiteral("x"), kTestAccessCode}, false},
    };
    for (const Case &c : cases) {
        TMainForm &f = open(c.arguments);
        const QString cid = f.ROMessage->clientIdText();
        EXPECT_EQ(cid.size(), 38);
        EXPECT_EQ(cid, cid.toUpper());
        if (c.testCode) {
            EXPECT_EQ(cid, kTestAccessCode);
        } else {
            EXPECT_NE(cid, kTestAccessCode);
        }
        EXPECT_EQ(f.ROChannel->targetUrl(), QString::fromStdString(server.baseUrl()) + "/VeltraQorSvrISAPI.dll/bin");
        EXPECT_EQ(f.windowTitle(), QStringLiteral("霽嶺市防火管理申報系統"));
        // Grid views made once the main window is shown take its style sheet.
        EXPECT_EQ(DefaultGridStyleSheet(), &GridTableViewStyleSheetDevExpress());
        const auto bound = session();
        ASSERT_TRUE(bound.has_value()) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(QString::fromStdString(bound->userId), kTestUserId);
        form.reset();
    }
}

TEST_F(FrameTest, MenuHasSixEntriesInOrderAndTheExistingLegalOneOnlyInDiagnosticMode)
{
    const QStringList all = {"防火管理申請",         "公共危險物品申請",   "可燃性高壓氣體申請",
                             "危險物品既設合法申請", "簡易三件式檢修申報", "公佈欄"};
    for (const bool marker : {false, true}) {
        if (marker) {
            QFile file(markerPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        TMainForm &f = withPlaceholderMenu(open());
        EXPECT_EQ(f.MenuBar()->windowTitle(), QStringLiteral("選單"));
        QStringList expected = all;
        if (!marker)
            expected.removeAt(3);
        EXPECT_EQ(visibleMenu(f), expected) << "marker " << marker;
        // The bulletin board sits at the right end, after a stretching spacer.
        const QList<QAction *> actions = f.MenuBar()->actions();
        ASSERT_GE(actions.size(), 2);
        EXPECT_EQ(actions.last()->text(), QStringLiteral("公佈欄"));
        EXPECT_TRUE(f.MenuBar()->widgetForAction(actions.at(actions.size() - 2))) << "spacer before 公佈欄";
        EXPECT_EQ(f.MenuButton(menuentry::Bulletin)->objectName(), QStringLiteral("dxBarButton3"));
        form.reset();
    }
}

TEST_F(FrameTest, MenuShowsOrCreatesOneWindowPerModule)
{
    TMainForm &f = withPlaceholderMenu(open());
    QAction *fire = f.MenuButton(menuentry::FirePrevention);
    fire->trigger();
    probe::settle();
    ASSERT_EQ(f.MdiArea()->subWindowList().size(), 1);
    QPointer<QMdiSubWindow> first = f.MdiArea()->subWindowList().first();
    EXPECT_EQ(first->windowTitle(), QStringLiteral("防火管理申請"));
    EXPECT_TRUE(first->isMaximized());

    // Open and minimised: the same window comes back maximised.
    first->showMinimized();
    probe::settle();
    fire->trigger();
    probe::settle();
    ASSERT_EQ(f.MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(f.MdiArea()->subWindowList().first(), first.data());
    EXPECT_TRUE(first->isMaximized());
    EXPECT_FALSE(first->isMinimized());

    // Another module: a second window; the first module's entry still reuses its own.
    f.MenuButton(menuentry::Bulletin)->trigger();
    fire->trigger();
    probe::settle();
    EXPECT_EQ(f.MdiArea()->subWindowList().size(), 2);

    // Closed: freed, and the next click makes a new one.
    first->close();
    probe::settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(f.MdiArea()->subWindowList().size(), 1);
    fire->trigger();
    probe::settle();
    EXPECT_EQ(f.MdiArea()->subWindowList().size(), 2);

    // A module's own opener replaces the placeholder.
    int opened = 0;
    f.SetModuleOpener(menuentry::Declarations, [&](TClientSession &) { ++opened; });
    f.MenuButton(menuentry::Declarations)->trigger();
    EXPECT_EQ(opened, 1);
}

TEST_F(FrameTest, ReceivingProgressDrivesTheStatusBar)
{
    TMainForm &f = open();
    TStatusBar *bar = f.StatusBar;
    using T = platform::ProgressType;
    using D = platform::ProgressDirection;
    struct Step {
        T type;
        D direction;
        qint64 transferred, total;
        int maximum, value;
        const char *hint;
    };
    const Step steps[] = {
        {T::Start, D::Receiving, 0, 500, 500, 0, "資料處理中..."},
        {T::Start, D::Sending, 0, 80, 500, 0, "資料處理中..."}, // sending is not shown
        {T::InProgress, D::Sending, 50, 500, 500, 0, "資料處理中..."},
        {T::InProgress, D::Receiving, 200, 500, 500, 200, "資料處理中..."},
        {T::InProgress, D::Receiving, 900, 500, 500, 500, "資料處理中..."}, // clamped, not ignored
        {T::Unknown, D::Receiving, 0, 0, 500, 500, "資料處理中..."},
        {T::Done, D::Receiving, 500, 500, 500, 0, ""},
        {T::Start, D::Receiving, 0, -1, 100, 0, "資料處理中..."}, // unknown size
        {T::Done, D::Receiving, 0, 0, 100, 0, ""},
    };
    bar->ClearHint();
    for (const Step &s : steps) {
        f.ROChannelProgress(s.type, s.direction, s.transferred, s.total);
        EXPECT_EQ(bar->ProgressBar()->maximum(), s.maximum) << int(s.type) << " " << s.transferred;
        EXPECT_EQ(bar->ProgressBar()->value(), s.value) << int(s.type) << " " << s.transferred;
        EXPECT_EQ(bar->HintPanel()->text(), QString::fromUtf8(s.hint)) << int(s.type) << " " << s.transferred;
    }

    // A real call: the bar shows the hint while the answer arrives, and is clear afterwards.
    declarations.seedDemo();
    QStringList hintsSeen;
    const QMetaObject::Connection watch = QObject::connect(bar->ProgressBar(), &QProgressBar::valueChanged, bar,
                                                           [&] { hintsSeen << bar->HintPanel()->text(); });
    f.ROChannelProgress(T::Start, D::Receiving, 0, 10); // a value change the call must reset
    f.ROChannelProgress(T::InProgress, D::Receiving, 5, 10);
    hintsSeen.clear();
    const QByteArray pdf = f.QorService->PreViewCCM(kDemoCase);
    EXPECT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(hintsSeen.contains(QStringLiteral("資料處理中..."))) << hintsSeen.join('|').toStdString();
    EXPECT_EQ(bar->HintPanel()->text(), QString());
    EXPECT_EQ(bar->ProgressBar()->value(), 0);
    QObject::disconnect(watch);
}

TEST_F(FrameTest, ErrorsShownThroughTheMainWindowAreRewrittenAndAbortsStaySilent)
{
    open();
    probe::DialogScript script;
    script.acknowledge().acknowledge();
    everror::show(std::make_exception_ptr(std::runtime_error("Field 'CGMNAME' must have a value")));
    everror::show(std::make_exception_ptr(platform::CallAborted()));
    everror::show(std::make_exception_ptr(std::runtime_error("An exception was raised on the server: 使用者未登入")));
    everror::guard([] { throw std::runtime_error("Key violation."); });
    EXPECT_EQ(script.messages(), (QStringList{"欄位'CGMNAME'為必要輸入欄位", "資料重複，無法新增"}));
}

TEST_F(FrameTest, LostSessionAsksOnceLogsInAgainAndAbortsTheCallSilently)
{
    TMainForm &f = open();
    declarations.seedDemo();
    server.dropSessions();

    // The new login itself meets the lost session before logging in: no second question, no
    // second login; that inner call gets the error itself.
    QStringList innerErrors;
    steps.login = [&](TMainForm &form, int) {
        try {
            form.QorService->PreViewCCM(kDemoCase);
        } catch (const ENotLogin &e) {
            innerErrors << QString::fromUtf8(e.what());
        } catch (const platform::CallAborted &) {
            innerErrors << QStringLiteral("aborted");
        }
        form.QorService->Login(kTestUserId, kTestUserName);
        form.UserInfo = {kTestUserId, kTestUserName};
        return true;
    };
    probe::DialogScript script;
    script.acknowledge();
    bool aborted = false;
    QByteArray result("untouched");
    try {
        result = f.QorService->PreViewCCM(kDemoCase);
    } catch (const platform::CallAborted &) {
        aborted = true;
        everror::show(std::current_exception()); // the display shows nothing for it
    }
    EXPECT_TRUE(aborted);
    EXPECT_EQ(result, QByteArray("untouched"));
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("伺服器已登出,請重新登入")});
    EXPECT_EQ(steps.loginCalls, 2);
    EXPECT_EQ(innerErrors, QStringList{QStringLiteral("An exception was raised on the server: 使用者未登入")});
    EXPECT_TRUE(session().has_value());
    EXPECT_FALSE(f.ReloginRunning());
    // The session works again.
    EXPECT_FALSE(f.QorService->PreViewCCM(kDemoCase).isEmpty());
}

TEST_F(FrameTest, FailedNewLoginRaisesTheErrorWhichTheDisplayKeepsQuiet)
{
    struct Case {
        const char *name;
        std::function<bool(TMainForm &, int)> login;
        int messages;
    };
    const Case cases[] = {
        {"refused", [](TMainForm &, int) { return false; }, 1},
        {"raising", [](TMainForm &, int) -> bool { throw EvException(QStringLiteral("找不到讀卡機")); }, 2},
    };
    for (const Case &c : cases) {
        TMainForm &f = open();
        server.dropSessions();
        steps.login = c.login;
        probe::DialogScript script;
        for (int i = 0; i < c.messages; ++i)
            script.acknowledge();
        try {
            f.QorService->PreViewCCM(kDemoCase);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ENotLogin &) {
            everror::show(std::current_exception());
        }
        QStringList expected{QStringLiteral("伺服器已登出,請重新登入")};
        if (c.messages == 2)
            expected << QStringLiteral("找不到讀卡機");
        EXPECT_EQ(script.messages(), expected) << c.name;
        form.reset();
        steps.login = nullptr;
    }
}

TEST_F(FrameTest, ClosingLogsOutWithoutEverAskingForANewLogin)
{
    TMainForm &f = withPlaceholderMenu(open());
    f.MenuButton(menuentry::FirePrevention)->trigger();
    probe::settle();
    ASSERT_TRUE(session().has_value());
    const QString cid = f.ROMessage->clientIdText();
    probe::DialogScript script; // any question or message would fail the test
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(server.sessions().find(cid.toStdString()).has_value());
    EXPECT_EQ(steps.loginCalls, 1);
    // After closing, a lost session raises at once: no message, no login.
    EXPECT_THROW(f.QorService->PreViewCCM(kDemoCase), ENotLogin);
    EXPECT_EQ(steps.loginCalls, 1);
    EXPECT_TRUE(script.messages().isEmpty());
    // Logging out happens once, also when the window is destroyed afterwards.
    form.reset();
}

// Module windows see the main window only as the client session: the last main window made,
// gone with it, and refusing aloud while there is none or its session is not built yet.
TEST_F(FrameTest, ModuleWindowsReachTheMainWindowAsTheClientSession)
{
    const auto refuses = [](const std::function<void()> &reach) {
        try {
            reach();
        } catch (const EvException &e) {
            return QString::fromStdString(e.what()) == QStringLiteral("主視窗尚未建立");
        }
        return false;
    };
    ASSERT_EQ(CurrentClientSession(), nullptr);
    EXPECT_TRUE(refuses([] { ClientSession(); }));

    TMainForm &f = open();
    TClientSession &session = ClientSession();
    EXPECT_EQ(&session, static_cast<TClientSession *>(&f));
    EXPECT_EQ(&session.Message(), f.ROMessage.get());
    EXPECT_EQ(&session.Channel(), f.ROChannel.get());
    EXPECT_EQ(session.User().UserID, kTestUserId);
    EXPECT_EQ(session.User().UserName, kTestUserName);
    EXPECT_EQ(session.SessionStatusBar(), f.StatusBar);
    EXPECT_EQ(session.ProgramDir(), folder.path());

    // A connection made on the session shares its message and channel, so its calls carry the
    // logged-in session.
    auto *connection = session.NewConnection<TRemoteModuleConnection<"ICCMRM">>(&f);
    EXPECT_EQ(connection->parent(), &f);
    EXPECT_EQ(connection->Message(), f.ROMessage.get());
    EXPECT_EQ(connection->Channel(), f.ROChannel.get());
    EXPECT_EQ(connection->ServerName(), QStringLiteral("ICCMRM"));
    delete connection;

    {
        // A main window made but not yet logged in is current, its session not yet usable.
        TMainForm second(config(), steps);
        EXPECT_EQ(CurrentClientSession(), static_cast<TClientSession *>(&second));
        EXPECT_TRUE(refuses([&] { second.Message(); }));
        EXPECT_TRUE(refuses([&] { second.Channel(); }));
        form.reset(); // the older window going leaves the newer one current
        EXPECT_EQ(CurrentClientSession(), static_cast<TClientSession *>(&second));
    }
    EXPECT_EQ(CurrentClientSession(), nullptr);
    EXPECT_TRUE(refuses([] { ClientSession(); }));
}

} // namespace
