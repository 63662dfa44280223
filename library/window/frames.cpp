/*
 * Frames that case tabs hold, tabs that carry a case key, and opening a tab by key. A frame fills
 * its parent by joining the parent's layout, which is made as a zero-margin vertical layout when
 * the parent has none. OpenTabSheet first brings forward a page with the same key. Otherwise it
 * builds a keyed sheet and, when given a maker, a frame on it; a unique_ptr holds the sheet until
 * the frame is built, so a maker that throws leaves no tab behind.
 */
#include "library/window/frames.h"

#include <QVBoxLayout>

#include <memory>

#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlook.h"

TxxFrame::TxxFrame(QWidget *AOwner) : QFrame(AOwner)
{
    setFrameShape(QFrame::NoFrame);
    resize(320, 240);
}

TBaseFrame::TBaseFrame(QWidget *AOwner) : TxxFrame(AOwner)
{
    QFont frameFont(evlook::kKaiFont);
    frameFont.setPointSize(12);
    setFont(frameFont);
}

void TBaseFrame::fillParent()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    QLayout *layout = parent->layout();
    if (!layout) {
        // An existing layout is reused, so a second frame is stacked below the first rather than
        // replacing it.
        layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(this);
}

TevLayOutControl *TBaseFrame::NewLayOutControl()
{
    return new TevLayOutControl(this);
}

TxxTabSheet::TxxTabSheet(TevPageControl *aPC, const QString &aID, const QString &aCaption) : TevTabSheet(aPC), ID(aID)
{
    aPC->addTab(this, aCaption);
}

QString TabSheetID(QWidget *aTab)
{
    if (auto *keyed = qobject_cast<TxxTabSheet *>(aTab))
        return keyed->ID;
    return QString();
}

QWidget *OpenTabSheet(TevPageControl *aPC, const QString &aCaption, const QString &aID,
                      const TBaseFrameClass &aFrameClass)
{
    // Every page is searched, the list tab included, and the first page whose key matches wins.
    for (int i = 0; i < aPC->count(); ++i) {
        QWidget *page = aPC->widget(i);
        if (TabSheetID(page) == aID) {
            aPC->setCurrentWidget(page);
            return page;
        }
    }
    auto sheet = std::unique_ptr<TxxTabSheet>(new TxxTabSheet(aPC, aID, aCaption));
    if (aFrameClass) {
        TBaseFrame *frame = aFrameClass(sheet.get()); // throws: the sheet goes with the unique_ptr
        frame->fillParent();
    }
    aPC->setCurrentWidget(sheet.get());
    return sheet.release();
}
