// Acting as a user does.
#include "tests/support/probe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>
#include <QTreeView>

#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/eveditors.h"
#include "library/ui/grids/evgridview.h"

namespace probe {

// Three rounds flush deferred deletes and pending events, so widgets removed by deleteLater are
// gone. updateAll then re-runs the action update handlers, so enabled and visible states match the
// data before a test checks them.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    TevAction::updateAll();
    QCoreApplication::processEvents();
}

bool shown(QWidget *widget)
{
    // Being visible within its own window is not enough: the window itself must be shown too. A
    // null widget counts as not shown.
    return widget && widget->isVisibleTo(widget->window()) && !widget->window()->isHidden();
}

static void requireUsable(QWidget *widget, const QString &what)
{
    // Visibility is checked before the enabled state, so a control that is both hidden and
    // disabled reports "is not shown".
    if (!shown(widget))
        throw Error(what + QStringLiteral(" is not shown"));
    if (!widget->isEnabled())
        throw Error(what + QStringLiteral(" is disabled"));
}

static void typeKeys(QWidget *editor, const QString &text)
{
    requireUsable(editor, QStringLiteral("editor ") + editor->objectName());
    // Focus comes first, as when a user tabs in, so the clear and the keys reach this editor.
    editor->setFocus(Qt::TabFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->clear();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        plain->clear();
    else if (auto *rich = qobject_cast<QTextEdit *>(editor))
        rich->clear();
    // QTest::keyClicks maps only ASCII to keys; typed Chinese arrives as text without a key code.
    for (const QChar c : text) {
        // Printable ASCII goes through keyClick with a key code; any other character, Chinese
        // included, is sent as text with Key_unknown.
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            QTest::keyClick(editor, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void type(QWidget *editor, const QString &text)
{
    typeKeys(editor, text);
    // Only editors that implement EvPostable are posted; others keep just the typed text.
    if (auto *postable = dynamic_cast<EvPostable *>(editor))
        postable->PostEditValue();
    settle();
}

void typeStaying(QWidget *editor, const QString &text)
{
    // Neither posts nor settles, so the value stays in editing. The window is activated first so
    // that the typed keys land there.
    editor->activateWindow();
    QCoreApplication::processEvents();
    typeKeys(editor, text);
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() != editor && !editor->isAncestorOf(QApplication::focusWidget()))
        throw Error(QStringLiteral("editor %1 does not hold the focus").arg(editor->objectName()));
}

void tick(QAbstractButton *box, bool checked)
{
    requireUsable(box, QStringLiteral("check box \"%1\"").arg(box->text()));
    // Clicks only when the state differs, so asking for the current state changes nothing. A click
    // rather than setChecked sends the signals that a user's click does.
    if (box->isChecked() != checked)
        box->click();
    settle();
}

void choose(QComboBox *combo, const QString &itemText)
{
    requireUsable(combo, QStringLiteral("combo box"));
    const int index = combo->findText(itemText);
    if (index < 0)
        throw Error(QStringLiteral("combo box has no item \"%1\"").arg(itemText));
    combo->setCurrentIndex(index);
    settle();
}

void key(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(widget, key, modifiers);
    settle();
}

// QToolTip::hideText() hides the tip only after a while.
static void hideToolTipNow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("qtooltip_label"))
            w->hide();
    }
}

QString toolTipOf(QAbstractItemView *view, const QModelIndex &index)
{
    if (!index.isValid())
        throw Error(QStringLiteral("no such cell"));
    view->scrollTo(index);
    settle();
    const QPoint at = view->visualRect(index).center();
    // Hiding the tip before the event makes isVisible report only a tip raised by this event; an
    // empty result means no tip appeared.
    hideToolTipNow();
    QHelpEvent event(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    hideToolTipNow();
    return shown;
}

QModelIndex cellOf(TevBaseGridView *view, int row, const QString &fieldName)
{
    for (const TevVisibleColumn &c : view->VisibleColumns()) {
        // Field names match without regard to case. A field with no visible column gives an
        // invalid index, which toolTipOf rejects.
        if (c.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return view->TreeView()->model()->index(row, c.modelColumn);
    }
    return {};
}

void trigger(QWidget *root, const QString &path)
{
    settle();
    TevButton *b = nullptr;
    // A button under the path wins. Only when button() throws is the path looked up as an action,
    // and a hidden or disabled action throws instead of running.
    try {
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

} // namespace probe
