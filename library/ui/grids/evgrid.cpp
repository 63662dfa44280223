/*
 * A grid frame stacking views of data sources in a margin-free vertical layout with only the
 * newest left visible: each New* call builds a view, gives it its data set's key fields, hides the
 * views before it and adds it. SaveXls exports the active view to a spreadsheet in the chosen
 * format, checking the older format's row limit before any row is read and its full limits before
 * asking for a file name.
 */
#include "library/ui/grids/evgrid.h"

#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>

#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evmessages.h"
#include "library/ui/grids/evgridstyle.h"
#include "platform/spreadsheet/export.h"

namespace ss = platform::spreadsheet;

TevGrid::TevGrid(QWidget *parent) : QFrame(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setFrameShape(QFrame::NoFrame);
}

TevGrid *TevGrid::NewGrid(TevLayoutGroup *group, TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, int nWidth,
                          int nHeight)
{
    return group->NewGrid(aVert, aHorz, nWidth, nHeight);
}

TevGrid *TevLayoutGroup::NewGrid(TdxLayoutAlignVert aVert, TdxLayoutAlignHorz aHorz, int nWidth, int nHeight)
{
    auto *grid = new TevGrid(this);
    // Zero or negative sizes leave width and height to the layout.
    if (nWidth > 0)
        setDesignedWidth(grid, nWidth);
    if (nHeight > 0)
        grid->setMinimumHeight(nHeight);
    grid->LayoutItem = NewControl(aVert, aHorz, grid, QString());
    return grid;
}

template <class V>
V *TevGrid::addView(platform::dataqt::DataSource *ds, bool load)
{
    auto *view = new V(this, ds);
    // The view is set up and given its key fields before the earlier views are hidden and it joins
    // the layout; columns load last, and only when asked.
    view->AfterConstruction();
    view->KeyFieldNames = evgrid::GetKeyFieldList(ds->dataSet());
    for (TevBaseGridView *other : std::as_const(m_views))
        other->hide();
    m_views.append(view);
    m_layout->addWidget(view);
    if (load)
        view->LoadColumns();
    return view;
}

TevRecordGridView *TevGrid::NewRecordView(platform::dataqt::DataSource *ds, bool aAutoLoad)
{
    return addView<TevRecordGridView>(ds, aAutoLoad);
}

TevRecordGridEdit *TevGrid::NewRecordEdit(platform::dataqt::DataSource *ds)
{
    return addView<TevRecordGridEdit>(ds, true);
}

TevRecordGridInsert *TevGrid::NewRecordInsert(platform::dataqt::DataSource *ds)
{
    return addView<TevRecordGridInsert>(ds, true);
}

TevRecordGridAppend *TevGrid::NewRecordAppend(platform::dataqt::DataSource *ds)
{
    return addView<TevRecordGridAppend>(ds, true);
}

TevSelectGridView *TevGrid::NewSelectView(platform::dataqt::DataSource *ds)
{
    return addView<TevSelectGridView>(ds, true);
}

TevMultiSelectGridView *TevGrid::NewMultiSelectView(platform::dataqt::DataSource *ds)
{
    return addView<TevMultiSelectGridView>(ds, true);
}

void TevGrid::SaveXls()
{
    TevBaseGridView *view = ActiveView();
    // With no active view there is nothing to export.
    if (!view)
        return;
    const ss::Format format = ss::exportFormat({IsXLSX, evgrid::ExportToXlsx, evgrid::ExportToCsv});
    if (format == ss::Format::Xls && std::size_t(view->RecordCount()) + 1 > ss::kMaxXlsRows) {
        // Refused before reading a single row: the same message as the full check gives.
        ss::Sheet counted;
        counted.rows.resize(std::size_t(view->RecordCount()));
        ss::checkXlsLimits(counted);
    }
    // The whole sheet is built before the file dialog opens and, for the older format, checked
    // once more.
    const ss::Sheet sheet = view->ExportSheet();
    if (format == ss::Format::Xls)
        ss::checkXlsLimits(sheet);
    const QString ext = QString::fromStdString(ss::fileExtension(format));
    // The filter pairs the format's description with its extension pattern; the default suffix is
    // passed with a dot, which SaveFileName strips.
    const QString filter = QString::fromStdString(ss::fileFilter(format)) + QStringLiteral("|*.") + ext;
    QString fileName = SaveFileName(QStringLiteral(".") + ext, filter);
    if (fileName.isEmpty())
        return;
    // A name typed with no suffix gets the format's extension; a name with some other suffix is
    // kept as typed.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".") + ext;
    // The name goes through Qt's file name encoding before it becomes a path.
    ss::writeSheet(format, sheet, std::filesystem::path(QFile::encodeName(fileName).toStdString()));
}
