#include "library/ui/evaction.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <vector>

#include "library/ui/eveditors.h"
#include "library/ui/everror.h"

namespace {

std::vector<TevAction *> &liveActions()
{
    static std::vector<TevAction *> actions;
    return actions;
}

// Hooks the user-interface thread's dispatcher once, the first time an action exists there.
void hookIdle()
{
    static QPointer<QAbstractEventDispatcher> hooked;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(
        QCoreApplication::instance() ? QCoreApplication::instance()->thread() : QThread::currentThread());
    if (!dispatcher || hooked == dispatcher)
        return;
    hooked = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] { TevAction::updateAll(); });
}

} // namespace

TevAction::TevAction(QObject *owner, const QString &caption, ExecuteHandler onExecute, UpdateHandler onUpdate)
    : QAction(caption, owner), OnExecute(std::move(onExecute)), OnUpdate(std::move(onUpdate))
{
    liveActions().push_back(this);
    hookIdle();
    // Menus and shortcuts reach the action through triggered(); nothing may unwind into Qt from here.
    connect(this, &QAction::triggered, this, [this] { everror::guard([this] { Execute(); }); });
}

TevAction::~TevAction()
{
    auto &all = liveActions();
    std::erase(all, this);
}

void TevAction::Execute()
{
    if (!OnExecute)
        return;
    // What the user is still typing belongs to the step: it may ask for changes, store or file.
    // A text the field refused stops the step; it stays in its editor for the user to correct.
    if (PostsTypedText && !PostFocusedEditor())
        return;
    OnExecute();
}

void TevAction::Update()
{
    if (!OnUpdate || m_inUpdate)
        return;
    m_inUpdate = true;
    try {
        OnUpdate(*this);
    } catch (const std::exception &e) {
        qWarning("action update of \"%s\" failed: %s", qUtf8Printable(text()), e.what());
    } catch (...) {
        qWarning("action update of \"%s\" failed", qUtf8Printable(text()));
    }
    m_inUpdate = false;
}

void TevAction::updateAll()
{
    static bool running = false;
    if (running)
        return;
    running = true;
    // Copy: an update handler may create or delete actions.
    const std::vector<TevAction *> snapshot = liveActions();
    for (TevAction *a : snapshot) {
        const auto &all = liveActions();
        if (std::find(all.begin(), all.end(), a) != all.end())
            a->Update();
    }
    running = false;
}
