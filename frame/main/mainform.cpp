/*
 * Runs the main window's life: the constructor builds the empty menu bar and registers the window
 * as the program's main window and client session, and AfterConstruction then adds the status and
 * window bars, makes the message, channel and business proxy, and runs the login through
 * StartupSteps. Menu entries live in m_entries behind unique_ptr, so each button's handler can
 * hold a raw pointer to its entry. While logged in, a server's "not logged in" on a call starts a
 * new login from ROMessageServerException, and m_reloginRunning keeps logins from nesting. Logout
 * happens at most once, from closeEvent or the destructor, with re-login switched off first.
 */
#include "frame/main/mainform.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <limits>

#include "frame/main/core/exceptiontext.h"
#include "frame/main/startup.h"
#include "library/ui/eveditors.h"
#include "library/ui/everror.h"
#include "library/ui/evlook.h"
#include "library/ui/evmessages.h"
#include "library/ui/grids/evgridstyle.h"
#include "library/window/statusbar.h"

namespace {

// A QPointer clears itself when the window is deleted, so MainForm() returns nullptr after the
// window goes.
QPointer<TMainForm> &mainForm()
{
    static QPointer<TMainForm> form;
    return form;
}

// Fits a byte count into the status bar's int range: a total of -1 gives 0, and 5000000000 gives
// 2147483647.
int progressCount(qint64 value)
{
    return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

TMainForm *MainForm()
{
    return mainForm();
}

TMainForm::TMainForm(const FrameConfig &config, StartupSteps &steps, QWidget *parent)
    : QMainWindow(parent), m_config(config), m_steps(steps), m_mdiArea(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MainForm"));
    setAttribute(Qt::WA_QuitOnClose);
    setWindowTitle(kApplicationTitle);
    QFont formFont(evlook::kKaiFont);
    formFont.setPixelSize(16);
    setFont(formFont);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(m_mdiArea);
    buildMenu();
    mainForm() = this;
    SetClientSession(this);
}

TMainForm::~TMainForm()
{
    // Logs out while QorService and the message still exist, because the steps below tear them
    // down; it does nothing when closeEvent already logged out.
    BeforeDestruction();
    // Module windows go before the session they use.
    for (QMdiSubWindow *window : m_mdiArea->subWindowList())
        delete window;
    // Clears the global window bar only when it is still this window's own.
    if (::WindowBar() == m_windowBar)
        SetWindowBar(nullptr);
    QorService.reset();
    ClearClientSession(this);
}

platform::BinMessage &TMainForm::Message()
{
    // Before AfterConstruction has run there is no message, so a module call gets the no-session
    // error rather than a null dereference.
    if (!ROMessage)
        throw EvException(NoClientSessionText());
    return *ROMessage;
}

platform::HttpChannel &TMainForm::Channel()
{
    if (!ROChannel)
        throw EvException(NoClientSessionText());
    return *ROChannel;
}

void TMainForm::buildMenu()
{
    m_menuBar = new QToolBar(QStringLiteral("選單"), this);
    m_menuBar->setObjectName(QStringLiteral("dxBarManager1Bar1"));
    m_menuBar->setMovable(false);
    m_menuBar->setFloatable(false);
    m_menuBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont menuFont(evlook::kMingFont);
    menuFont.setPixelSize(15);
    m_menuBar->setFont(menuFont);
    addToolBar(Qt::TopToolBarArea, m_menuBar);
}

void TMainForm::SetModuleEntries(std::vector<TModuleEntry> entries)
{
    // Old buttons and spacers are deleted before the entries go, so no handler is left pointing at
    // a freed MenuEntry.
    for (QAction *item : std::as_const(m_menuItems)) {
        m_menuBar->removeAction(item);
        delete item;
    }
    m_menuItems.clear();
    m_entries.clear();
    for (TModuleEntry &entry : entries) {
        // The spacer comes before the entry, so that entry and every later one sit at the right
        // end.
        if (entry.atRightEnd) {
            auto *spacer = new QWidget(m_menuBar);
            spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            m_menuItems << m_menuBar->addWidget(spacer);
        }
        auto item = std::make_unique<MenuEntry>();
        item->entry = std::move(entry);
        const QString &caption = item->entry.caption;
        auto *button = new QAction(caption, this);
        button->setObjectName(item->entry.name);
        button->setToolTip(caption);
        button->setStatusTip(caption);
        button->setVisible(!item->entry.diagnosticOnly);
        MenuEntry *opened = item.get();
        // The pointer stays valid because the unique_ptr keeps each entry's address fixed while
        // the vector grows; everror::guard stops an exception from leaving the slot.
        connect(button, &QAction::triggered, this, [this, opened] { everror::guard([&] { openModule(*opened); }); });
        m_menuBar->addAction(button);
        item->button = button;
        m_menuItems << button;
        m_entries.push_back(std::move(item));
    }
    // Entries set after the login would otherwise keep their diagnostic buttons hidden.
    if (m_loggedIn)
        showDiagnosticEntries();
}

void TMainForm::SetModuleOpener(const QString &name, std::function<void(TClientSession &)> open)
{
    // Every entry with that name gets the opener; an unknown name changes nothing.
    for (const auto &item : m_entries)
        if (item->entry.name == name)
            item->entry.open = std::move(open);
}

QAction *TMainForm::MenuButton(const QString &name) const
{
    for (const auto &item : m_entries)
        if (item->entry.name == name)
            return item->button;
    return nullptr;
}

void TMainForm::showDiagnosticEntries()
{
    if (!HasDebugMarker())
        return;
    for (const auto &item : m_entries)
        if (item->entry.diagnosticOnly)
            item->button->setVisible(true);
}

void TMainForm::openModule(MenuEntry &item)
{
    // The marker is checked again when the entry is opened, not only when its button is shown.
    if (item.entry.diagnosticOnly && !HasDebugMarker())
        return;
    if (item.entry.open) {
        item.entry.open(*this);
        return;
    }
    // Until the module's own window exists: an empty window of its caption.
    const QString caption = item.entry.caption;
    // item.placeholder makes a second click show the same empty window instead of making another.
    ShowMDIForm(
        [caption]() -> TMDIBASE * {
            auto *window = new TMDIBASE;
            window->setWindowTitle(caption);
            return window;
        },
        item.placeholder);
}

void TMainForm::showModuleWindow(QMdiSubWindow *window)
{
    window->show();
    // show() leaves a minimised window minimised, so it is maximised here.
    if (window->isMinimized())
        window->showMaximized();
    if (QMdiArea *area = window->mdiArea())
        area->setActiveSubWindow(window);
}

TMDIBASE *TMainForm::ShowMDIForm(const std::function<TMDIBASE *()> &create, QPointer<TMDIBASE> &aReference)
{
    if (!aReference) {
        // AfterConstruction runs only for a newly made window; create must not return null.
        aReference = create();
        aReference->AfterConstruction();
    }
    showModuleWindow(aReference);
    return aReference;
}

bool TMainForm::AfterConstruction()
{
    setWindowTitle(kApplicationTitle);
    StatusBar = NewMainStatusBar(this);
    m_windowBar = new TWindowBar(m_mdiArea, this);
    m_windowBar->setObjectName(QStringLiteral("dxBarManager1Bar2"));
    addToolBar(Qt::BottomToolBarArea, m_windowBar);
    SetWindowBar(m_windowBar);
    SetDebugMarkerPath(m_config.markerPath);

    // The message and the channel must exist before QorService, because Create takes references to
    // both.
    ROMessage = std::make_unique<platform::BinMessage>(SessionClientId(m_config.arguments));
    ROMessage->setServerExceptionHandler(
        [this](const platform::ServerException &e, bool &raise) { ROMessageServerException(e, raise); });
    ROChannel = std::make_unique<platform::HttpChannel>(NormalizedBaseUrl(m_config.baseUrl) + kBusinessPath);
    ROChannel->setProgressHandler([this](platform::ProgressType type, platform::ProgressDirection direction,
                                         qint64 transferred,
                                         qint64 total) { ROChannelProgress(type, direction, transferred, total); });
    QorService = CoQorService::Create(*ROMessage, *ROChannel);

    try {
        // A lost session met inside the login itself is the login's own error, not a reason
        // to start another login.
        m_reloginRunning = true;
        const bool loggedIn = m_steps.ExecuteLogin(*this);
        m_reloginRunning = false;
        if (!loggedIn)
            return false;
    } catch (...) {
        m_reloginRunning = false;
        // The flag is reset here as well as on the normal path; the window is hidden before the
        // message is shown.
        hide();
        ShowMessageDialog(everror::messageOf(std::current_exception()));
        return false;
    }
    // The handler is installed only after a successful login, so errors met during the login do
    // not go through it.
    everror::setHandler(&TMainForm::ApplicationException);
    m_loggedIn = true;
    showDiagnosticEntries();
    return true;
}

void TMainForm::ROChannelProgress(platform::ProgressType aType, platform::ProgressDirection aDirection,
                                  qint64 aTransferred, qint64 aTotal)
{
    // Only received data moves the bar, and nothing happens before AfterConstruction has made the
    // bar.
    if (aDirection != platform::ProgressDirection::Receiving || !StatusBar)
        return;
    switch (aType) {
    case platform::ProgressType::Start:
        StatusBar->BeginProgress(progressCount(aTotal), kProgressHint);
        break;
    case platform::ProgressType::InProgress:
        StatusBar->PosProgress(progressCount(aTransferred));
        break;
    case platform::ProgressType::Done:
        StatusBar->EndProgress();
        break;
    case platform::ProgressType::Unknown:
        break;
    }
}

void TMainForm::ROMessageServerException(const platform::ServerException &anException, bool &RaiseException)
{
    // Only ENotLogin starts a new login; while closing or while a login already runs,
    // RaiseException stays as the message set it.
    if (!dynamic_cast<const ENotLogin *>(&anException) || !m_reloginEnabled || m_reloginRunning)
        return;
    m_reloginRunning = true;
    // The guard clears the flag on every way out, including a throw from ShowMessageDialog.
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_reloginRunning};
    ShowMessageDialog(kServerLoggedOut);
    bool loggedIn = false;
    try {
        loggedIn = m_steps.ExecuteLogin(*this);
    } catch (...) {
        // A login that throws shows its error and counts as not logged in.
        everror::show(std::current_exception());
    }
    // After a new login the call that met the error has no result: the message then ends it
    // with CallAborted, which the error display ignores.
    RaiseException = !loggedIn;
}

void TMainForm::ApplicationException(std::exception_ptr error)
{
    QString caption;
    // Rethrowing sorts the error by type: CallAborted is silent, and EvEditValueError supplies its
    // field's caption.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const platform::CallAborted &) {
        return;
    } catch (const EvEditValueError &e) {
        caption = e.caption();
    } catch (...) {
    }
    // With the caption 數量 the dialog shows the text followed by ：「數量」; without a caption, the text
    // alone.
    if (const std::optional<QString> text = ApplicationExceptionText(everror::messageOf(error)))
        // A typed text that does not read names its field.
        ShowMessageDialog(caption.isEmpty() ? *text : *text + QStringLiteral("：「%1」").arg(caption));
}

