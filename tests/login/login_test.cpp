// The client's start as a user meets it: update check, login choice, certificate card on a
// SoftHSM2 token, the server's session, the main window, a lost session and a newer client,
// all against the reference server on loopback.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include "../cards/softhsm_rig.h"
#include "frame/login/login.h"
#include "frame/login/logindialogs.h"
#include "frame/main/core/config.h"
#include "frame/main/core/singleinstance.h"
#include "frame/main/mainform.h"
#include "frame/main/startup.h"
#include "frame/update/checkautoupdate.h"
#include "library/ui/evbutton.h"
#include "library/ui/everror.h"
#include "library/ui/evmessages.h"
#include "library/ui/evlayoutgroup.h"
#include "library/window/shell.h"
#include "library/window/statusbar.h"
#include "modaldriver.h"
#include "server/core/server.h"
#include "tests/support/probe.h"

namespace {

// The user ID and name that the reference server binds to a session after this test card's login.
// The main window shows the name in its status bar.
const QString kUserId = QStringLiteral("1234王小明");
const QString kUserName = QStringLiteral("王小明");

void click(QDialog *dialog, const QString &caption)
{
    probe::button(dialog, caption)->Click();
}

// Wraps a button press as a ModalDriver step, so a script names the caption the next dialog is
// answered with.
ModalDriver::Step choose(const QString &caption)
{
    return [caption](QDialog *dialog) { click(dialog, caption); };
}

// When shownName is given, the name label is read before the PIN is typed, so a test can check
// which certificate holder the dialog showed.
ModalDriver::Step enterPin(const QString &pin, QString *shownName = nullptr)
{
    return [pin, shownName](QDialog *dialog) {
        if (shownName)
            *shownName = dialog->findChild<QLabel *>(QStringLiteral("lbUserName"))->text();
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("edPassWord"));
        // The PIN field must mask what is typed.
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(edit->text().isEmpty()); // cleared for every try
        edit->setText(pin);
        click(dialog, QStringLiteral("確認"));
    };
}

// Records what the shell is asked to start or open.
struct RecordingShell : ShellOpener {
    struct Started {
        QString program;
        QStringList arguments;
    };
    // Held through a shared_ptr, so the test keeps a handle after the shell itself is moved into
    // SetShellOpener.
    std::shared_ptr<std::vector<Started>> started = std::make_shared<std::vector<Started>>();
    // Documents are refused and URLs reported as opened. Only program starts are recorded.
    bool openDocument(const QString &) override { return false; }
    bool openUrl(const QUrl &) override { return true; }
    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        started->push_back({program, arguments});
        return true;
    }
};

class LoginTest : public ::testing::Test
{
protected:
    // Passing withToken as false builds the card rig without a token, as EmptyReaderTest needs.
    // The reference server is started before any test body runs.
    explicit LoginTest(bool withToken = true) : card({TestCertificate{}}, withToken) { server.start(); }
    // Drops the main window first, then clears the error handler and the shell opener, so no hook
    // set in one test reaches the next.
    ~LoginTest() override
    {
        client.form.reset();
        everror::setHandler({});
        SetShellOpener(nullptr);
    }

    FrameConfig config(const QStringList &extra, const QString &baseUrl = QString()) const
    {
        FrameConfig c;
        // An empty baseUrl means the loopback reference server. A test passes another address to
        // reach a server that is not there.
        c.baseUrl = baseUrl.isEmpty() ? QString::fromStdString(server.baseUrl()) : baseUrl;
        c.programDir = card.programFolder();
        // The program path comes first, followed by the test's extra arguments, such as
        // kTestAccessCode.
        c.arguments = QStringList{programPath()} + extra;
        c.markerPath = folder.filePath(QStringLiteral("no-marker"));
        return c;
    }
    QString programPath() const { return card.programFolder() + QStringLiteral("/fire-client"); }

