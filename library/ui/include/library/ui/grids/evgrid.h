#pragma once

#include <QFrame>
#include <QList>

#include "library/ui/evtypes.h"
#include "library/ui/grids/evgridview.h"

class QVBoxLayout;

// A grid of the builder: holds the views made by its factories and shows the last one made.
// Each factory binds the view to the data source, takes the default style sheet, and (except
// NewRecordView without auto-load) loads the columns from the visible fields.
class TevGrid : public QFrame
{
    Q_OBJECT
public:
    explicit TevGrid(QWidget *parent = nullptr);

    // Grids are placed by their group's factory, TevLayoutGroup::NewGrid; this is the same.
    static TevGrid *NewGrid(TevLayoutGroup *group, TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, int nWidth = 0,
                            int nHeight = 0);

    // When set, SaveXls writes .xlsx; no window sets it.
    bool IsXLSX = false;
    TevLayoutItem *LayoutItem = nullptr;

    TevRecordGridView *NewRecordView(platform::dataqt::DataSource *ds, bool aAutoLoad = true);
    TevRecordGridEdit *NewRecordEdit(platform::dataqt::DataSource *ds);
    TevRecordGridInsert *NewRecordInsert(platform::dataqt::DataSource *ds);
    TevRecordGridAppend *NewRecordAppend(platform::dataqt::DataSource *ds);
    TevSelectGridView *NewSelectView(platform::dataqt::DataSource *ds);
    TevMultiSelectGridView *NewMultiSelectView(platform::dataqt::DataSource *ds);

    QList<TevBaseGridView *> Views() const { return m_views; }
    TevBaseGridView *ActiveView() const { return m_views.isEmpty() ? nullptr : m_views.last(); }

    // Saves the shown view as a spreadsheet file chosen by the user (.xls unless a switch says
    // otherwise). Too many rows or columns are refused before the file is asked for; a cancelled
    // choice writes nothing. Errors pass to the caller (the action's error display).
    void SaveXls();

private:
    template <class V>
    V *addView(platform::dataqt::DataSource *ds, bool load);

    QVBoxLayout *m_layout;
    QList<TevBaseGridView *> m_views;
};
