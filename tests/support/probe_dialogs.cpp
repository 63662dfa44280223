// Scripted message helpers and real modal dialogs driven with a time limit.
#include "tests/support/probe.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace probe {

// The state sits behind a shared_ptr held by both the DialogScript and the ScriptedMessages it
// installs. Steps queued on the script after installation are therefore seen by the handler, and
// calls recorded by the handler can be read back from the script.
struct DialogScript::State {
    struct Step {
        enum Kind { Answer, Message, File, Files } kind;
        bool yes = false;
        QString path{};
        QStringList paths{};
        // Runs only for Answer steps taken by AskYesNo, after the call is recorded and before the
        // answer is returned; AskDelete ignores it.
        std::function<void()> meanwhile{};
    };
    // A FIFO queue: each call may take only the first step, and only when that step's kind matches
    // the call.
    QList<Step> steps;
    QList<Call> calls;
    bool allowMessages = false;
};

namespace {

// Kinds arrive as their enum values in declaration order: Answer 0, Message 1, File 2, Files 3.
// Any value above 2 reads as a choice of files.
const char *stepName(int kind)
{
    switch (kind) {
    case 0:
        return "an answer (AskYesNo/AskDelete)";
    case 1:
        return "an acknowledged message (ShowMessageDialog)";
    case 2:
        return "a file choice (SelectFileByExt/SaveFileName)";
    default:
        return "a choice of files (OpenFiles)";
    }
}

class ScriptedMessages : public EvMessages
{
public:
    explicit ScriptedMessages(std::shared_ptr<DialogScript::State> state) : m_state(std::move(state)) {}

    bool AskYesNo(const QString &message, bool focusOnConfirm, const QString &caption, const QString &confirmText,
                  const QString &cancelText) override
    {
        // Every method records its Call before taking a step, because take reads the last recorded
        // call to word its failure message.
        m_state->calls.append({QStringLiteral("AskYesNo"), caption, message, focusOnConfirm, confirmText, cancelText});
        const DialogScript::State::Step step = take(DialogScript::State::Step::Answer);
        if (step.meanwhile)
            step.meanwhile();
        return step.yes;
    }
    bool ShowMessageDialog(const QString &message) override
    {
        m_state->calls.append({QStringLiteral("ShowMessageDialog"), kConfirmCaption, message, true, {}, {}});
        // With allowMessages set, a message is acknowledged with true and no step is consumed,
        // unless the next step is a Message step, which then decides the result. For example, with
        // steps [Answer] the call returns true and the Answer stays queued.
        if (m_state->allowMessages
            && (m_state->steps.isEmpty() || m_state->steps.first().kind != DialogScript::State::Step::Message))
            return true;
        return take(DialogScript::State::Step::Message).yes;
    }
    bool AskDelete() override
    {
        m_state->calls.append({QStringLiteral("AskDelete"), kConfirmCaption, kDeleteQuestion, false, {}, {}});
        return take(DialogScript::State::Step::Answer).yes;
    }
    QString SelectFileByExt(const QString &ext) override
    {
        m_state->calls.append({QStringLiteral("SelectFileByExt"), {}, ext, false, {}, {}});
        return take(DialogScript::State::Step::File).path;
    }
    QString SaveFileName(const QString &defaultExt, const QString &filter, const QString &initialFolder,
                         const QString &fileName) override
    {
        // The filter goes in the caption slot and the default extension in the message slot;
        // folder and file name have their own fields.
        Call call{QStringLiteral("SaveFileName"), filter, defaultExt, false, {}, {}};
        call.folder = initialFolder;
        call.fileName = fileName;
        m_state->calls.append(call);
        return take(DialogScript::State::Step::File).path;
    }
    QStringList OpenFiles(const QString &title, const QString &filter, bool multiSelect) override
    {
        m_state->calls.append({QStringLiteral("OpenFiles"), title, filter, false, {}, {}, multiSelect});
        return take(DialogScript::State::Step::Files).paths;
    }

private:
    // On an empty script or a mismatched kind, this reports a non-fatal gtest failure and returns
    // a step with yes false and an empty path and paths. The script is left untouched, so the
    // expected step can still match a later call.
    DialogScript::State::Step take(DialogScript::State::Step::Kind kind)
    {
        const Call &call = m_state->calls.last();
        if (m_state->steps.isEmpty() || m_state->steps.first().kind != kind) {
            ADD_FAILURE() << "unexpected " << call.kind.toStdString() << " \"" << call.message.toStdString()
                          << "\"; the script expected "
                          << (m_state->steps.isEmpty() ? "nothing" : stepName(m_state->steps.first().kind));
            return {kind, false, QString(), QStringList()};
        }
        return m_state->steps.takeFirst();
    }
    std::shared_ptr<DialogScript::State> m_state;
};

} // namespace

DialogScript::DialogScript() : m_state(std::make_shared<State>())
{
    // install hands back the handler it replaces; it is kept so the destructor can put it back.
    m_previous = EvMessages::install(std::make_unique<ScriptedMessages>(m_state));
}

DialogScript::~DialogScript()
{
    EvMessages::install(std::move(m_previous));
    // Leftover steps are reported as a single failure giving their count and the kind of the
    // first.
    if (!m_state->steps.isEmpty())
        ADD_FAILURE() << m_state->steps.size()
                      << " scripted answer(s) never asked for; first: " << stepName(m_state->steps.first().kind);
}

