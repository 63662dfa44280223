/*
 * Implements the probe's caption lookups, user-style input, scripted answers for the message
 * helpers, driving of real modal dialogs and the layout dump. Every lookup goes through findOne:
 * it normalizes each part of a slash path, collects each child of the wanted type whose normalized
 * caption equals the last part and whose captioned enclosing groups hold the earlier parts in
 * order, and throws unless exactly one matches. The input helpers check that the target is shown
 * and enabled, act through Qt or QTest, and then call settle. DialogScript and ModalGuard each
 * keep a shared State: ScriptedMessages consumes DialogScript's queued steps, and a 5 ms timer
 * closure drives ModalGuard.
 */
#include "probe/probe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/evaction.h"
#include "ui/evbutton.h"
#include "ui/eveditors.h"
#include "ui/everror.h"
#include "ui/evgrouplayout.h"
#include "ui/evlayoutcontrol.h"
#include "ui/evpagecontrol.h"

namespace probe {

// Keeps every character except '&' and those QChar::isSpace reports, so "&Save  File" becomes
// "SaveFile"; an empty or all-space caption gives "", which findOne neither lists nor can match to
// a non-empty part.
QString normalized(const QString &caption)
{
    QString out;
    for (const QChar c : caption)
        if (c != QLatin1Char('&') && !c.isSpace())
            out += c;
    return out;
}

namespace {

// Captions of the captioned groups around a widget, innermost first.
QStringList enclosingGroups(const QObject *o, const QWidget *root)
{
    // Stops before root, or at the top when root is not an ancestor, so root's own caption never
    // counts; uncaptioned groups are skipped and cannot block a path.
    QStringList captions;
    for (const QObject *p = o->parent(); p && p != root; p = p->parent())
        if (auto *g = qobject_cast<const TevLayoutGroup *>(p); g && !g->Caption().isEmpty())
            captions << normalized(g->Caption());
    return captions;
}

// The leading parts of a path appear among the enclosing groups, outermost first.
bool pathMatches(const QStringList &parents, const QStringList &wanted)
{
    // Scans from the outermost caption inward, and each wanted part must lie strictly inside the
    // previous match. With parents ["刪除","附件","頁"] and wanted ["頁","附件"], at=2 matches "頁", drops
    // to 1 and matches "附件": true; ["附件","頁"] fails because "頁" is outside. An empty wanted list
    // always matches.
    int at = int(parents.size()) - 1;
    for (const QString &w : wanted) {
        while (at >= 0 && parents.at(at) != w)
            --at;
        if (at < 0)
            return false;
        --at;
    }
    return true;
}

template <class T>
T *findOne(QWidget *root, const QString &path, const char *kind, const std::function<QString(T *)> &captionOf)
{
    // A path without '/' leaves parts empty after takeLast, so any candidate with that caption
    // matches whatever groups surround it.
    QStringList parts = path.split(QLatin1Char('/'));
    for (QString &p : parts)
        p = normalized(p);
    const QString last = parts.takeLast();
    QList<T *> hits;
    // Every non-empty caption seen, including ones in the wrong group, is kept only for the "there
    // are" message.
    QStringList seen;
    // findChildren searches recursively, so candidates at any depth below root count, in Qt's
    // child order.
    for (T *candidate : root->findChildren<T *>()) {
        const QString caption = normalized(captionOf(candidate));
        if (!caption.isEmpty())
            seen << caption;
        if (caption == last && pathMatches(enclosingGroups(candidate, root), parts))
            hits << candidate;
    }
    if (hits.size() == 1)
        return hits.first();
    if (hits.isEmpty())
        throw Error(QStringLiteral("no %1 \"%2\"; there are: %3").arg(QLatin1String(kind), path, seen.join(QStringLiteral(", "))));
    throw Error(QStringLiteral("%1 %2 match \"%3\"; give a group path").arg(hits.size()).arg(QLatin1String(kind), path));
}

// Falls back to the text of a button or check box control; any other uncaptioned item gives "" and
// so can never be found by path.
QString itemCaption(TevLayoutItem *item)
{
    if (!item->Caption().isEmpty())
        return item->Caption();
    if (auto *b = qobject_cast<QAbstractButton *>(item->Control()))
        return b->text();
    return QString();
}

} // namespace

TevLayoutGroup *group(QWidget *root, const QString &path)
{
    return findOne<TevLayoutGroup>(root, path, "group", [](TevLayoutGroup *g) { return g->Caption(); });
}

TevLayoutItem *item(QWidget *root, const QString &path)
{
    return findOne<TevLayoutItem>(root, path, "item", itemCaption);
}

TevButton *button(QWidget *root, const QString &path)
{
    return findOne<TevButton>(root, path, "button", [](TevButton *b) { return b->text(); });
}

TevAction *action(QWidget *root, const QString &caption)
{
    return findOne<TevAction>(root, caption, "action", [](TevAction *a) { return a->text(); });
}

// Compares the kFieldNameProperty value case-insensitively; a widget without the property yields
// "", and anything but exactly one hit throws with the count.
QWidget *fieldEditor(QWidget *root, const QString &fieldName)
{
    QList<QWidget *> hits;
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->property(kFieldNameProperty).toString().compare(fieldName, Qt::CaseInsensitive) == 0)
            hits << w;
    if (hits.size() != 1)
        throw Error(QStringLiteral("%1 editors bound to field \"%2\"").arg(hits.size()).arg(fieldName));
    return hits.first();
}

