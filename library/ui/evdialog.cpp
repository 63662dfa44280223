/*
 * A layered dialog family. TEvCustomDialog sets the window flags, font and starting size; when
 * shown it may widen to fit its layout and then focuses m_activeControl. TEvDialog creates
 * lcDialog in AfterConstruction before BuildDialog fills it, and its Execute counts Ok, Yes, All
 * and YesToAll as accepted. TConfirmDialog adds a confirm button that posts every editor and then
 * asks DoFinish. TAskConfirmDialog adds cancel, a red hint label and Enter-as-Tab, and TAskDialog
 * shows a read-only message. The evdialog helpers size message windows from their line count and
 * longest line.
 */
#include "library/ui/evdialog.h"

#include <algorithm>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>

#include "library/ui/core/evconvert.h"
#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/eveditors.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evlook.h"

TEvCustomDialog::TEvCustomDialog(QWidget *owner) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(evlook::kKaiFont, 12));
    resize(600, 300);
}

void TEvCustomDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only with GrowsToItsLayout, and only direct-child layout controls are checked. The first one
    // needing more width widens the dialog, capped at the screen's available width. For example,
    // content needing 700 pixels in a 560-pixel viewport gives 140, so a 600-wide dialog becomes
    // 740.
    for (auto *lc : GrowsToItsLayout ? findChildren<TevLayOutControl *>(Qt::FindDirectChildrenOnly)
                                     : QList<TevLayOutControl *>()) {
        const QWidget *content = lc->widget();
        const int more = std::max(lc->horizontalScrollBar()->maximum(),
                                  content ? content->minimumSizeHint().width() - lc->viewport()->width() : 0);
        if (more <= 0)
            continue;
        int wide = width() + more;
        if (const QScreen *shown = screen())
            wide = std::min(wide, shown->availableGeometry().width());
        if (wide > width())
            resize(wide, height());
        break;
    }
    // Focus is set after the base show, so the chosen control gets it and not the first in tab
    // order.
    if (m_activeControl)
        m_activeControl->setFocus(Qt::OtherFocusReason);
}

TEvDialog::TEvDialog(QWidget *owner) : TEvCustomDialog(owner) {}

void TEvDialog::AfterConstruction()
{
    lcDialog = new TevLayOutControl(this, QString());
    // BuildDialog relies on lcDialog already existing.
    BuildDialog();
}

bool TEvDialog::Execute()
{
    PrepareExecute();
    const int result = exec();
    // Every other result, such as Cancel, gives false.
    return result == DialogResult::Ok || result == DialogResult::Yes || result == DialogResult::All
        || result == DialogResult::YesToAll;
}

TConfirmDialog::TConfirmDialog(QWidget *owner) : TEvDialog(owner) {}

void TConfirmDialog::BuildDialog()
{
    // The update handler re-evaluates CanFinish each time actions are updated, enabling or
    // disabling the confirm button.
    AcFinish = lcDialog->NewAction(
        QStringLiteral(" 確 認 "), [this] { finish(); }, [this](TevAction &a) { a.setEnabled(CanFinish()); });
    lgBottom = lcDialog->NewHoriGroup(avBottom, ahClient, QString());
    bnFinish = lgBottom->NewButton(AcFinish, ahRight, avTop);
    liFinish = bnFinish->LayoutItem;
}

void TConfirmDialog::finish()
{
    // The button comes back also when DoFinish fails: the dialog stays open for another try.
    struct Reenable {
        TevButton *button;
        // The destructor runs on every return path: after a refused post, after DoFinish returns
        // false, and after done(). A null bnFinish is skipped.
        ~Reenable()
        {
            if (button)
                button->setEnabled(true);
        }
    } reenable{bnFinish};
    // Every editor and grid cell gives its text first; a refused text keeps the dialog open.
    if (!PostEditors(this))
        return;
    // Disabled during DoFinish so the confirm button cannot be pressed again before it returns.
    if (bnFinish)
        bnFinish->setEnabled(false);
    if (DoFinish())
        done(DialogResult::Ok);
}

void TConfirmDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape is always consumed. Without EscAsCancel it is swallowed, so the dialog stays
        // open.
        if (EscAsCancel)
            done(DialogResult::Cancel);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // No default button: Enter presses only the button that has the focus.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    default:
        TEvDialog::keyPressEvent(event);
    }
}

TAskConfirmDialog::TAskConfirmDialog(QWidget *owner) : TConfirmDialog(owner) {}

