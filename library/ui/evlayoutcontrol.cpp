/*
 * A scroll area whose content is one root TevLayoutGroup (m_items). The control adds itself to its
 * parent's layout, creating a zero-margin vertical layout if the parent has none. A main group is
 * created lazily under the root, either vertical through Group or horizontal through HeriGroup.
 * Whichever call comes first fixes its orientation, and later calls return the same group.
 * FitHeightToContent turns the area into a fixed-height band: the event filter tracks the
 * content's layout requests and re-reports the height whenever they arrive.
 */
#include "library/ui/evlayoutcontrol.h"

#include <QEvent>
#include <QVBoxLayout>

#include "library/ui/evgrouplayout.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlook.h"

TevLayOutControl::TevLayOutControl(QWidget *aWinColtrol, const QString &aCaption)
    : QScrollArea(aWinColtrol), m_items(new TevLayoutGroup)
{
    setFrameShape(QFrame::NoFrame);
    // Resizable content follows the viewport's width, so the root group's layout decides the
    // arrangement inside it.
    setWidgetResizable(true);
    // The scroll area is no stop on the keyboard's way: Tab goes from control to control, and the
    // area scrolls to the one that takes the focus.
    setFocusPolicy(Qt::NoFocus);
    // Only the root group's packing gets the outer offsets; nested groups set their own margins
    // through SetCaption.
    m_items->Packing()->setContentsMargins(evlook::kRootItemsAreaOffsetHorz, evlook::kRootItemsAreaOffsetVert,
                                           evlook::kRootItemsAreaOffsetHorz, evlook::kRootItemsAreaOffsetVert);
    setWidget(m_items);
    // A null parent leaves the control unattached; the caller must then place it itself.
    if (aWinColtrol) {
        QLayout *host = aWinColtrol->layout();
        if (!host) {
            host = new QVBoxLayout(aWinColtrol);
            host->setContentsMargins(0, 0, 0, 0);
        }
        host->addWidget(this);
    }
    // An empty caption creates no main group; that is left to the first call to Group or
    // HeriGroup.
    if (!aCaption.isEmpty())
        Group()->SetCaption(aCaption);
}

void TevLayOutControl::FitHeightToContent()
{
    m_fitHeight = true;
    // With no vertical scroll bar, all of the content must show, which sizeHint ensures by
    // reporting the content's full height.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The content's layout asks again when what it holds changes: so does the band.
    m_items->installEventFilter(this);
    updateGeometry();
}

QSize TevLayOutControl::sizeHint() const
{
    QSize size = QScrollArea::sizeHint();
    // Height is the content's hint plus the frame on both sides; the width stays the scroll area's
    // own.
    if (m_fitHeight)
        size.setHeight(m_items->sizeHint().height() + 2 * frameWidth());
    return size;
}

QSize TevLayOutControl::minimumSizeHint() const
{
    QSize size = QScrollArea::minimumSizeHint();
    // Minimum and preferred heights match, so the band cannot be squeezed below its content.
    if (m_fitHeight)
        size.setHeight(sizeHint().height());
    return size;
}

bool TevLayOutControl::eventFilter(QObject *watched, QEvent *event)
{
    if (m_fitHeight && watched == m_items && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

TevLayoutGroup *TevLayOutControl::Group()
{
    // The first call creates a client-aligned vertical group filling the root. Later calls, and
    // HeriGroup, return that same group.
    if (!m_group)
        m_group = NewGroup(avClient, ahClient, QString());
    return m_group;
}

TevLayoutGroup *TevLayOutControl::HeriGroup()
{
    // If Group was called first, this returns the existing vertical group unchanged.
    if (!m_group)
        m_group = NewHoriGroup(avClient, ahClient, QString());
    return m_group;
}

TevLayoutGroup *TevLayOutControl::ButtonGroup()
{
    if (!m_buttonGroup) {
        // The button row is a horizontal subgroup of the main group, without caption or expander.
        m_buttonGroup = Group()->NewSubHoriGroup(avTop, ahClient, QString(), false);
        // Moved to index 0 so the buttons come first in the main group, whatever was added before
        // them.
        Group()->Packing()->moveWidget(m_buttonGroup, 0);
    }
    return m_buttonGroup;
}

TevAction *TevLayOutControl::NewAction(const QString &aCaption, TevAction::ExecuteHandler aExec,
                                       TevAction::UpdateHandler aUpd)
{
    // The control is the action's parent.
    return new TevAction(this, aCaption, std::move(aExec), std::move(aUpd));
}

TevLayoutGroup *TevLayOutControl::NewGroup(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption)
{
    // New groups go into the root group's content, beside any main group.
    return m_items->NewSubGroup(aVert, aHorz, aCaption, false);
}

TevLayoutGroup *TevLayOutControl::NewHoriGroup(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz,
                                               const QString &aCaption)
{
    TevLayoutGroup *group = NewGroup(aVert, aHorz, aCaption);
    group->SetHorizontal(true);
    return group;
}
