/*
 * Keeps a tool bar of checkable buttons, one per module subwindow, in step with the MDI area's
 * active window. A module window (TMDIBASE) joins the bar's area when built, gets its button in
 * AfterConstruction, and deletes that button when destroyed. The buttons share an exclusive action
 * group, so pressing one releases the rest. Clicking a button activates its window, and activation
 * by any other route presses the button back. The bar is reached through one global pointer that
 * SetWindowBar sets; with none set, windows join no area and get no button.
 */
#include "library/window/mdibase.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiArea>

#include "library/ui/evlook.h"

namespace {

QPointer<TWindowBar> &windowBar()
{
    // A QPointer becomes null when the bar is destroyed, so WindowBar() then answers null rather
    // than a dead bar.
    static QPointer<TWindowBar> bar;
    return bar;
}

const char *const kWindowTag = "evWindowTag";

// The tag holds the window as a QObject*; qobject_cast gives null for a button with no tag or with
// a tag that is not a subwindow.
QMdiSubWindow *tagOf(const QAction *button)
{
    return qobject_cast<QMdiSubWindow *>(button->property(kWindowTag).value<QObject *>());
}

} // namespace

TWindowBar::TWindowBar(QMdiArea *area, QWidget *parent)
    : QToolBar(QStringLiteral("使用中視窗"), parent), m_area(area), m_group(new QActionGroup(this))
{
    setObjectName(QStringLiteral("dxBarManager1Bar2"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont barFont(evlook::kMingFont);
    barFont.setPixelSize(16);
    setFont(barFont);
    m_group->setExclusive(true);
    connect(m_group, &QActionGroup::triggered, this, &TWindowBar::WindowButtonClick);
    // Activation by any route (a click on the window, the keyboard, a new window) presses its button.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        // The area reports null when no subwindow is active; in that case the pressed button stays
        // as it was.
        if (window)
            Press(window);
    });
    // Stays hidden until SetWindowBar installs and shows it.
    hide();
}

QAction *TWindowBar::AddWindowButton(TMDIBASE *window, const QString &caption)
{
    // Parented to the window, so the button is destroyed at the latest with its window.
    auto *button = new QAction(caption, window);
    button->setCheckable(true);
    button->setProperty(kWindowTag, QVariant::fromValue<QObject *>(window));
    m_group->addAction(button);
    addAction(button);
    // Checking the new button releases the previously pressed one through the exclusive group.
    button->setChecked(true);
    return button;
}

// A linear search over the bar's actions; null for a window that has no button yet, that is,
// before AfterConstruction.
QAction *TWindowBar::ButtonOf(const QMdiSubWindow *window) const
{
    for (QAction *button : actions())
        if (tagOf(button) == window)
            return button;
    return nullptr;
}

QList<QAction *> TWindowBar::Buttons() const
{
    return actions();
}

void TWindowBar::Press(const QMdiSubWindow *window)
{
    if (QAction *button = ButtonOf(window))
        button->setChecked(true);
}

void TWindowBar::WindowButtonClick(QAction *button)
{
    button->setChecked(true);
    if (QMdiSubWindow *window = tagOf(button)) {
        if (window->isMinimized())
            window->showMaximized(); // module windows work maximised
        else
            window->show();
        m_area->setActiveSubWindow(window);
    }
}

void SetWindowBar(TWindowBar *aBar)
{
    windowBar() = aBar;
    if (aBar)
        aBar->show();
}

TWindowBar *WindowBar()
{
    return windowBar();
}

TMDIBASE::TMDIBASE(QWidget *content)
{
    setAttribute(Qt::WA_DeleteOnClose);
    QFont windowFont(evlook::kKaiFont);
    windowFont.setPixelSize(16);
    windowFont.setFixedPitch(true);
    setFont(windowFont);
    if (content)
        setWidget(content);
    if (TWindowBar *bar = WindowBar())
        bar->area()->addSubWindow(this);
}

TMDIBASE::~TMDIBASE()
{
    // The button goes with its window; the bar keeps the others.
    if (TWindowBar *bar = WindowBar())
        delete bar->ButtonOf(this);
}

void TMDIBASE::AfterConstruction()
{
    // The guard keeps a repeated call from adding a second button.
    if (m_constructed)
        return;
    m_constructed = true;
    if (TWindowBar *bar = WindowBar())
        bar->AddWindowButton(this, windowTitle());
    showMaximized();
}