    // The start order with the client's own update check and login.
    ClientStart &start(const QStringList &extra = {}, const QString &baseUrl = QString())
    {
        // Makes a fresh SingleInstance and fresh startup steps on every call, so a test may start
        // the client several times; the previous ones are destroyed when replaced. probe::settle
        // runs pending events before the test looks.
        const FrameConfig c = config(extra, baseUrl);
        instance = std::make_unique<SingleInstance>(folder.path());
        steps = std::make_unique<ClientStartupSteps>(c);
        client = StartClient(c, *steps, *instance);
        probe::settle();
        return client;
    }

    std::optional<fireserver::Session> session()
    {
        // Needs client.form. The session is looked up by the client ID that the main window shows.
        return server.sessions().find(client.form->ROMessage->clientIdText().toStdString());
    }

    fireserver::Server server;
    SoftHsmCard card;
    QTemporaryDir folder;
    std::unique_ptr<SingleInstance> instance;
    std::unique_ptr<ClientStartupSteps> steps;
    ClientStart client;
};

TEST_F(LoginTest, MainRoadWithTheTestAccessCode)
{
    if (!kTestAccessCodeAccepted)
        GTEST_SKIP() << "built without the test access code";
    probe::DialogScript script;
    {
        ModalDriver driver;
        driver.then(QStringLiteral("LoginChoDlg"), choose(QStringLiteral("憑證登入")));
        start({kTestAccessCode});
        EXPECT_EQ(driver.seen, QStringList{QStringLiteral("LoginChoDlg")}); // no PIN asked
    }
    ASSERT_EQ(client.exitCode, ExitNormal);
    ASSERT_TRUE(client.form);
    TMainForm &form = *client.form;
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.ROMessage->clientIdText(), kTestAccessCode);
    EXPECT_EQ(form.UserInfo.UserID, kUserId);
    EXPECT_EQ(form.UserInfo.UserName, kUserName);
    EXPECT_EQ(form.StatusBar->InfoPanel()->text(), QStringLiteral("使用者:王小明"));
    const auto bound = session();
    ASSERT_TRUE(bound);
    EXPECT_EQ(QString::fromStdString(bound->userId), kUserId);
    EXPECT_EQ(QString::fromStdString(bound->userName), kUserName);
    // The card libraries were left as they were: the signing library is new enough, and the
    // server holds no module.
    EXPECT_TRUE(QFileInfo(card.programFolder() + QStringLiteral("/HiSecure.dll")).isSymLink());
    EXPECT_TRUE(QFileInfo(card.programFolder() + QStringLiteral("/HiCOSPKCS11.dll")).isSymLink());

    form.close();
    probe::settle();
    EXPECT_FALSE(session()) << "closing logs out";
    EXPECT_TRUE(script.messages().isEmpty());
}