TevPageControl *pages(QWidget *root, int index)
{
    // The index counts page controls in findChildren order under root, nested ones included.
    const QList<TevPageControl *> found = root->findChildren<TevPageControl *>();
    if (index < 0 || index >= found.size())
        throw Error(QStringLiteral("no page control number %1").arg(index));
    return found.at(index);
}

QWidget *controlOf(TevLayoutItem *item)
{
    // A null item gives null, which editor() reports as holding "nothing".
    return item ? item->Control() : nullptr;
}

void settle()
{
    // processEvents alone leaves deleteLater requests queued when no event loop runs, so they are
    // sent explicitly; three rounds let events posted while handling earlier ones arrive too.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Refreshes every action's enabled and visible state; the processEvents after it delivers what
    // those updates posted.
    TevAction::updateAll();
    QCoreApplication::processEvents();
}

bool shown(QWidget *widget)
{
    // isVisibleTo checks the widget and its ancestors up to the window; the window itself must
    // also not be hidden. A null widget is never shown.
    return widget && widget->isVisibleTo(widget->window()) && !widget->window()->isHidden();
}

// Shown is checked before enabled, so a hidden and disabled widget is reported as not shown.
static void requireUsable(QWidget *widget, const QString &what)
{
    if (!shown(widget))
        throw Error(what + QStringLiteral(" is not shown"));
    if (!widget->isEnabled())
        throw Error(what + QStringLiteral(" is disabled"));
}