DialogScript &DialogScript::answer(bool yes)
{
    m_state->steps.append({State::Step::Answer, yes, {}, {}});
    return *this;
}

DialogScript &DialogScript::answer(bool yes, std::function<void()> meanwhile)
{
    m_state->steps.append({State::Step::Answer, yes, {}, {}, std::move(meanwhile)});
    return *this;
}

DialogScript &DialogScript::acknowledge(bool ok)
{
    m_state->steps.append({State::Step::Message, ok, {}, {}});
    return *this;
}

DialogScript &DialogScript::file(const QString &path)
{
    // yes only records whether a path was given; the methods that take File steps return just the
    // path.
    m_state->steps.append({State::Step::File, !path.isEmpty(), path, {}});
    return *this;
}

DialogScript &DialogScript::files(const QStringList &paths)
{
    m_state->steps.append({State::Step::Files, !paths.isEmpty(), {}, paths});
    return *this;
}

DialogScript &DialogScript::allowMessages()
{
    m_state->allowMessages = true;
    return *this;
}

QList<Call> DialogScript::calls() const
{
    return m_state->calls;
}

QStringList DialogScript::messages() const
{
    QStringList out;
    // Each call contributes its message slot, which for SelectFileByExt is the extension and for
    // OpenFiles the filter.
    for (const Call &c : m_state->calls)
        out << c.message;
    return out;
}

int DialogScript::pending() const
{
    return int(m_state->steps.size());
}

// ---- real modal dialogs -------------------------------------------------------------------

struct ModalGuard::State {
    std::function<void(QDialog *)> step;
    int timeoutMs = 5000;
    bool ran = false;
    bool failed = false;
    QPointer<QDialog> dialog;
    // The dialog that was already up when the guard was made (a guard made inside another
    // guard's step): the guard waits for the next one, not for that.
    QPointer<QWidget> before;
    // Counts from construction until the step runs, then from the start of the step.
    QElapsedTimer clock;
    // Owned by the state, so the timer is destroyed with the last reference to the state.
    std::unique_ptr<QTimer> poll;
};

ModalGuard::ModalGuard(std::function<void(QDialog *)> step, int timeoutMs) : m_state(std::make_shared<State>())
{
    m_state->step = std::move(step);
    m_state->timeoutMs = timeoutMs;
    m_state->before = QApplication::activeModalWidget();
    m_state->clock.start();
    m_state->poll = std::make_unique<QTimer>();
    // Polling every 5 ms works only while an event loop turns, such as the exec loop of the
    // awaited dialog.
    m_state->poll->setInterval(5);
    // The slot captures a weak_ptr because the state owns the timer and the timer holds the slot;
    // a strong capture would form a cycle that keeps the state alive.
    std::weak_ptr<State> weak = m_state;
    QObject::connect(m_state->poll.get(), &QTimer::timeout, [weak] {
        auto s = weak.lock();
        if (!s)
            return;
        if (!s->ran) {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (modal && modal == s->before)
                modal = nullptr;
            // A user meets the dialog active, with its focus in place; headless platforms may need a nudge.
            if (modal && modal->isVisible() && !modal->isActiveWindow() && s->clock.elapsed() < s->timeoutMs / 2) {
                modal->activateWindow();
                return;
            }
            if (modal && modal->isVisible()) {
                s->ran = true;
                s->dialog = modal;
                // Restarting the clock gives the dialog a full timeoutMs, counted from the start
                // of the step, to close.
                s->clock.restart();
                try {
                    s->step(modal);
                } catch (const std::exception &e) {
                    ADD_FAILURE() << "modal step failed: " << e.what();
                    // dialog is a QPointer, so the reject is skipped if the step already deleted
                    // the dialog. The reject lets the dialog's exec return instead of waiting.
                    if (s->dialog)
                        s->dialog->done(QDialog::Rejected);
                }
                return;
            }
            // failed makes the timeout report once, and it also stops the destructor from adding a
            // second failure.
            if (s->clock.elapsed() > s->timeoutMs && !s->failed) {
                s->failed = true;
                ADD_FAILURE() << "no modal dialog appeared within " << s->timeoutMs << " ms";
                s->poll->stop();
            }
            return;
        }
        // A deleted dialog nulls the QPointer; a closed dialog is no longer visible. Either way
        // the guard's work is done.
        if (!s->dialog || !s->dialog->isVisible()) {
            s->poll->stop();
            return;
        }
        if (s->clock.elapsed() > s->timeoutMs) {
            ADD_FAILURE() << "modal dialog \"" << s->dialog->windowTitle().toStdString() << "\" still open after "
                          << s->timeoutMs << " ms; closed by the probe";
            s->dialog->done(QDialog::Rejected);
            s->poll->stop();
        }
    });
    m_state->poll->start();
}

ModalGuard::~ModalGuard()
{
    // Reached when the guard is destroyed before any dialog appeared and before the timeout fired.
    if (!m_state->ran && !m_state->failed)
        ADD_FAILURE() << "no modal dialog appeared";
    m_state->poll->stop();
}

bool ModalGuard::ran() const
{
    return m_state->ran;
}

std::unique_ptr<ModalGuard> whenModal(std::function<void(QDialog *)> step, int timeoutMs)
{
    return std::make_unique<ModalGuard>(std::move(step), timeoutMs);
}

} // namespace probe
