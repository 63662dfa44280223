#pragma once

#include <QFrame>
#include <QString>

#include <functional>

#include "library/ui/evpagecontrol.h"

class TevLayOutControl;

// A frame-like container built in code for child controls. It does not scroll itself: the
// layout controls placed on it do.
class TxxFrame : public QFrame
{
    Q_OBJECT
public:
    explicit TxxFrame(QWidget *AOwner = nullptr);
};

// Base of the editor frames that case tabs hold: Kai font, filling its parent.
class TBaseFrame : public TxxFrame
{
    Q_OBJECT
public:
    explicit TBaseFrame(QWidget *AOwner = nullptr);
    // Creates the frame as a child of AOwner, filling it.
    template <class T = TBaseFrame>
    static T *CreateByParent(QWidget *AOwner)
    {
        T *frame = new T(AOwner);
        frame->fillParent();
        return frame;
    }
    // A new layout control on the frame, stacked under any earlier one.
    TevLayOutControl *NewLayOutControl();

    void fillParent();
};

// How OpenTabSheet makes a frame: given the tab as owner, returns the frame (or throws).
using TBaseFrameClass = std::function<TBaseFrame *(QWidget *owner)>;

// Makes a T on its owner, with `args` after the owner (held by reference: for an immediate
// OpenTabSheet).
template <class T, class... Args>
TBaseFrameClass FrameClass(Args &...args)
{
    return [&args...](QWidget *owner) -> TBaseFrame * { return new T(owner, args...); };
}

// A tab that carries the key of the case it edits.
class TxxTabSheet : public TevTabSheet
{
    Q_OBJECT
public:
    TxxTabSheet(TevPageControl *aPC, const QString &aID, const QString &aCaption);
    QString ID;
};

// The tab's key; empty for a tab that is not keyed.
QString TabSheetID(QWidget *aTab);

// Brings forward the first tab whose key equals aID (exactly; an empty aID matches the first
// tab without a key), or makes a keyed tab holding a frame of aFrameClass (none when empty)
// and activates it. Returns the active page, which is a TxxTabSheet unless an empty aID
// matched a page without a key. A frame that fails to build leaves no tab behind; its exception passes on.
QWidget *OpenTabSheet(TevPageControl *aPC, const QString &aCaption, const QString &aID,
                      const TBaseFrameClass &aFrameClass = {});