void TMainForm::BeforeDestruction()
{
    if (m_loggedOut)
        return;
    // Set before the call, so a second call made while the logout runs also returns at once.
    m_loggedOut = true;
    // Closing must never ask for a new login, whatever the server answers.
    m_reloginEnabled = false;
    // Without a service, AfterConstruction never made one; the window still counts as logged out.
    if (!QorService)
        return;
    try {
        QorService->LogOut();
    } catch (...) {
    }
}

QMenu *TMainForm::createPopupMenu()
{
    return nullptr; // the bars are fixed: no menu to hide or customise them
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // A typed text the field refused keeps every window open, the text in its editor.
    if (!PostFocusedEditor()) {
        event->ignore();
        return;
    }
    // Each module window may refuse to close, and one that refuses stays visible.
    m_mdiArea->closeAllSubWindows();
    const QList<QMdiSubWindow *> open = m_mdiArea->subWindowList();
    if (std::any_of(open.begin(), open.end(), [](QMdiSubWindow *window) { return window->isVisible(); })) {
        event->ignore(); // a module window refused to close
        return;
    }
    // The logout happens only once the close goes ahead.
    BeforeDestruction();
    QMainWindow::closeEvent(event);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Every grid view made from now on takes the main window's style sheet.
    if (!QCoreApplication::closingDown())
        SetDefaultGridStyleSheet(&GridTableViewStyleSheetDevExpress());
    evlook::maximizeOnScreen(this);
    raise();
}
