/*
 * A push button that mirrors a TevAction's caption, visibility and enabled state and runs the
 * action when clicked. It stays disabled while the action runs, so a second click cannot re-enter.
 * The first AddDropDownButton or AddDropDownSeparator creates a menu, and the button is then split
 * into a main part and an arrow part. ArrowPart decides where a press opens the menu, and
 * paintEvent draws that split.
 */
#include "library/ui/evbutton.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "library/ui/evaction.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutitem.h"

TevButton::TevButton(QWidget *parent) : QPushButton(parent)
{
    // In a dialog Qt makes every push button a default candidate; the dialogs decide Enter themselves.
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

void TevButton::SetAction(TevAction *action)
{
    // Drops the previous action's changed connection, so the old action no longer drives this
    // button.
    if (m_changed)
        disconnect(m_changed);
    m_action = action;
    if (action)
        m_changed = connect(action, &QAction::changed, this, [this] { mirror(); });
    // Takes the new action's state at once.
    mirror();
}

TevAction *TevButton::Action() const
{
    return m_action;
}

void TevButton::mirror()
{
    if (!m_action)
        return;
    setText(m_action->text());
    setVisible(m_action->isVisible());
    // The button is enabled only while the action is enabled and no click of it is running.
    setEnabled(m_action->isEnabled() && !m_running);
}

void TevButton::Click()
{
    if (m_running || !m_action || !m_action->isEnabled())
        return;
    m_running = true;
    setEnabled(false);
    // The QPointer becomes null if the button is deleted during Execute, so no member is touched
    // after that.
    QPointer<TevButton> self(this);
    everror::guard([this] { m_action->Execute(); });
    // The action may have closed the window that owns this button.
    if (!self)
        return;
    m_running = false;
    // The action may have been cleared during Execute; the button then simply enables itself
    // again.
    if (m_action)
        mirror();
    else
        setEnabled(true);
}

QMenu *TevButton::dropDownMenu()
{
    if (!m_menu) {
        // Not QPushButton::setMenu: that would make the whole button open the menu. The button
        // keeps its own action on its main part and opens the menu from its arrow part.
        m_menu = new QMenu(this);
        // Room for the arrow: 10 pixels beyond the larger of the designed and current width, e.g.
        // designed 80 and current 96 gives 106.
        setDesignedWidth(this, qMax(designedWidth(this), width()) + 10);
        update();
    }
    return m_menu;
}

QRect TevButton::ArrowPart() const
{
    if (!m_menu)
        return {};
    QStyleOptionButton option;
    initStyleOption(&option);
    // The arrow part is the style's menu-indicator width plus 6 pixels at the right edge. Without
    // a menu the rect is empty, so nothing hits it.
    const int w = style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this) + 6;
    return QRect(width() - w, 0, w, height());
}

void TevButton::ShowDropDown()
{
    if (!m_menu || !isEnabled())
        return;
    // The button is drawn pressed during the menu's modal exec. A chosen entry may delete the
    // button, hence the QPointer check.
    setDown(true);
    QPointer<TevButton> self(this);
    m_menu->exec(mapToGlobal(rect().bottomLeft()));
    if (self)
        setDown(false);
}

void TevButton::mousePressEvent(QMouseEvent *event)
{
    // A left press on the arrow opens the menu instead of clicking. A press anywhere else goes the
    // normal way, to clicked and then Click.
    if (m_menu && event->button() == Qt::LeftButton && ArrowPart().contains(event->position().toPoint())) {
        event->accept();
        ShowDropDown();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void TevButton::keyPressEvent(QKeyEvent *event)
{
    // Alt+Down or F4 opens the menu from the keyboard.
    if (m_menu
        && ((event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) || event->key() == Qt::Key_F4)) {
        ShowDropDown();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TevButton::paintEvent(QPaintEvent *event)
{
    if (!m_menu) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.features |= QStyleOptionButton::HasMenu; // the style draws the arrow at the right
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect arrow = ArrowPart();
    painter.setPen(palette().color(QPalette::Mid));
    // A divider between the main and arrow parts, inset 4 pixels at the top and bottom.
    painter.drawLine(arrow.left(), 4, arrow.left(), height() - 5);
}

void TevButton::AddDropDownButton(TevAction *aAction)
{
    dropDownMenu()->addAction(aAction);
}

void TevButton::AddDropDownSeparator()
{
    dropDownMenu()->addSeparator();
}

void TevButton::HintMessage(const QString &cMsg)
{
    setToolTip(cMsg);
}