// Focus arrives with TabFocusReason as when tabbing in; line, plain and rich text editors are
// cleared first so the text replaces theirs, while other editors get the keys on top of what they
// hold.
void type(QWidget *editor, const QString &text)
{
    requireUsable(editor, QStringLiteral("editor ") + editor->objectName());
    editor->setFocus(Qt::TabFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->clear();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        plain->clear();
    else if (auto *rich = qobject_cast<QTextEdit *>(editor))
        rich->clear();
    // QTest::keyClicks maps only ASCII to keys; typed Chinese arrives as text without a key code.
    for (const QChar c : text) {
        // Only printable ASCII 0x20–0x7E goes through keyClick; "A王" sends 'A' as a key and '王' as
        // a key event with Key_unknown carrying the character as text.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            QTest::keyClick(editor, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // An EvPostable editor writes its text to its field at once instead of waiting for focus to
    // leave.
    if (auto *postable = dynamic_cast<EvPostable *>(editor))
        postable->PostEditValue();
    settle();
}

void tick(QAbstractButton *box, bool checked)
{
    requireUsable(box, QStringLiteral("check box \"%1\"").arg(box->text()));
    // Clicks only when the state differs, so ticking to the current state changes nothing; click
    // emits the same signals a user's click does.
    if (box->isChecked() != checked)
        box->click();
    settle();
}

void choose(QComboBox *combo, const QString &itemText)
{
    requireUsable(combo, QStringLiteral("combo box"));
    // findText defaults to an exact, case-sensitive match.
    const int index = combo->findText(itemText);
    if (index < 0)
        throw Error(QStringLiteral("combo box has no item \"%1\"").arg(itemText));
    combo->setCurrentIndex(index);
    settle();
}

// No shown or enabled check: the key goes straight to the widget.
void key(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(widget, key, modifiers);
    settle();
}

void trigger(QWidget *root, const QString &path)
{
    // Settling first brings action states up to date before they are checked.
    settle();
    TevButton *b = nullptr;
    try {
        // Any lookup failure, several matching buttons included, falls back to the actions; an
        // action lookup error then propagates with its own message.
        b = button(root, path);
    } catch (const Error &) {
        TevAction *a = action(root, path);
        if (!a->isVisible())
            throw Error(QStringLiteral("action \"%1\" is hidden").arg(path));
        if (!a->isEnabled())
            throw Error(QStringLiteral("action \"%1\" is disabled").arg(path));
        a->trigger();
        settle();
        return;
    }
    requireUsable(b, QStringLiteral("button \"%1\"").arg(path));
    b->click();
    settle();
}

// ---- message helpers ----------------------------------------------------------------------

struct DialogScript::State {
    // yes carries the answer; for File steps it is true exactly when path is non-empty.
    struct Step {
        enum Kind { Answer, Message, File } kind;
        bool yes;
        QString path;
    };
    QList<Step> steps;
    QList<Call> calls;
    bool allowMessages = false;
};

namespace {

// The numbers follow Step::Kind's order: Answer 0, Message 1, File 2.
const char *stepName(int kind)
{
    switch (kind) {
    case 0: return "an answer (AskYesNo/AskDelete)";
    case 1: return "an acknowledged message (ShowMessageDialog)";
    default: return "a file choice";
    }
}

class ScriptedMessages : public EvMessages
{
public:
    explicit ScriptedMessages(std::shared_ptr<DialogScript::State> state) : m_state(std::move(state)) {}

    bool AskYesNo(const QString &message, bool focusOnConfirm, const QString &caption, const QString &confirmText,
                  const QString &cancelText) override
    {
        // Each call is recorded before its answer is taken, so unexpected calls also show in
        // calls() and messages().
        m_state->calls.append({QStringLiteral("AskYesNo"), caption, message, focusOnConfirm, confirmText, cancelText});
        return take(DialogScript::State::Step::Answer).yes;
    }
    bool ShowMessageDialog(const QString &message) override
    {
        m_state->calls.append({QStringLiteral("ShowMessageDialog"), kConfirmCaption, message, true, {}, {}});
        // With allowMessages a message is accepted without using a step, unless the next step is a
        // Message, which then answers it; steps [Answer] leave the Answer for the next question.
        if (m_state->allowMessages && (m_state->steps.isEmpty() || m_state->steps.first().kind != DialogScript::State::Step::Message))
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
    QString SaveFileName(const QString &defaultExt, const QString &filter) override
    {
        m_state->calls.append({QStringLiteral("SaveFileName"), filter, defaultExt, false, {}, {}});
        return take(DialogScript::State::Step::File).path;
    }

private:
    // Only the front step can be used; a missing or wrong kind fails the test and returns "no"
    // with an empty path without removing the step, so the destructor reports it as unused.
    DialogScript::State::Step take(DialogScript::State::Step::Kind kind)
    {
        const Call &call = m_state->calls.last();
        if (m_state->steps.isEmpty() || m_state->steps.first().kind != kind) {
            ADD_FAILURE() << "unexpected " << call.kind.toStdString() << " \"" << call.message.toStdString()
                          << "\"; the script expected "
                          << (m_state->steps.isEmpty() ? "nothing" : stepName(m_state->steps.first().kind));
            return {kind, false, QString()};
        }
        return m_state->steps.takeFirst();
    }
    std::shared_ptr<DialogScript::State> m_state;
};

} // namespace

DialogScript::DialogScript() : m_state(std::make_shared<State>())
{
    // The scripted helpers stay installed until destruction, and the previous ones are kept to
    // restore; both the installed object and the script share State.
    m_previous = EvMessages::install(std::make_unique<ScriptedMessages>(m_state));
}

DialogScript::~DialogScript()
{
    // The previous helpers go back before leftovers are reported.
    EvMessages::install(std::move(m_previous));
    if (!m_state->steps.isEmpty())
        ADD_FAILURE() << m_state->steps.size() << " scripted answer(s) never asked for; first: "
                      << stepName(m_state->steps.first().kind);
}

DialogScript &DialogScript::answer(bool yes)
{
    m_state->steps.append({State::Step::Answer, yes, {}});
    return *this;
}

DialogScript &DialogScript::acknowledge(bool ok)
{
    m_state->steps.append({State::Step::Message, ok, {}});
    return *this;
}

DialogScript &DialogScript::file(const QString &path)
{
    m_state->steps.append({State::Step::File, !path.isEmpty(), path});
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
    // ran is set once the step starts; failed keeps the no-dialog failure to one report; the
    // QPointer becomes null when the dialog is destroyed.
    std::function<void(QDialog *)> step;
    int timeoutMs = 5000;
    bool ran = false;
    bool failed = false;
    QPointer<QDialog> dialog;
    QElapsedTimer clock;
    std::unique_ptr<QTimer> poll;
};

ModalGuard::ModalGuard(std::function<void(QDialog *)> step, int timeoutMs) : m_state(std::make_shared<State>())
{
    m_state->step = std::move(step);
    m_state->timeoutMs = timeoutMs;
    m_state->clock.start();
    m_state->poll = std::make_unique<QTimer>();
    m_state->poll->setInterval(5);
    // A weak capture keeps the timer's closure from holding State alive, since State owns the
    // timer.
    std::weak_ptr<State> weak = m_state;
    QObject::connect(m_state->poll.get(), &QTimer::timeout, [weak] {
        auto s = weak.lock();
        if (!s)
            return;
        if (!s->ran) {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // A user meets the dialog active, with its focus in place; headless platforms may need a nudge.
            if (modal && modal->isVisible() && !modal->isActiveWindow() && s->clock.elapsed() < s->timeoutMs / 2) {
                modal->activateWindow();
                return;
            }
            if (modal && modal->isVisible()) {
                s->ran = true;
                s->dialog = modal;
                // Restarting makes timeoutMs measure how long the dialog stays open once the step
                // begins.
                s->clock.restart();
                try {
                    // The timer fires inside the dialog's modal loop; an exception is caught there
                    // instead of crossing Qt's event loop, and the dialog is rejected so its exec
                    // returns.
                    s->step(modal);
                } catch (const std::exception &e) {
                    ADD_FAILURE() << "modal step failed: " << e.what();
                    if (s->dialog)
                        s->dialog->done(QDialog::Rejected);
                }
                return;
            }
            // Reported once; polling stops so nothing runs later.
            if (s->clock.elapsed() > s->timeoutMs && !s->failed) {
                s->failed = true;
                ADD_FAILURE() << "no modal dialog appeared within " << s->timeoutMs << " ms";
                s->poll->stop();
            }
            return;
        }
        // After the step, a destroyed or hidden dialog means it closed normally.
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
    // A guard that never saw a dialog and has not yet failed reports now, so each guard fails at
    // most once.
    if (!m_state->ran && !m_state->failed)
        ADD_FAILURE() << "no modal dialog appeared";
    m_state->poll->stop();
}

bool ModalGuard::ran() const
{
    return m_state->ran;
}

// Dropping the result destroys the guard at once, which reports that no dialog appeared.
std::unique_ptr<ModalGuard> whenModal(std::function<void(QDialog *)> step, int timeoutMs)
{
    return std::make_unique<ModalGuard>(std::move(step), timeoutMs);
}

// ---- dump ---------------------------------------------------------------------------------

namespace {

const char *vertName(TdxLayoutAlignVert v)
{
    // Indexed by the enum's value, so the names must follow TdxLayoutAlignVert's order.
    static const char *names[] = {"top", "center", "bottom", "client"};
    return names[v];
}

const char *horzName(TdxLayoutAlignHorz h)
{
    static const char *names[] = {"left", "center", "right", "client"};
    return names[h];
}

QString state(QWidget *w)
{
    QString s;
    // isHidden is true only for a widget hidden itself, not one under a hidden parent.
    if (w->isHidden())
        s += QStringLiteral(" hidden");
    if (!w->isEnabled())
        s += QStringLiteral(" disabled");
    return s;
}

void dumpGroup(TevLayoutGroup *g, int depth, QString &out);

// Two spaces per depth; alignment prints as [horizontal,vertical], e.g. `  item "名稱" QLineEdit
// field=name w=120 [left,top]`. Groups recurse one level deeper; items without a control show as
// "caption".
void dumpElement(QWidget *w, EvGroupLayout *packing, int depth, QString &out)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    const QString align = QStringLiteral("[%1,%2]").arg(QLatin1String(horzName(packing->alignHorz(w))),
                                                        QLatin1String(vertName(packing->alignVert(w))));
    if (auto *g = qobject_cast<TevLayoutGroup *>(w)) {
        out += indent + QStringLiteral("group \"%1\" %2 %3%4%5\n")
                            .arg(g->Caption(), g->IsHorizontal() ? QStringLiteral("horizontal") : QStringLiteral("vertical"),
                                 align, g->HasBorder() ? QStringLiteral(" border") : QString(), state(g));
        dumpGroup(g, depth + 1, out);
    } else if (auto *item = qobject_cast<TevLayoutItem *>(w)) {
        QWidget *c = item->Control();
        QString what = c ? QString::fromLatin1(c->metaObject()->className()) : QStringLiteral("caption");
        if (auto *b = qobject_cast<QAbstractButton *>(c))
            what += QStringLiteral(" \"%1\"").arg(b->text());
        const QString field = c ? c->property(kFieldNameProperty).toString() : QString();
        if (!field.isEmpty())
            what += QStringLiteral(" field=") + field;
        if (const int designed = designedWidth(c); designed >= 0)
            what += QStringLiteral(" w=%1").arg(designed);
        out += indent + QStringLiteral("item \"%1\" %2 %3%4%5\n").arg(item->Caption(), what, align,
                                                                    state(item), c ? state(c) : QString());
    } else {
        out += indent + QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + align + state(w) + QLatin1Char('\n');
    }
}

void dumpGroup(TevLayoutGroup *g, int depth, QString &out)
{
    // Only layout entries holding widgets are listed, in packing order; spacers are skipped.
    EvGroupLayout *packing = g->Packing();
    for (int i = 0; i < packing->count(); ++i)
        if (QWidget *w = packing->itemAt(i)->widget())
            dumpElement(w, packing, depth, out);
}

} // namespace

QString dump(QWidget *root)
{
    QString out;
    QList<TevLayOutControl *> controls;
    // A root that is itself a layout control is dumped alone; otherwise each descendant layout
    // control gets a "layout" line with its items at depth 1.
    if (auto *lc = qobject_cast<TevLayOutControl *>(root))
        controls << lc;
    else
        controls = root->findChildren<TevLayOutControl *>();
    for (TevLayOutControl *lc : controls) {
        // Nested layout controls (on tabs) are reached from their own parents' dumps too; list each once.
        out += QStringLiteral("layout\n");
        dumpGroup(lc->Items(), 1, out);
    }
    return out;
}

} // namespace probe
