#pragma once

#include <QPointer>
#include <QPushButton>

#include "library/ui/evtypes.h"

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
    // The first of these makes a drop-down button: its main part still runs its own action, its
    // arrow part (or Alt+Down, F4) opens the menu of the added actions.
    void AddDropDownButton(TevAction *aAction);
    void AddDropDownSeparator();
    void HintMessage(const QString &cMsg);

    QMenu *DropDownMenu() const { return m_menu; }
    // The arrow part of a drop-down button in its own coordinates (empty for a plain button).
    QRect ArrowPart() const;
    // Opens the drop-down menu below the button, as a click on the arrow does.
    void ShowDropDown();

    // The item that holds the button.
    TevLayoutItem *LayoutItem = nullptr;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void mirror();
    QMenu *dropDownMenu();

    QMenu *m_menu = nullptr; // owned by the button
    QPointer<TevAction> m_action;
    QMetaObject::Connection m_changed;
    bool m_running = false;
};
