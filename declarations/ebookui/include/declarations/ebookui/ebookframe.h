#pragma once

#include <QPoint>
#include <QScrollArea>
#include <QTabWidget>

class TEBookControler;
class QScrollBar;
class QWheelEvent;

// One page of a form book: a borderless scroll box filling the page, on whose surface the
// controllers place the page's controls at the pixel. The wheel pages through it.
class TEBookSheet : public QWidget
{
    Q_OBJECT
public:
    explicit TEBookSheet(QWidget *AOwner = nullptr);

    QScrollArea *ScrollBox() const { return FScrollBox; }
    // Where the controls are placed: the scroll box's content, in the page's cream.
    QWidget *Surface() const { return FSurface; }

    // Places a control and widens the surface to hold it.
    void Place(QWidget *aControl, const QRect &aRect);
    // Sizes the surface to the controls placed so far (the scroll box scrolls beyond).
    void FitSurface();

    // Turns the scroll box by one page per wheel step: down (or right) when the wheel turns
    // towards the user, up (or left) when away; sideways while Shift is held.
    void WheelScroll(QWheelEvent *aEvent);

    // Wheel turns over this control scroll the page rather than the control (combo boxes, which
    // would change their choice, and memos that do not have the focus).
    void RouteWheel(QWidget *aControl);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QScrollArea *FScrollBox;
    QWidget *FSurface;
    QPoint FExtent;     // right and bottom edges of the controls placed
    int FWheelRest = 0; // a part of a wheel step not yet scrolled (fine-grained wheels)
};

// The pages of one form book: a tab widget without border whose tabs show only once the book
// has a second page, captioned "第1頁", "第2頁", .... Its controller makes and frees it; the
// page dialog puts it in its layout, and in a parent without a layout it fills the parent.
class TEBookFrame : public QTabWidget
{
    Q_OBJECT
public:
    // aControler: the controller the frame belongs to; the controllers pass none.
    static TEBookFrame *CreateMe(TEBookControler *aControler = nullptr);

    TEBookControler *FControler = nullptr;

    // Adds the next page: with one page the tabs and the page frame stay hidden, from the
    // second page on both show.
    TEBookSheet *NewSheet();
    // The page being filled (the last one), or null before the first.
    TEBookSheet *LastSheet() const;
    TEBookSheet *Sheet(int index) const;
    // The scroll box of the last page.
    QScrollArea *ScrollBox() const;

protected:
    explicit TEBookFrame(TEBookControler *aControler);
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillParent();
};
