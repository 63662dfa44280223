#include "ui/evbutton.h"

#include <QMenu>

#include "ui/evaction.h"
#include "ui/everror.h"
#include "ui/evlayoutitem.h"

TevButton::TevButton(QWidget *parent) : QPushButton(parent)
{
    // In a dialog Qt makes every push button a default candidate; the dialogs decide Enter themselves.
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

void TevButton::SetAction(TevAction *action)
{
    if (m_changed)
        disconnect(m_changed);
    m_action = action;
    if (action)
        m_changed = connect(action, &QAction::changed, this, [this] { mirror(); });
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
    setEnabled(m_action->isEnabled() && !m_running);
}

void TevButton::Click()
{
    if (m_running || !m_action || !m_action->isEnabled())
        return;
    m_running = true;
    setEnabled(false);
    QPointer<TevButton> self(this);
    everror::guard([this] { m_action->Execute(); });
    // The action may have closed the window that owns this button.
    if (!self)
        return;
    m_running = false;
    if (m_action)
        mirror();
    else
        setEnabled(true);
}

QMenu *TevButton::dropDownMenu()
{
    if (!menu()) {
        setMenu(new QMenu(this));
        setDesignedWidth(this, qMax(designedWidth(this), width()) + 10);
    }
    return menu();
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
