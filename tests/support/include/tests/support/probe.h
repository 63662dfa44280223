#pragma once

// Headless probe for builder-made windows: find what a user sees by caption, act as a user does,
// script the answers of the message helpers, drive real modal dialogs without hanging, and dump a
// window's layout as text.
//
// Captions are compared with every "&" and all white space removed, so " 確 認 " matches "確認".
// A path "附件/刪除" names the captions of enclosing groups (any depth, in order) before the last part.
// Lookups throw probe::Error listing the candidates when nothing or more than one thing matches;
// GoogleTest reports that as the test's failure.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <stdexcept>

#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evmessages.h"
#include "library/ui/evtypes.h"

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QDialog;
class QTimer;
class TevBaseGridView;

namespace probe {

struct Error : std::runtime_error {
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()) {}
};

QString normalized(const QString &caption);

TevLayoutGroup *group(QWidget *root, const QString &path);
// An item by its caption; an uncaptioned item holding a button or check box answers to its text.
TevLayoutItem *item(QWidget *root, const QString &path);
TevButton *button(QWidget *root, const QString &path);
TevAction *action(QWidget *root, const QString &caption);
// A data-aware editor by field name (see kFieldNameProperty).
QWidget *fieldEditor(QWidget *root, const QString &fieldName);
TevPageControl *pages(QWidget *root, int index = 0);

QWidget *controlOf(TevLayoutItem *item);

// The control of an item, as the expected kind.
template <class W>
W *editor(QWidget *root, const QString &path)
{
    QWidget *control = controlOf(item(root, path));
    W *typed = qobject_cast<W *>(control);
    if (!typed)
        throw Error(QStringLiteral("item \"%1\" holds a %2")
                        .arg(path, control ? control->metaObject()->className() : QStringLiteral("nothing")));
    return typed;
}

// The index-th widget of a kind inside a group (grids and other controls without a caption).
template <class W>
W *inGroup(QWidget *root, const QString &groupPath, int index = 0)
{
    QWidget *scope = groupPath.isEmpty() ? root : static_cast<QWidget *>(group(root, groupPath));
    const QList<W *> found = scope->findChildren<W *>();
    if (index < 0 || index >= found.size())
        throw Error(
            QStringLiteral("no %1 number %2 in \"%3\"").arg(W::staticMetaObject.className()).arg(index).arg(groupPath));
    return found.at(index);
}

// Before the application object of a window test: the offscreen platform unless a display is
// asked for, and a log without the platform's harmless warnings.
void prepareHeadlessProcess();

// Processes pending events and runs every action's update, as the idle loop would.
void settle();
// Visible to the user: the widget and every parent up to its window are shown (and groups expanded).
bool shown(QWidget *widget);

// Input as a user gives it.
void type(QWidget *editor, const QString &text);
// Types into the editor and stays there: the focus is the editor's and the text is not yet
// posted to its field, as when the user goes straight on to close or store.
void typeStaying(QWidget *editor, const QString &text);
void tick(QAbstractButton *box, bool checked);
void choose(QComboBox *combo, const QString &itemText);
void key(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Rests the mouse on a cell of a list (scrolled into view): the tooltip that shows, "" for none.
QString toolTipOf(QAbstractItemView *view, const QModelIndex &index);
// The cell of a grid view's shown row `row` in the column of field `fieldName`; invalid when the
// view shows no such column.
QModelIndex cellOf(TevBaseGridView *view, int row, const QString &fieldName);
// Presses the button (or runs the action) with this caption; fails when it is hidden or disabled.
void trigger(QWidget *root, const QString &path);

// One call of the message helpers, as recorded by DialogScript.
struct Call {
    QString kind{};    // AskYesNo, AskDelete, ShowMessageDialog, SelectFileByExt, SaveFileName, OpenFiles
    QString caption{}; // OpenFiles: the title; SaveFileName: the filter
    QString message{}; // OpenFiles: the filter; SaveFileName, SelectFileByExt: the extension
    bool focusOnConfirm = false;
    QString confirmText{};
    QString cancelText{};
    bool multiSelect = false; // OpenFiles: several files allowed
    QString folder{};         // SaveFileName: the folder it opens in
    QString fileName{};       // SaveFileName: the proposed name
};

// Answers the message helpers while it lives, in the order scripted; a call that was not scripted
// is recorded, answered "no"/cancel and reported as a test failure, as are answers left unused.
class DialogScript
{
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    DialogScript &answer(bool yes); // next AskYesNo or AskDelete
    // The same, running `meanwhile` while the question is open, before it is answered.
    DialogScript &answer(bool yes, std::function<void()> meanwhile);
    DialogScript &acknowledge(bool ok = true);     // next ShowMessageDialog
    DialogScript &file(const QString &path);       // next SelectFileByExt or SaveFileName ("" = cancel)
    DialogScript &files(const QStringList &paths); // next OpenFiles (empty = cancel)
    // Accept every ShowMessageDialog without scripting it (still recorded).
    DialogScript &allowMessages();

    QList<Call> calls() const;
    QStringList messages() const; // the messages of all recorded calls, in order
    int pending() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
    std::unique_ptr<EvMessages> m_previous;
};

// Runs `step` on the next modal dialog, inside its modal loop. The test fails, and the dialog is
// closed, when it is still open after timeoutMs; it fails too when no modal dialog appeared by the
// time the returned guard is destroyed.
class ModalGuard
{
public:
    ModalGuard(std::function<void(QDialog *)> step, int timeoutMs);
    ~ModalGuard();
    ModalGuard(const ModalGuard &) = delete;
    ModalGuard &operator=(const ModalGuard &) = delete;
    bool ran() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
[[nodiscard]] std::unique_ptr<ModalGuard> whenModal(std::function<void(QDialog *)> step, int timeoutMs = 5000);

// What does not fit in a shown window: a layout control that scrolls sideways, a button or label
// cut by its parents, a line edit or combo box whose text is wider than the room the style leaves
// it, a label whose caption does not fit its rectangle, a column header that cannot show its whole
// caption. Empty when everything fits.
QStringList fitProblems(QWidget *root);
// The width of a combo box's text area.
int comboTextRoom(const QComboBox *combo);
// The width of a line edit's text area (its frame, text margins and buttons taken off).
int lineEditRoom(const QLineEdit *edit);

// Indented tree of groups, items and buttons in packing order, with alignment and state.
QString dump(QWidget *root);

} // namespace probe
