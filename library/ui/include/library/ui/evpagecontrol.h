#pragma once

#include <QTabWidget>
#include <functional>

#include "library/ui/evtypes.h"

// A tab page of the builder's page control.
class TevTabSheet : public QWidget
{
    Q_OBJECT
public:
    explicit TevTabSheet(QWidget *parent = nullptr);
    // A layout control on this tab; aCaption becomes its root group's caption.
    TevLayOutControl *NewLayOutControl(const QString &aCaption);
};

// Tabs of a module window: the list on the first tab, one case per further tab. From
// MaxActiveCloseIndex on, the active tab shows a close button; earlier tabs never do. The rule is
// applied at each change of the active tab, after OnChange.
class TevPageControl : public QTabWidget
{
    Q_OBJECT
public:
    enum CloseButtonMode { cbmNone, cbmActiveTab };

    explicit TevPageControl(QWidget *owner = nullptr);
    // CreateByOwner: fills aWinColtrol.
    static TevPageControl *CreateByOwner(QWidget *aWinColtrol);

    TevTabSheet *NewTabSheet(const QString &aCaption);
    TevLayOutControl *NewLayOutControl(const QString &aCaption);

    int MaxActiveCloseIndex() const { return m_maxActiveCloseIndex; }
    // Takes effect at the next change of tab; a negative value switches the rule off.
    void SetMaxActiveCloseIndex(int value) { m_maxActiveCloseIndex = value; }

    CloseButtonMode CloseButtons() const { return m_mode; }
    void SetCloseButtons(CloseButtonMode mode);
    // Whether tab `index` shows a close button now.
    bool HasCloseButton(int index) const;

    // Runs when the active tab has changed, before the close-button rule.
    std::function<void()> OnChange;
    // Asked before a tab closes by its close button; clearing canClose keeps the tab.
    std::function<void(int index, bool &canClose)> OnCanClose;

    // Closes tab `index` as its close button does: asks OnCanClose, then frees the page.
    bool CloseTab(int index);

private:
    void pageChanged(int index);
    void placeCloseButton();

    int m_maxActiveCloseIndex = -1;
    CloseButtonMode m_mode = cbmNone;
};