// The login's ways to end: the PIN asked again after a refusal, cancellation at each dialog,
// and the server's refusal shown before the program ends.
TEST_F(LoginTest, PinDialogAndCancellation)
{
    // messages counts the message dialogs shown. The wrong PIN's warning and the server's refusal
    // each count as one.
    struct Case {
        const char *name;
        std::function<void(ModalDriver &, QString *shownName)> script;
        bool refuse;
        int exitCode;
        int messages;
    };
    // "server refuses" comes last because refuseLogin is never lifted in this test, and all cases
    // share one server.
    const Case cases[] = {
        {"wrong PIN, then the right one",
         [](ModalDriver &d, QString *shown) {
             d.then(QStringLiteral("LoginChoDlg"), choose(QStringLiteral("憑證登入")))
                 .then(QStringLiteral("CDCLoginDlg"), enterPin(QStringLiteral("654321"), shown))
                 .then(QStringLiteral("CDCLoginDlg"), enterPin(QString::fromLatin1(SoftHsmCard::kPin)));
         },
         false, ExitNormal, 1},
        {"PIN cancelled",
         [](ModalDriver &d, QString *) {
             d.then(QStringLiteral("LoginChoDlg"), choose(QStringLiteral("憑證登入")))
                 .then(QStringLiteral("CDCLoginDlg"), choose(QStringLiteral("取消")));
         },
         false, ExitLoginFailed, 0},
        {"choice cancelled",
         [](ModalDriver &d, QString *) {
             d.then(QStringLiteral("LoginChoDlg"), [](QDialog *dialog) { dialog->reject(); });
         },
         false, ExitLoginFailed, 0},
        {"server refuses",
         [](ModalDriver &d, QString *) {
             d.then(QStringLiteral("LoginChoDlg"), choose(QStringLiteral("憑證登入")))
                 .then(QStringLiteral("CDCLoginDlg"), enterPin(QString::fromLatin1(SoftHsmCard::kPin)));
         },
         true, ExitLoginFailed, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The refusal is set before start, so the server turns kUserId down at the login itself.
        if (c.refuse)
            server.controls().refuseLogin(kUserId.toStdString());
        probe::DialogScript script;
        script.allowMessages();
        QString shownName;
        {
            ModalDriver driver;
            // The script fills the driver before start, which then meets the dialogs in the
            // scripted order.
            c.script(driver, &shownName);
            start();
        }
        // A cancelled or refused login ends with ExitLoginFailed and no main window.
        EXPECT_EQ(client.exitCode, c.exitCode);
        EXPECT_EQ(script.messages().size(), c.messages) << script.messages().join(QStringLiteral(" | ")).toStdString();
        if (c.exitCode == ExitNormal) {
            EXPECT_EQ(shownName, kUserName);
            EXPECT_TRUE(script.messages().value(0).contains(QStringLiteral("密碼")));
            EXPECT_EQ(client.form->UserInfo.UserID, kUserId);
            ASSERT_TRUE(session());
            EXPECT_EQ(QString::fromStdString(session()->userId), kUserId);
        } else {
            EXPECT_FALSE(client.form);
        }
        if (c.refuse) {
            EXPECT_TRUE(script.messages().value(0).contains(QStringLiteral("使用者無登入權限")));
        }
        // Drops this case's main window before the next case starts the client again.
        client.form.reset();
    }
}

// A keyboard user logs in without the mouse: Enter takes the login kind, the PIN is typed where
// the focus already is, and both Enter and Tab lead from it to "確認", which Enter or Space
// presses. A wrong PIN brings the dialog back with the focus in the emptied PIN.
TEST_F(LoginTest, KeyboardOnlyLogin)
{
    // Every key goes where the dialog's focus is, as the keyboard sends it.
    const auto press = [](QDialog *dialog, Qt::Key key) {
        // With no focused widget, the key goes to the dialog itself.
        QWidget *focus = dialog->focusWidget();
        QTest::keyClick(focus ? focus : dialog, key);
        // Lets the key take effect, such as a focus move or the dialog closing, before the next
        // check.
        QCoreApplication::processEvents();
    };
    // The key that should have closed the dialog; a dialog still open fails and is closed.
    const auto pressClosing = [&](QDialog *dialog, Qt::Key key) {
        press(dialog, key);
        if (dialog->isVisible()) {
            // Rejecting the stuck dialog lets the script go on instead of waiting on it.
            ADD_FAILURE() << "the dialog stayed open, the focus on "
                          << dialog->focusWidget()->metaObject()->className();
            dialog->reject();
        }
    };
    const auto focusCaption = [](QDialog *dialog) {
        auto *button = qobject_cast<QAbstractButton *>(dialog->focusWidget());
        // Buttons are named by their normalized caption and other widgets by their object name,
        // matching how the expectations are written.
        return button ? probe::normalized(button->text()) : dialog->focusWidget()->objectName();
    };
    const auto typePin = [](QDialog *dialog, const QString &pin) {
        QWidget *focus = dialog->focusWidget();
        // The PIN field must already have the focus and be empty when the dialog comes up.
        ASSERT_EQ(focus, dialog->findChild<QLineEdit *>(QStringLiteral("edPassWord")));
        EXPECT_TRUE(qobject_cast<QLineEdit *>(focus)->text().isEmpty());
        QTest::keyClicks(focus, pin);
    };
    probe::DialogScript script;
    script.allowMessages();
    {
        ModalDriver driver;
        // Three dialogs are scripted. First, Return on the preselected certificate login. Next, a
        // wrong PIN, then Return to reach 確認 and Return again to press it. Last, the right PIN,
        // then Tab to 確認 and Space.
        driver
            .then(QStringLiteral("LoginChoDlg"),
                  [&](QDialog *dialog) {
                      EXPECT_EQ(focusCaption(dialog), QStringLiteral("憑證登入"));
                      pressClosing(dialog, Qt::Key_Return);
                  })
            .then(QStringLiteral("CDCLoginDlg"),
                  [&](QDialog *dialog) {
                      typePin(dialog, QStringLiteral("654321"));
                      press(dialog, Qt::Key_Return);
                      EXPECT_EQ(focusCaption(dialog), QStringLiteral("確認"));
                      pressClosing(dialog, Qt::Key_Return);
                  })
            .then(QStringLiteral("CDCLoginDlg"), [&](QDialog *dialog) {
                typePin(dialog, QString::fromLatin1(SoftHsmCard::kPin));
                press(dialog, Qt::Key_Tab);
                EXPECT_EQ(focusCaption(dialog), QStringLiteral("確認"));
                pressClosing(dialog, Qt::Key_Space);
            });
        start();
    }
    ASSERT_EQ(client.exitCode, ExitNormal);
    ASSERT_TRUE(client.form);
    EXPECT_EQ(client.form->UserInfo.UserID, kUserId);
    // The one message is the wrong PIN's warning, which mentions the password (密碼).
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages().at(0).contains(QStringLiteral("密碼")));
    ASSERT_TRUE(session());
    EXPECT_EQ(QString::fromStdString(session()->userId), kUserId);
}

