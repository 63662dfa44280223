/*
 * Tab pages for layout-built windows: TevPageControl is a tab widget whose sheets can each carry a
 * layout control, and placeCloseButton leaves a close button only on the current tab, and only in
 * cbmActiveTab mode. Each page change runs OnChange under everror::guard and then, when a minimum
 * close index is set, switches that button on for tabs at or past it and off before it. Closing
 * goes through CloseTab, where OnCanClose may veto before the page is removed and deleted.
 */
#include "library/ui/evpagecontrol.h"

#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"

TevTabSheet::TevTabSheet(QWidget *parent) : QWidget(parent) {}

TevLayOutControl *TevTabSheet::NewLayOutControl(const QString &aCaption)
{
    return new TevLayOutControl(this, aCaption);
}

TevPageControl::TevPageControl(QWidget *owner) : QTabWidget(owner)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int index) { pageChanged(index); });
}

TevPageControl *TevPageControl::CreateByOwner(QWidget *aWinColtrol)
{
    auto *pages = new TevPageControl(aWinColtrol);
    // With an owner, the control is added to the owner's layout, creating a margin-free vertical
    // one when there is none.
    if (aWinColtrol) {
        QLayout *host = aWinColtrol->layout();
        if (!host) {
            host = new QVBoxLayout(aWinColtrol);
            host->setContentsMargins(0, 0, 0, 0);
        }
        host->addWidget(pages);
    }
    return pages;
}

TevTabSheet *TevPageControl::NewTabSheet(const QString &aCaption)
{
    auto *sheet = new TevTabSheet(this);
    addTab(sheet, aCaption);
    return sheet;
}

TevLayOutControl *TevPageControl::NewLayOutControl(const QString &aCaption)
{
    // The caption goes on the tab; the sheet's layout control gets none.
    return NewTabSheet(aCaption)->NewLayOutControl(QString());
}

void TevPageControl::pageChanged(int index)
{
    // A failing change handler (a list that cannot be read) is shown; the rule still applies.
    if (OnChange)
        everror::guard([this] { OnChange(); });
    // A negative close index leaves the close-button mode as it was.
    if (m_maxActiveCloseIndex < 0)
        return;
    SetCloseButtons(index >= m_maxActiveCloseIndex ? cbmActiveTab : cbmNone);
}

void TevPageControl::SetCloseButtons(CloseButtonMode mode)
{
    m_mode = mode;
    placeCloseButton();
}

static QTabBar::ButtonPosition closeSide(const QTabBar *bar)
{
    return QTabBar::ButtonPosition(bar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
}

void TevPageControl::placeCloseButton()
{
    QTabBar *bar = tabBar();
    const QTabBar::ButtonPosition side = closeSide(bar);
    // A button already in place is kept; unwanted ones are detached and deleted later, because the
    // one being removed may be the button whose click is still being handled.
    for (int i = 0; i < count(); ++i) {
        QWidget *old = bar->tabButton(i, side);
        const bool wanted = m_mode == cbmActiveTab && i == currentIndex();
        if (!wanted && old) {
            bar->setTabButton(i, side, nullptr);
            old->deleteLater();
        } else if (wanted && !old) {
            auto *close = new QToolButton(bar);
            close->setObjectName(QStringLiteral("evTabClose"));
            close->setAutoRaise(true);
            close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
            close->setFixedSize(16, 16);
            close->setToolTip(QStringLiteral("關閉"));
            // The tab is looked up at click time, since tab indexes shift as tabs are removed.
            connect(close, &QToolButton::clicked, this, [this, close] {
                const QTabBar::ButtonPosition s = closeSide(tabBar());
                for (int t = 0; t < count(); ++t)
                    if (tabBar()->tabButton(t, s) == close) {
                        everror::guard([this, t] { CloseTab(t); });
                        return;
                    }
            });
            bar->setTabButton(i, side, close);
        }
    }
}

bool TevPageControl::HasCloseButton(int index) const
{
    const QWidget *button = tabBar()->tabButton(index, closeSide(tabBar()));
    return button && !button->isHidden();
}

bool TevPageControl::CloseTab(int index)
{
    // Out-of-range indexes close nothing and return false.
    if (index < 0 || index >= count())
        return false;
    bool canClose = true;
    if (OnCanClose)
        OnCanClose(index, canClose);
    if (!canClose)
        return false;
    QWidget *page = widget(index);
    removeTab(index);
    // removeTab only takes the page off the tab bar, so it is deleted here.
    delete page;
    return true;
}

TevPageControl *TevLayoutGroup::NewPageControl(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz)
{
    auto *pages = new TevPageControl(Content());
    NewControl(aVert, aHorz, pages, QString());
    return pages;
}
