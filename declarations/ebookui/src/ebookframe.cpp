/*
 * TEBookFrame is a tab widget with one TEBookSheet per page. Each sheet wraps a cream surface,
 * laid out by absolute rectangles, in a scroll area; Place records the far edge of every control
 * so FitSurface can size the surface to cover them all. Wheel turns over the sheet, its scroll
 * bars and any control routed to it scroll by whole pages rather than lines. The frame starts
 * without a parent, then watches whatever parent it gets and fills it when that parent has no
 * layout.
 */
#include "declarations/ebookui/ebookframe.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

#include "library/ui/core/evconvert.h"
#include "library/ui/evlook.h"

namespace {

constexpr int kWheelStep = 120; // one notch of a wheel, in eighths of a degree

} // namespace

TEBookSheet::TEBookSheet(QWidget *AOwner) : QWidget(AOwner), FScrollBox(new QScrollArea(this)), FSurface(new QWidget)
{
    FScrollBox->setFrameShape(QFrame::NoFrame);
    // The surface keeps the size FitSurface gives it and scrolls, rather than being stretched to
    // the viewport.
    FScrollBox->setWidgetResizable(false);
    QPalette cream = FSurface->palette();
    cream.setColor(QPalette::Window, evconvert::colorFromBgr(evlook::kGroupColor));
    FSurface->setPalette(cream);
    FSurface->setAutoFillBackground(true);
    FSurface->setFont(QFont(evlook::kKaiFont, 12));
    // Zero-sized until FitSurface, since the extent is known only once all controls are placed.
    FSurface->resize(0, 0);
    FScrollBox->setWidget(FSurface);
    // The scroll box's own background shows beside a surface smaller than the page.
    FScrollBox->viewport()->setPalette(cream);
    FScrollBox->viewport()->setAutoFillBackground(true);

    // The layout makes the scroll area fill the whole sheet.
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(FScrollBox);

    // The scroll box would scroll by lines: the sheet takes the wheel first.
    FScrollBox->viewport()->installEventFilter(this);
    FScrollBox->verticalScrollBar()->installEventFilter(this);
    FScrollBox->horizontalScrollBar()->installEventFilter(this);
}

void TEBookSheet::Place(QWidget *aControl, const QRect &aRect)
{
    aControl->setGeometry(aRect);
    // The extent keeps the furthest right and bottom edges: controls (10,10,50,20) and
    // (100,0,30,40) give (130,40).
    FExtent.setX(std::max(FExtent.x(), aRect.x() + aRect.width()));
    FExtent.setY(std::max(FExtent.y(), aRect.y() + aRect.height()));
}

void TEBookSheet::FitSurface()
{
    if (FSurface->size() != QSize(FExtent.x(), FExtent.y()))
        FSurface->resize(FExtent.x(), FExtent.y());
}

void TEBookSheet::RouteWheel(QWidget *aControl)
{
    // A scroll area receives the wheel on its viewport, so the filter goes there.
    if (auto *memo = qobject_cast<QAbstractScrollArea *>(aControl))
        memo->viewport()->installEventFilter(this);
    else
        aControl->installEventFilter(this);
}

void TEBookSheet::WheelScroll(QWheelEvent *aEvent)
{
    aEvent->accept();
    const QPoint turn = aEvent->angleDelta();
    // Partial turns add up: three events of 40 make one step. A vertical turn is used first and a
    // horizontal one only when there is none. Division truncates toward zero, so the leftover
    // keeps its sign.
    FWheelRest += turn.y() != 0 ? turn.y() : turn.x();
    const int steps = FWheelRest / kWheelStep;
    FWheelRest -= steps * kWheelStep;
    // Shift scrolls sideways.
    QScrollBar *bar = aEvent->modifiers().testFlag(Qt::ShiftModifier) ? FScrollBox->horizontalScrollBar()
                                                                      : FScrollBox->verticalScrollBar();
    // A turn away from the user counts positive.
    const auto action = steps < 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub;
    for (int i = 0; i < std::abs(steps); ++i)
        bar->triggerAction(action);
}

bool TEBookSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        // A memo that has the focus scrolls its own text.
        auto *viewport = qobject_cast<QWidget *>(watched);
        // A memo's viewport has the memo as its parent; for any other watched object this lookup
        // finds no memo.
        auto *memo = viewport ? qobject_cast<QPlainTextEdit *>(viewport->parentWidget()) : nullptr;
        if (!(memo && memo->hasFocus())) {
            WheelScroll(static_cast<QWheelEvent *>(event));
            // The event is consumed so the control or scroll area underneath never scrolls it a
            // second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TEBookSheet::wheelEvent(QWheelEvent *event)
{
    // Wheel events that no child consumed reach the sheet itself.
    WheelScroll(event);
}

// ---------------------------------------------------------------------------------------

TEBookFrame::TEBookFrame(TEBookControler *aControler) : QTabWidget(nullptr), FControler(aControler)
{
    // Starts in document mode with the tab bar hidden, as a one-page book looks.
    setDocumentMode(true);
    tabBar()->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

TEBookFrame *TEBookFrame::CreateMe(TEBookControler *aControler)
{
    return new TEBookFrame(aControler);
}

TEBookSheet *TEBookFrame::NewSheet()
{
    // n counts pages before the new one: the first page keeps tabs hidden and document mode on;
    // from the second page on, tabs show and document mode is off.
    const int n = count();
    // A book of one page shows neither tabs nor a frame line around the page.
    tabBar()->setVisible(n > 0);
    setDocumentMode(n == 0);
    auto *sheet = new TEBookSheet;
    // The tab caption carries the page number n + 1.
    addTab(sheet, QStringLiteral("第%1頁").arg(n + 1));
    return sheet;
}

TEBookSheet *TEBookFrame::LastSheet() const
{
    // Null while the frame has no pages.
    return count() > 0 ? Sheet(count() - 1) : nullptr;
}

TEBookSheet *TEBookFrame::Sheet(int index) const
{
    // Null when the tab's widget is not a sheet.
    return qobject_cast<TEBookSheet *>(widget(index));
}

QScrollArea *TEBookFrame::ScrollBox() const
{
    TEBookSheet *sheet = LastSheet();
    return sheet ? sheet->ScrollBox() : nullptr;
}

bool TEBookFrame::event(QEvent *event)
{
    // The filter moves from the old parent to the new one; the new parent is filled right away.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget()) {
        parentWidget()->removeEventFilter(this);
    } else if (event->type() == QEvent::ParentChange && parentWidget()) {
        parentWidget()->installEventFilter(this);
        FillParent();
    }
    return QTabWidget::event(event);
}

bool TEBookFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Every resize of the watched parent refits the frame.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        FillParent();
    return QTabWidget::eventFilter(watched, event);
}

// A parent with a layout places the frame itself.
void TEBookFrame::FillParent()
{
    QWidget *parent = parentWidget();
    if (parent && !parent->layout())
        setGeometry(parent->rect());
}