// The server lost the session: the user is told, logs in again, and the call that met the
// loss ends silently.
TEST_F(LoginTest, LostSessionLogsInAgain)
{
    if (!kTestAccessCodeAccepted)
        GTEST_SKIP() << "built without the test access code";
    {
        ModalDriver driver;
        driver.then(QStringLiteral("LoginChoDlg"), choose(QStringLiteral("憑證登入")));
        start({kTestAccessCode});
    }
    ASSERT_TRUE(client.form);
    // The server forgets every session while the client still holds its ID.
    server.dropSessions();
    ASSERT_FALSE(session());

    probe::DialogScript script;
    script.acknowledge();
    {
        ModalDriver driver;
        driver.then(QStringLiteral("LoginChoDlg"), choose(QStringLiteral("憑證登入")));
        // The preview call is what meets the lost session and brings the login choice back.
        everror::guard([&] { client.form->QorService->PreViewCCM(QStringLiteral("CCM-1")); });
    }
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("伺服器已登出,請重新登入")}); // no 使用者未登入
    ASSERT_TRUE(session());
    EXPECT_EQ(QString::fromStdString(session()->userId), kUserId);
    EXPECT_EQ(client.form->StatusBar->InfoPanel()->text(), QStringLiteral("使用者:王小明"));

    // The new login cancelled: the call fails as it met the loss, and the server's
    // "not logged in" still is not shown.
    server.dropSessions();
    probe::DialogScript cancelled;
    cancelled.acknowledge();
    bool raised = false;
    {
        ModalDriver driver;
        // Rejecting the choice cancels the new login.
        driver.then(QStringLiteral("LoginChoDlg"), [](QDialog *dialog) { dialog->reject(); });
        everror::guard([&] {
            try {
                client.form->QorService->PreViewCCM(QStringLiteral("CCM-1"));
            } catch (const ENotLogin &) {
                raised = true;
                throw;
            }
        });
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(cancelled.messages(), QStringList{QStringLiteral("伺服器已登出,請重新登入")});
    // With the new login cancelled, the server holds no session.
    EXPECT_FALSE(session());
}

