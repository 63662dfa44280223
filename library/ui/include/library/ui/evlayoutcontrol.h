#pragma once

#include <QPointer>
#include <QScrollArea>

#include "library/ui/evaction.h"
#include "library/ui/evtypes.h"

// The surface every code-built screen stands on. It fills its parent and scrolls when its content
// does not fit. Its root items area holds the root group (Group or HeriGroup, made on first read),
// the button row (ButtonGroup, always first in the root group) and any top-level groups.
class TevLayOutControl : public QScrollArea
{
    Q_OBJECT
public:
    // CreateByOwner: placed on aWinColtrol and filling it; a non-empty caption makes the root group at once.
    explicit TevLayOutControl(QWidget *aWinColtrol, const QString &aCaption = QString());

    TevLayoutGroup *Group();
    TevLayoutGroup *HeriGroup();
    TevLayoutGroup *ButtonGroup();
    // The root group if it has been made, without making it.
    TevLayoutGroup *ExistingGroup() const { return m_group; }
    // The root items area: the parent of Group and of every NewGroup.
    TevLayoutGroup *Items() const { return m_items; }

    TevAction *NewAction(const QString &aCaption, TevAction::ExecuteHandler aExec = {},
                         TevAction::UpdateHandler aUpd = {});
    TevLayoutGroup *NewGroup(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption);
    TevLayoutGroup *NewHoriGroup(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, const QString &aCaption);

    // Data source every data-aware factory binds its editor to, read when the editor is made.
    QPointer<QObject> DataSource;

    // The control is as high as its content and never scrolls down: a band that stays in view
    // above another control of the same window, which takes the rest of the height and scrolls.
    void FitHeightToContent();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_fitHeight = false;
    TevLayoutGroup *m_items;
    TevLayoutGroup *m_group = nullptr;
    TevLayoutGroup *m_buttonGroup = nullptr;
};