void TAskConfirmDialog::AfterConstruction()
{
    TConfirmDialog::AfterConstruction();
    // Set after the base setup, so it is on for every ask-confirm dialog.
    EnterAsTab = true;
    AcCancel = lcDialog->NewAction(
        QStringLiteral(" 取 消 "), [this] { done(DialogResult::Cancel); },
        [this](TevAction &a) { a.setEnabled(CanCancel()); });
    AcCancel->PostsTypedText = false; // what was typed goes with the dialog
    bnCancle = lgBottom->NewButton(AcCancel, ahLeft, avTop);
    liCancel = bnCancle->LayoutItem;
    // Called between the cancel button and the hint label, so any controls it adds go into
    // lgBottom before the hint.
    AddBottomControls();
    xxHint = lgBottom->NewLabel(avCenter, ahClient, QString(), 0, 0);
    xxHint->SetTextColor(evconvert::colorFromBgr(evlook::kRedText));
    xxHint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    xxHint->setObjectName(QStringLiteral("xxHint"));
}

bool TAskConfirmDialog::Execute()
{
    const QSize screen = evdialog::screenSize();
    // Only shrinks, to 20 pixels inside the screen, and never enlarges.
    resize(qMin(width(), screen.width() - 20), qMin(height(), screen.height() - 20));
    const bool accepted = TConfirmDialog::Execute();
    if (accepted)
        AfterFinishDialog();
    else
        AfterCancelDialog();
    return accepted;
}

QString TAskConfirmDialog::HintMessage() const
{
    return xxHint ? xxHint->text() : QString();
}

void TAskConfirmDialog::SetHintMessage(const QString &message)
{
    if (xxHint && xxHint->text() != message)
        xxHint->setText(message);
}

static EvPostable *postableAt(QWidget *focus, QWidget *stop)
{
    // Walks from the focus widget up through its parents, stopping before stop. It gives the first
    // EvPostable found, or null.
    for (QWidget *w = focus; w && w != stop; w = w->parentWidget())
        if (auto *p = dynamic_cast<EvPostable *>(w))
            return p;
    return nullptr;
}

void TAskConfirmDialog::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only Enter with EnterAsTab is handled here; every other key goes to TConfirmDialog.
    if (!EnterAsTab || !enter) {
        TConfirmDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    QWidget *focus = focusWidget();
    // A memo keeps Enter for its line breaks; a read-only one simply ignores it.
    if (qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus))
        return;
    if (EvPostable *editor = postableAt(focus, this))
        editor->PostEditValue();
    // Updated now, so the confirm button reflects the value just posted without waiting for the
    // idle update.
    if (AcFinish)
        AcFinish->Update();
    // Enter leads on as Tab does, and like Tab it shows where the focus went (the style draws
    // the focus mark once the window's focus has moved by the keyboard).
    setAttribute(Qt::WA_KeyboardFocusChange);
    focusNextChild();
}

TAskDialog::TAskDialog(const QString &aCaption, const QString &aMessage)
    : TAskConfirmDialog(nullptr), FCaption(aCaption), FMessage(aMessage)
{}

void TAskDialog::AfterConstruction()
{
    TAskConfirmDialog::AfterConstruction();
    TevLayoutGroup *group = lcDialog->NewGroup(avClient, ahClient, FCaption);
    MsgLabel = group->NewMemoEdit(avClient, ahClient, QString());
    MsgLabel->setFocusPolicy(Qt::NoFocus);
    MsgLabel->setReadOnly(true);
    MsgLabel->setPlainText(FMessage);
    // The message is set first, because the size is computed from its lines.
    resize(evdialog::askDialogSize(FMessage, evdialog::screenSize()));
}

namespace evdialog {

QStringList messageLines(const QString &message)
{
    // An empty message gives no lines. CRLF and a lone CR become line breaks, and one trailing
    // break is dropped, so "a\r\nb\r\n" gives two lines.
    if (message.isEmpty())
        return {};
    QString text = message;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

static int widestUnits(const QStringList &lines)
{
    int longest = 0;
    for (const QString &line : lines)
        longest = qMax(longest, int(line.size()));
    // Two width units per character, with at least 15: a longest line of 20 characters gives 40.
    return qMax(15, longest * 2);
}

QSize messageBoxSize(const QString &message, const QSize &screen)
{
    const QStringList lines = messageLines(message);
    const int m = widestUnits(lines);
    // 8 pixels per unit plus 50 wide, and 14 pixels per line plus 120 high, each kept 100 below
    // the screen: 40 units and 3 lines give 370 by 162.
    return QSize(qMin(m * 8 + 50, screen.width() - 100), qMin(int(lines.size()) * 14 + 120, screen.height() - 100));
}

QSize askDialogSize(const QString &message, const QSize &screen)
{
    const QStringList lines = messageLines(message);
    const int m = widestUnits(lines);
    // Same units with wider padding: 40 units and 3 lines give 420 by 182.
    return QSize(qMin(m * 8 + 100, screen.width() - 100), qMin(int(lines.size()) * 24 + 110, screen.height() - 100));
}

QSize screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, 1024 by 768 is assumed.
    return screen ? screen->size() : QSize(1024, 768);
}

} // namespace evdialog