// A newer client on the server: the updater is fetched, started with the update address and
// the client's file name, and the client ends before its main window.
TEST_F(LoginTest, NewerClientStartsTheUpdater)
{
    // The updater's content is a tiny shell script. The test only checks that it is copied byte
    // for byte and made executable.
    const QByteArray updaterBytes = "#!/bin/sh\nexit 0\n";
    server.putFile("fire-client", "9.0.0.0", "a newer client");
    server.putFile("UpdateCln", "1.0.0.0",
                   std::string_view(updaterBytes.constData(), std::size_t(updaterBytes.size())));
    auto shell = std::make_unique<RecordingShell>();
    const auto started = shell->started;
    SetShellOpener(std::move(shell));

    probe::DialogScript script;
    start({kTestAccessCode});
    // A newer client ends with ExitNoUpdate, the same code the unreachable-server test expects.
    EXPECT_EQ(client.exitCode, ExitNoUpdate);
    EXPECT_FALSE(client.form);
    const QString updater = card.programFolder() + QStringLiteral("/UpdateCln");
    QFile file(updater);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), updaterBytes);
    EXPECT_TRUE(QFileInfo(updater).isExecutable());
    ASSERT_EQ(started->size(), 1u);
    EXPECT_EQ(started->at(0).program, updater);
    // The updater gets the server's update address and the name of the client file it is to
    // replace.
    EXPECT_EQ(started->at(0).arguments,
              (QStringList{QString::fromStdString(server.baseUrl()) + QStringLiteral("/UpdateISAPI.dll/bin"),
                           QStringLiteral("fire-client")}));
    EXPECT_FALSE(QFileInfo::exists(programPath())) << "the client itself is the updater's to replace";
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST_F(LoginTest, ServerDownShowsTheFourLinesAndEnds)
{
    probe::DialogScript script;
    script.acknowledge();
    // An address where the reference server is not listening, so the update check fails before any
    // login.
    start({kTestAccessCode}, QStringLiteral("http://127.0.0.1:9"));
    EXPECT_EQ(client.exitCode, ExitNoUpdate);
    EXPECT_FALSE(client.form);
    ASSERT_EQ(script.messages().size(), 1);
    // The one message splits on '\n' into four lines: a heading and three possible causes.
    EXPECT_EQ(script.messages().at(0).split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("系統無法執行,可能原因如下"),
                           QStringLiteral("1.無法更新系統(請重試以管理者身份執行)"),
                           QStringLiteral("2.無法連線網路(請檢查是否可上網)"), QStringLiteral("3.伺服器停機或維護")}));
}

// The dialogs as the user sees them; the links open through the shell.
TEST_F(LoginTest, DialogsAndTheirLinks)
{
    // Collects, in order, the URLs the dialogs ask the shell to open.
    auto opened = std::make_shared<QStringList>();
    struct UrlShell : RecordingShell {
        std::shared_ptr<QStringList> urls;
        bool openUrl(const QUrl &url) override
        {
            *urls << url.toString();
            return true;
        }
    };
    auto urlShell = std::make_unique<UrlShell>();
    urlShell->urls = opened;
    SetShellOpener(std::move(urlShell));

    // The tutorial link is the address given here with /Qor appended.
    const auto choice = EvNew<TLoginChoDlg>(QStringLiteral("http://server.example"));
    EXPECT_EQ(choice->windowTitle(), QStringLiteral("登錄方式選擇"));
    EXPECT_EQ(choice->size(), QSize(300, 180));
    EXPECT_TRUE(probe::button(choice.get(), QStringLiteral("登錄方式選擇/憑證登入")));
    EXPECT_TRUE(probe::button(choice.get(), QStringLiteral("登錄方式選擇/健保卡登入")));
    ASSERT_TRUE(probe::group(choice.get(), QStringLiteral("使用教學")));
    EXPECT_EQ(choice->lbTutorial->text(), QStringLiteral("http://server.example/Qor"));
    // Clicking the link must open it through the shell. The authority link below does the same,
    // giving the two URLs checked at the end.
    choice->lbTutorial->Click();

    const auto pin = EvNew<TCDCLoginDlg>();
    EXPECT_EQ(pin->size(), QSize(340, 220));
    EXPECT_EQ(probe::item(pin.get(), QStringLiteral("憑證資訊/使用者:"))->Control(), pin->lbUserName);
    EXPECT_EQ(probe::item(pin.get(), QStringLiteral("憑證資訊/密碼:"))->Control(), pin->edPassWord);
    EXPECT_EQ(pin->lbUserName->text(), QStringLiteral(" "));
    EXPECT_EQ(probe::item(pin.get(), QStringLiteral("參考資料/憑證作業:"))->Control(), pin->lbAuthority);
    pin->lbAuthority->Click();

    const auto health = EvNew<TNHILoginDlg>();
    EXPECT_EQ(health->size(), QSize(320, 220));
    EXPECT_EQ(probe::item(health.get(), QStringLiteral("憑證資訊/使用者:"))->Control(), health->lbUserName);

    // Only the two clicked links appear, in click order.
    EXPECT_EQ(*opened, (QStringList{QStringLiteral("http://server.example/Qor"), kCertificateAuthorityUrl}));
}

