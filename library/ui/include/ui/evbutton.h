#pragma once

#include <QPointer>
#include <QPushButton>

#include "ui/evtypes.h"

class QMenu;

// A push button that shows and runs a TevAction. While the action runs the button stays disabled
// and a second click is ignored; an exception from the action is shown through the error display
// and the button is enabled again. Enter never "clicks" it as a dialog default.
class TevButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TevButton(QWidget *parent = nullptr);

    void SetAction(TevAction *action);
    TevAction *Action() const;
    bool Running() const { return m_running; }

    // Runs the action as a user's click does.
    void Click();
    void AddDropDownButton(TevAction *aAction);
    void AddDropDownSeparator();
    void HintMessage(const QString &cMsg);

    // The item that holds the button.
    TevLayoutItem *LayoutItem = nullptr;

private:
    void mirror();
    QMenu *dropDownMenu();

    QPointer<TevAction> m_action;
    QMetaObject::Connection m_changed;
    bool m_running = false;
};
