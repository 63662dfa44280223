#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "frame/main/core/config.h"
#include "frame/services/QorLibrary_Intf.h"
#include "library/window/mdibase.h"
#include "library/window/session.h"
#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"

class QAction;
class QMdiArea;
class QToolBar;
class StartupSteps;
class TStatusBar;

// One entry of the menu "選單", handed to the main window by the program that knows the modules.
struct TModuleEntry {
    // The entry's object name, by which other code and tests find it ("dxBarButton2").
    QString name;
    QString caption;
    // Shown, and opening its window, only in the diagnostic mode.
    bool diagnosticOnly = false;
    // At the bar's right end, after a stretching spacer.
    bool atRightEnd = false;
    // Shows or makes the module's window on the session, typically
    // [](TClientSession &s) { TMainForm::ShowMDIForm<TCGMQuery>(CGMQuery, s); }. Empty: an
    // empty window of its caption, until the module has one.
    std::function<void(TClientSession &)> open;
};

// The main window: an MDI frame holding the session (message, channel, business proxy), the
// user, the status bar, the menu "選單" that opens the module windows, and the window bar.
// It stays hidden until the login has succeeded. The module windows see it as the client
// session only.
class TMainForm : public QMainWindow, public TClientSession
{
    Q_OBJECT
public:
    TMainForm(const FrameConfig &config, StartupSteps &steps, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Builds the session and runs the login. True when the user is logged in and the window
    // may be shown; false when the login was cancelled, refused or failed (its message shown).
    bool AfterConstruction();

    std::shared_ptr<IQorService> QorService;
    TUserInfo UserInfo;
    std::unique_ptr<platform::BinMessage> ROMessage;
    std::unique_ptr<platform::HttpChannel> ROChannel;
    TStatusBar *StatusBar = nullptr;

    platform::BinMessage &Message() override;
    platform::HttpChannel &Channel() override;
    const TUserInfo &User() const override { return UserInfo; }
    TStatusBar *SessionStatusBar() const override { return StatusBar; }
    QString ProgramDir() const override { return m_config.programDir; }

    QMdiArea *MdiArea() const { return m_mdiArea; }
    TWindowBar *WindowBar() const { return m_windowBar; }
    QToolBar *MenuBar() const { return m_menuBar; }
    // The menu entry named `name`, or nullptr.
    QAction *MenuButton(const QString &name) const;
    const FrameConfig &Config() const { return m_config; }

    // The menu's entries, in menu order; they replace those the menu had.
    void SetModuleEntries(std::vector<TModuleEntry> entries);
    // What the entry named `name` opens (it keeps its place and caption).
    void SetModuleOpener(const QString &name, std::function<void(TClientSession &)> open);

    // Show-or-create: at most one window per reference. An open window is shown (maximised
    // when minimised); a missing one is made. The reference clears itself when its window goes.
    template <class T, class... Args>
    static T *ShowMDIForm(QPointer<T> &aReference, Args &&...args)
    {
        if (!aReference)
            aReference = TMDIBASE::New<T>(std::forward<Args>(args)...);
        showModuleWindow(aReference);
        return aReference;
    }
    static TMDIBASE *ShowMDIForm(const std::function<TMDIBASE *()> &create, QPointer<TMDIBASE> &aReference);

    void ROChannelProgress(platform::ProgressType aType, platform::ProgressDirection aDirection, qint64 aTransferred,
                           qint64 aTotal);
    void ROMessageServerException(const platform::ServerException &anException, bool &RaiseException);
    // The program's error display once logged in: data-access messages in Chinese, nothing for
    // a call abandoned after a new login or for the server's "not logged in".
    static void ApplicationException(std::exception_ptr error);

    // While off, a lost session raises its error instead of asking for a new login.
    void SetReloginEnabled(bool enabled) { m_reloginEnabled = enabled; }
    bool ReloginRunning() const { return m_reloginRunning; }

    // Logs out of the server once, with the re-login switched off; errors are ignored.
    void BeforeDestruction();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    QMenu *createPopupMenu() override;

private:
    static void showModuleWindow(QMdiSubWindow *window);
    struct MenuEntry {
        TModuleEntry entry;
        QAction *button = nullptr;
        QPointer<TMDIBASE> placeholder;
    };

    void buildMenu();
    void openModule(MenuEntry &entry);
    void showDiagnosticEntries();

    FrameConfig m_config;
    StartupSteps &m_steps;
    QMdiArea *m_mdiArea;
    QToolBar *m_menuBar = nullptr;
    TWindowBar *m_windowBar = nullptr;
    // Each entry is made once and never moves: its button's handler holds it.
    std::vector<std::unique_ptr<MenuEntry>> m_entries;
    QList<QAction *> m_menuItems; // the entries' buttons and spacers
    bool m_reloginEnabled = true;
    bool m_reloginRunning = false;
    bool m_loggedOut = false;
    bool m_loggedIn = false;
};

// The one main window of the program (nullptr while there is none).
TMainForm *MainForm();

inline const QString kServerLoggedOut = QStringLiteral("伺服器已登出,請重新登入");