// Tab leads through each dialog of the login road along its buttons (and the PIN), starting
// where the dialog puts the focus; nothing else takes the focus on the way.
TEST(LoginDialogs, TabLeadsAlongTheButtonsFromTheFirstFocus)
{
    const auto cycle = [](QDialog *dialog, int steps) {
        dialog->show();
        dialog->activateWindow();
        probe::settle();
        QStringList order;
        for (int i = 0; i < steps; ++i) {
            QWidget *focus = dialog->focusWidget();
            if (!focus) {
                order << QStringLiteral("<none>");
                break;
            }
            auto *button = qobject_cast<QAbstractButton *>(focus);
            order << (button ? probe::normalized(button->text()) : focus->objectName());
            QTest::keyClick(focus, Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        dialog->hide();
        return order;
    };
    const auto choice = EvNew<TLoginChoDlg>(QStringLiteral("http://server.example"));
    EXPECT_EQ(cycle(choice.get(), 3),
              (QStringList{QStringLiteral("憑證登入"), QStringLiteral("健保卡登入"), QStringLiteral("憑證登入")}));
    const auto pin = EvNew<TCDCLoginDlg>();
    EXPECT_EQ(cycle(pin.get(), 4),
              (QStringList{QStringLiteral("edPassWord"), QStringLiteral("確認"), QStringLiteral("取消"),
                           QStringLiteral("edPassWord")}));
    const auto health = EvNew<TNHILoginDlg>();
    EXPECT_EQ(cycle(health.get(), 3),
              (QStringList{QStringLiteral("確認"), QStringLiteral("取消"), QStringLiteral("確認")}));
    TInsertCardDlg insert;
    EXPECT_EQ(cycle(&insert, 3), (QStringList{QStringLiteral("確認"), QStringLiteral("取消"), QStringLiteral("確認")}));
}

// The first Enter in the PIN leads to "確認" and, as Tab would, shows the focus mark there: the
// button is drawn with the keyboard's focus.
TEST(LoginDialogs, EnterFromThePinShowsTheFocusMarkOnConfirm)
{
    const auto pin = EvNew<TCDCLoginDlg>();
    pin->show();
    pin->activateWindow();
    probe::settle();
    QWidget *field = pin->focusWidget();
    ASSERT_EQ(field, pin->edPassWord);
    QTest::keyClicks(field, QStringLiteral("123456"));
    // The first Return in the field moves the focus to 確認, and the dialog stays open.
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
    auto *confirm = qobject_cast<QPushButton *>(pin->focusWidget());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(probe::normalized(confirm->text()), QStringLiteral("確認"));
    QStyleOptionButton drawn;
    // initFrom copies the widget's focus state. It sets State_KeyboardFocusChange only when the
    // window marks a keyboard focus change, which is what makes the style draw the focus mark.
    drawn.initFrom(confirm);
    EXPECT_TRUE(drawn.state & QStyle::State_HasFocus);
    EXPECT_TRUE(drawn.state & QStyle::State_KeyboardFocusChange) << "drawn without the focus mark";
    pin->hide();
}

// The message a wrong PIN shows starts on 確認, and Tab never rests on the layout's scroll area.
TEST(LoginDialogs, TheMessageDialogLeavesNoStopOnItsScrollArea)
{
    QStringList stops;
    // Runs when the message dialog goes modal. It records up to four Tab stops, buttons by caption
    // and other widgets by class name, then rejects the dialog so ShowMessageDialog returns.
    auto guard = probe::whenModal([&](QDialog *dialog) {
        probe::settle();
        for (int i = 0; i < 4; ++i) {
            QWidget *focus = dialog->focusWidget();
            if (!focus)
                break;
            auto *button = qobject_cast<QAbstractButton *>(focus);
            stops << (button ? probe::normalized(button->text()) : QString::fromLatin1(focus->metaObject()->className()));
            QTest::keyClick(focus, Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        dialog->reject();
    });
    EvDialogMessages().ShowMessageDialog(QStringLiteral("密碼錯誤，剩餘兩次機會"));
    guard.reset();
    ASSERT_FALSE(stops.isEmpty());
    EXPECT_EQ(stops.constFirst(), QStringLiteral("確認"));
    EXPECT_FALSE(stops.contains(QStringLiteral("TevLayOutControl"))) << stops.join(QLatin1Char(' ')).toStdString();
}

// The prompt's look: its caption bold on money green, the group cream around the buttons.
TEST(InsertCardDialog, BoldCaptionOnMoneyGreenInACreamGroup)
{
    TInsertCardDlg dialog;
    dialog.show();
    probe::settle();
    // The group is found by its caption text.
    TevLayoutGroup *group = probe::group(&dialog, QStringLiteral("請插入自然人憑證"));
    ASSERT_NE(group, nullptr);
    auto *caption = group->findChild<QLabel *>();
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->font().bold());
    EXPECT_EQ(caption->text(), QStringLiteral("請插入自然人憑證"));
    // The dialog is grabbed to an image, so painted colours are compared rather than palette
    // settings.
    const QImage picture = dialog.grab().toImage();
    const QColor moneyGreen(192, 220, 192), cream(255, 251, 240);
    // Beside the caption's text, in its band; below the buttons, in the group.
    const QPoint band = caption->mapTo(&dialog, QPoint(caption->width() - 2, caption->height() / 2));
    const QPoint inside = group->mapTo(&dialog, QPoint(group->width() / 2, group->height() - 3));
    EXPECT_EQ(picture.pixelColor(band), moneyGreen);
    EXPECT_EQ(picture.pixelColor(inside), cream);
    // The prompt shows no close button in its title bar.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
}

// No card in the reader: the prompt comes back after each "確認" until "取消".
class EmptyReaderTest : public LoginTest
{
protected:
    // A rig without a token leaves the reader empty.
    EmptyReaderTest() : LoginTest(false) {}
};

TEST_F(EmptyReaderTest, InsertCardPromptRepeatsUntilCancelled)
{
    // The prompt is scripted to come back after two presses of 確認, the first also checking its
    // size, title, group and focus. 取消 then ends the login with ExitLoginFailed and no main
    // window.
    ModalDriver driver;
    driver.then(QStringLiteral("LoginChoDlg"), choose(QStringLiteral("憑證登入")))
        .then(QStringLiteral("InsertCardDlg"),
              [](QDialog *dialog) {
                  EXPECT_EQ(dialog->size(), QSize(244, 85));
                  EXPECT_TRUE(dialog->windowTitle().isEmpty());
                  EXPECT_TRUE(probe::group(dialog, QStringLiteral("請插入自然人憑證")));
                  EXPECT_EQ(dialog->focusWidget(), probe::button(dialog, QStringLiteral("確認")));
                  click(dialog, QStringLiteral("確認"));
              })
        .then(QStringLiteral("InsertCardDlg"), choose(QStringLiteral("確認")))
        .then(QStringLiteral("InsertCardDlg"), choose(QStringLiteral("取消")));
    start({kTestAccessCode});
    EXPECT_EQ(client.exitCode, ExitLoginFailed);
    EXPECT_FALSE(client.form);
}

} // namespace
