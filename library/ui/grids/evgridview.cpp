/*
 * A grid widget that stacks an EvGridTree over an EvGridFooter and shows its data source's table
 * model through an EvGridModel, which adds sorting, filtering and preview rows without touching
 * the data set's order. The columns the user sees are TevGridColumn entries in m_columns, bound to
 * model columns by field name. applyColumn pushes each entry's width, visibility and read-only
 * flag to the tree and the model, and rebindColumns resolves them again after a model reset. The
 * current record is kept in step in both directions, with m_syncing stopping each direction from
 * echoing the other. Footer texts are computed on demand and cached until rows or data change.
 */
#include "library/ui/grids/evgridview.h"

#include <QHeaderView>
#include <QMenu>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "evgriddelegate.h"
#include "evgridfooter.h"
#include "evgridheader.h"
#include "evgridmodel.h"
#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/grids/evgrid.h"
#include "library/ui/grids/evgridstyle.h"
#include "platform/spreadsheet/export.h"

using platform::data::DataSet;
using platform::data::Field;
using platform::data::FieldType;
namespace ss = platform::spreadsheet;

TevBaseGridView::TevBaseGridView(TevGrid *grid, platform::dataqt::DataSource *ds)
    : QWidget(grid), m_grid(grid), m_source(ds), m_records(ds->tableModel()), m_tree(new EvGridTree(this)),
      m_model(new EvGridModel(m_records, this)), m_delegate(new EvGridDelegate(m_tree)),
      m_footer(new EvGridFooter(m_tree, this))
{
    // The order matters: followModel connects to the tree's selection model, which exists only
    // once showModel has set a model. The last call puts the tree on the set's current record.
    placeTreeAndFooter();
    showModel(newHeader());
    followModel();
    followUser();
    syncFromDataSet(DataSet().currentIndex());
}

void TevBaseGridView::placeTreeAndFooter()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_footer);
    m_footer->hide();
    // The footer asks per model column; the text comes from the first visible column on that model
    // column that has a field and a footer kind, else it is empty.
    m_footer->textOf = [this](int column) {
        for (const TevGridColumn &c : m_columns) {
            if (c.modelColumn == column && c.visible && c.field && c.footerKind != skNone)
                return FooterText(c.fieldName);
        }
        return QString();
    };
}

EvGridHeader *TevBaseGridView::newHeader()
{
    // Sorting and filtering are the user's view of the rows: the data set keeps its order and
    // its current row.
    auto *header = new EvGridHeader(m_tree);
    m_tree->setHeader(header);
    header->setStretchLastSection(false);
    header->setSectionsMovable(true);
    header->setDefaultAlignment(Qt::AlignCenter);
    // The header draws its filter mark from the model's filter state.
    header->isFiltered = [this](int column) { return m_model->filterOf(column).has_value(); };
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) { m_model->setSort(column, order); });
    // A cell's height follows its column's width (its text wraps there): once the widths have
    // settled, rows are measured again, or a column narrowed after its rows were measured would
    // cut their texts.
    connect(header, &QHeaderView::sectionResized, this, [this] {
        // Many resizes (dragging, or loading columns) fold into one refresh on the next event-loop
        // turn.
        if (m_heightsDue)
            return;
        m_heightsDue = true;
        QTimer::singleShot(0, this, [this] {
            m_heightsDue = false;
            m_model->refreshAll();
        });
    });
    connect(header, &EvGridHeader::filterRequested, this,
            [this](int column, const QPoint &at) { showFilterMenu(column, at); });
    return header;
}

void TevBaseGridView::showModel(EvGridHeader *header)
{
    m_tree->setModel(m_model);
    // The tree view hands its header a sorting state of its own: ours is set afterwards.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Column -1: no sort arrow, and the rows keep the data set's order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    m_tree->setItemDelegate(m_delegate);
    m_delegate->linesKeptWhole = [this](int modelColumn) {
        for (const TevGridColumn &c : m_columns) {
            if (c.modelColumn == modelColumn)
                return c.linesKeptWhole;
        }
        return false;
    };
    // Until columns are loaded the view shows none of the set's fields.
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_tree->setColumnHidden(c, true);
    applyStyleSheet(DefaultGridStyleSheet());
}

void TevBaseGridView::followModel()
{
    // Removed rows and changed data only make the cached footer sums stale.
    auto rowsChanged = [this] {
        m_footerTexts.clear();
        m_footer->update();
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // A reset may move or drop columns and collapses the tree: columns are rebound, preview
        // rows reopened and the focus put back on the set's current record.
        m_footerTexts.clear();
        rebindColumns();
        reexpand();
        syncFromDataSet(DataSet().currentIndex());
        m_footer->update();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
        // New records are expanded so their preview child row shows at once.
        if (!parent.isValid() && m_previewField) {
            for (int row = first; row <= last; ++row)
                m_tree->expand(m_model->index(row, 0));
        }
        m_footerTexts.clear();
        m_footer->update();
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(m_model, &QAbstractItemModel::dataChanged, this, rowsChanged);
    // The two hookups keep the tree's current row and the data set's current record in step, each
    // through its own sync method.
    connect(m_records, &platform::dataqt::DataSetTableModel::currentRowChanged, this,
            [this](int row) { syncFromDataSet(row); });
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { syncToDataSet(current); });
}

void TevBaseGridView::followUser()
{
    connect(m_tree, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // Nothing for preview rows, invalid cells or when no action is set; a TevAction runs
        // through Execute, any other action through trigger, both inside everror::guard.
        if (!Tag || !index.isValid() || EvGridModel::isPreview(index))
            return;
        everror::guard([this] {
            if (auto *action = qobject_cast<TevAction *>(Tag.data()))
                action->Execute();
            else
                Tag->trigger();
        });
    });
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_tree->indexAt(pos);
        if (!m_cellMenu || !index.isValid() || EvGridModel::isPreview(index))
            return;
        // The clicked record is focused first, which also moves the data set through
        // syncToDataSet, so the menu's actions work on that record.
        FocusRecord(m_model->recordOf(index));
        m_cellMenu->popup(m_tree->viewport()->mapToGlobal(pos));
    });
}

TevBaseGridView::~TevBaseGridView() = default;

void TevBaseGridView::AfterConstruction()
{
    // Cells grow with their text; the row indicator's width is kept for the width rules.
    m_tree->setUniformRowHeights(false);
    setCellSelect(true);
}

void TevRecordGridEdit::AfterConstruction()
{
    TevBaseGridView::AfterConstruction();
    setEditing(true);
}

void TevRecordGridInsert::AfterConstruction()
{
    TevBaseGridView::AfterConstruction();
    setEditing(true);
}

void TevRecordGridAppend::AfterConstruction()
{
    TevBaseGridView::AfterConstruction();
    setEditing(true);
}

void TevRecordGridView::AfterConstruction()
{
    TevRecordGridEdit::AfterConstruction();
    // The inherited setEditing(true) is undone here: without cell selection, editing ends, leaving
    // a whole-row, read-only list.
    setCellSelect(false);
}

void TevMultiSelectGridView::AfterConstruction()
{
    TevSelectGridView::AfterConstruction();
    tree()->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QTreeView *TevBaseGridView::TreeView() const
{
    return m_tree;
}

void TevBaseGridView::setCellSelect(bool on)
{
    // Turning cell selection on keeps the editing state (enterMovesToNextCell) as it was; turning
    // it off always switches editing off.
    m_cellSelect = on;
    m_tree->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    // Whole-row lists are read, not edited in place.
    setEditing(on && m_tree->enterMovesToNextCell);
}

void TevBaseGridView::setEditing(bool on)
{
    m_tree->enterMovesToNextCell = on;
    m_tree->setTabKeyNavigation(on);
    // Cells are editable only with both editing and cell selection on.
    m_model->setEditable(on && m_cellSelect);
    m_tree->setEditTriggers(on && m_cellSelect ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::AnyKeyPressed
                                               : QAbstractItemView::NoEditTriggers);
}

void TevBaseGridView::applyStyleSheet(const TevGridStyleSheet *sheet)
{
    m_model->setStyleSheet(sheet);
    m_footer->setStyleSheet(sheet);
    // With a null sheet the model and footer drop their styles, while the tree's font, palette and
    // header keep what they had.
    if (!sheet)
        return;
    m_tree->setFont(sheet->font);
    QPalette p = m_tree->palette();
    if (sheet->Background.background)
        p.setColor(QPalette::Base, *sheet->Background.background);
    if (sheet->Selection.background)
        p.setColor(QPalette::Highlight, *sheet->Selection.background);
    if (sheet->Selection.text)
        p.setColor(QPalette::HighlightedText, *sheet->Selection.text);
    m_tree->setPalette(p);
    if (sheet->Header.background) {
        const QColor bg = *sheet->Header.background;
        const QColor fg = sheet->Header.text.value_or(QColor(Qt::black));
        // The border is a darker shade of the header background (QColor::darker with 130).
        m_tree->header()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; color: %2; "
                                                       "border: 1px solid %3; padding: 2px; }")
                                            .arg(bg.name(), fg.name(), bg.darker(130).name()));
    }
}

// --- columns ---

void TevBaseGridView::LoadColumns()
{
    // Repaints are held while many columns load, then made once.
    m_tree->setUpdatesEnabled(false);
    for (Field *f : DataSet().fields()) {
        // Invisible fields and nested data-set fields get no column.
        if (f->visible() && f->dataType() != FieldType::DataSet)
            LoadFieldColumn(f);
    }
    m_tree->setUpdatesEnabled(true);
}

void TevBaseGridView::LoadFieldColumn(Field *aField)
{
    if (!aField)
        return;
    TevGridColumn *column = NewFieldColumn(aField->fieldName());
    const QString label = aField->displayLabel();
    // Read-only marking applies only with cell selection.
    if (m_cellSelect && evgrid::isReadOnlyColumn(*aField)) {
        column->editable = false;
        column->readOnlyStyle = true;
    }
    // Applied again: NewFieldColumn already applied it once with its default width.
    column->width = evgrid::columnWidth(label, aField->displayWidth(), DataSet().active());
    applyColumn(*column);
}

void TevBaseGridView::ReLoadColumn()
{
    // Old columns are hidden first, since LoadColumns shows only the columns it loads.
    for (const TevGridColumn &c : m_columns) {
        if (c.modelColumn >= 0)
            m_tree->setColumnHidden(c.modelColumn, true);
    }
    m_columns.clear();
    LoadColumns();
}

TevGridColumn *TevBaseGridView::NewFieldColumn(const QString &aFieldName)
{
    TevGridColumn column;
    column.fieldName = aFieldName;
    column.field = DataSet().findField(aFieldName);
    column.modelColumn = m_records->columnOf(aFieldName);
    m_columns.push_back(column);
    // The stored entry is applied and returned, not the local copy.
    applyColumn(m_columns.back());
    return &m_columns.back();
}

TevGridColumn *TevBaseGridView::GetColumn(const Field *AField)
{
    return AField ? ColumnByName(AField->fieldName()) : nullptr;
}

TevGridColumn *TevBaseGridView::ColumnByName(const QString &fieldName)
{
    for (TevGridColumn &c : m_columns) {
        // Case-insensitive; the first match wins.
        if (c.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

void TevBaseGridView::ColumnReadOnly(Field *aFld)
{
    if (TevGridColumn *c = GetColumn(aFld)) {
        c->editable = false;
        c->readOnlyStyle = true;
        applyColumn(*c);
    }
}

void TevBaseGridView::SetColumnWidth(TevGridColumn *column, int width)
{
    if (!column)
        return;
    // Never below minWidth, which AutoMemoWidth sets for memo columns.
    column->width = std::max(width, column->minWidth);
    applyColumn(*column);
}

void TevBaseGridView::SetColumnVisible(TevGridColumn *column, bool visible)
{
    if (!column)
        return;
    column->visible = visible;
    applyColumn(*column);
}

void TevBaseGridView::rebindColumns()
{
    // Opening a set may add or drop fields, and with them the table model's columns: the
    // view's columns follow their fields by name.
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_tree->setColumnHidden(c, true);
    // A column whose field is gone gets modelColumn -1; applyColumn then skips it, so it stays
    // hidden by the loop above.
    for (TevGridColumn &column : m_columns) {
        column.field = DataSet().findField(column.fieldName);
        column.modelColumn = m_records->columnOf(column.fieldName);
        applyColumn(column);
    }
    if (!m_previewName.isEmpty()) {
        m_previewField = DataSet().findField(m_previewName);
        const int preview = m_records->columnOf(m_previewName);
        if (preview != m_model->previewColumn())
            m_model->setPreviewColumn(preview);
    }
}

void TevBaseGridView::applyColumn(TevGridColumn &column)
{
    // Columns with no model column are left as they are.
    if (column.modelColumn < 0)
        return;
    // A column is never narrower than its header caption, whatever width its rules gave it.
    if (auto *header = qobject_cast<EvGridHeader *>(m_tree->header()))
        column.width = std::max(column.width, header->CaptionWidth(column.modelColumn));
    m_model->setColumnReadOnly(column.modelColumn, !column.editable);
    m_tree->setColumnHidden(column.modelColumn, !column.visible);
    // Labels with line feeds make the header as high as their lines: QHeaderView sizes itself
    // from its sections' texts.
    m_tree->setColumnWidth(column.modelColumn, column.width);
    // With auto width on, each apply re-spreads the shown columns, overriding the tree width just
    // set; column.width keeps the designed value.
    if (m_columnAutoWidth)
        fitColumnsToWidth();
}

// --- preview, footer, sizes ---

void TevBaseGridView::MoveToPreview(Field *aField)
{
    TevGridColumn *column = GetColumn(aField);
    const int modelColumn = m_records->columnOf(aField ? aField->fieldName() : QString());
    // Nothing for a null field or one missing from the table model.
    if (!aField || modelColumn < 0)
        return;
    m_previewField = aField;
    m_previewName = aField->fieldName();
    m_model->setPreviewColumn(modelColumn);
    if (column)
        SetColumnVisible(column, false);
    // Every column is applied again after the model's preview column changes.
    for (TevGridColumn &c : m_columns)
        applyColumn(c);
    reexpand();
}

void TevBaseGridView::reexpand()
{
    // Only with a preview field: preview rows are children and show only when their record is
    // expanded.
    if (m_previewField)
        m_tree->expandAll();
}

void TevBaseGridView::SetColumnFooter(Field *aFld, TcxSummaryKind aFooterKind, const QString &aPicture)
{
    TevGridColumn *column = GetColumn(aFld);
    // Only a visible column with a field takes a footer; others are ignored.
    if (!column || !column->visible || !column->field)
        return;
    column->footerKind = aFooterKind;
    column->footerFormat = evgrid::footerFormat(*column->field, aPicture);
    // The cached text is dropped so the next paint recomputes it with the new kind and format.
    m_footerTexts.erase(column->modelColumn);
    m_footer->show();
    m_footer->update();
}

void TevBaseGridView::SetFirstColumnCount()
{
    // The first in m_columns order (load order), not in visual order.
    for (const TevGridColumn &c : m_columns) {
        if (c.visible && c.field) {
            SetColumnFooter(c.field, skCount);
            return;
        }
    }
}

bool TevBaseGridView::FooterVisible() const
{
    return !m_footer->isHidden();
}

void TevBaseGridView::SetCellMaxLines(int lines)
{
    m_delegate->setMaxLines(lines);
    m_model->refreshAll(); // row heights are measured again
}

void TevBaseGridView::KeepColumnLinesWhole(const Field *aField)
{
    TevGridColumn *column = GetColumn(aField);
    if (!column)
        return;
    column->linesKeptWhole = true;
    m_model->refreshAll(); // row heights are measured again
}

void TevBaseGridView::AutoWidth()
{
    // Indicator plus 30, plus each shown column's width and 1: columns of 86 and 54 add 87 + 55 =
    // 142.
    int width = evgrid::kIndicatorWidth + 30;
    for (const TevGridColumn &c : m_columns) {
        if (c.visible && c.modelColumn >= 0)
            width += c.width + 1;
    }
    setDesignedWidth(m_grid, width);
    m_grid->setFixedWidth(width);
}

void TevBaseGridView::ShowRowsAtLeast(int rows)
{
    m_tree->ensurePolished();
    // The first row's height hint, but at least the font height plus 6, so an empty list still
    // reserves room for its rows.
    const int row = std::max(m_tree->sizeHintForRow(0), m_tree->fontMetrics().height() + 6);
    const int frame = 2 * m_tree->frameWidth();
    const int footer = m_footer->isHidden() ? 0 : m_footer->sizeHint().height();
    // Room for a sideways scroll bar too: a list wider than its view keeps its rows in sight.
    const int scrollBar = m_tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_tree);
    // For example a 24 px header, 3 rows of 22, a frame width of 1 (2 in total), no footer and a
    // 16 px scroll bar give 108.
    setMinimumHeight(m_tree->header()->sizeHint().height() + rows * row + frame + footer + scrollBar);
}

void TevBaseGridView::AutoMemoWidth()
{
    for (TevGridColumn &c : m_columns) {
        if (c.field && evgrid::isMemoField(*c.field)) {
            // Tag 1 marks memo columns for fitMemoColumns; each may shrink to half its current
            // width.
            c.tag = 1;
            c.minWidth = c.width / 2;
        }
    }
    m_memoFit = true;
    fitMemoColumns();
}

void TevBaseGridView::FitColumnToRest(TevGridColumn *column, int minWidth)
{
    if (!column)
        return;
    // Kept by name and refitted on each resize, so it survives ReLoadColumn.
    m_restColumn = column->fieldName;
    m_restMinWidth = minWidth;
    fitRestColumn();
}

void TevBaseGridView::fitRestColumn()
{
    TevGridColumn *rest = ColumnByName(m_restColumn);
    if (!rest || !rest->visible || rest->modelColumn < 0)
        return;
    // The viewport's width less what the tree gives the other shown columns; nothing when they
    // already fill it, and never below m_restMinWidth.
    int available = m_tree->viewport()->width();
    for (const TevGridColumn &c : m_columns)
        if (&c != rest && c.visible && c.modelColumn >= 0 && !m_tree->isColumnHidden(c.modelColumn))
            available -= m_tree->columnWidth(c.modelColumn);
    if (available > 0)
        SetColumnWidth(rest, std::max(available, m_restMinWidth));
}

void TevBaseGridView::fitMemoColumns()
{
    // The grid's width less the indicator and 19, less every shown non-memo column; the rest is
    // split evenly, so 700 px over two memo columns gives 350 each, never below each minWidth.
    int available = m_grid->contentsRect().width() - (evgrid::kIndicatorWidth + 19);
    int memoColumns = 0;
    for (const TevGridColumn &c : m_columns) {
        if (!c.visible || c.modelColumn < 0)
            continue;
        if (c.tag == 1)
            ++memoColumns;
        else
            available -= c.width;
    }
    // Nothing when non-memo columns fill the width or no memo column is shown.
    if (available < 1 || memoColumns == 0)
        return;
    for (TevGridColumn &c : m_columns) {
        if (c.visible && c.tag == 1)
            SetColumnWidth(&c, available / memoColumns);
    }
}

void TevBaseGridView::SetColumnAutoWidth(bool on)
{
    m_columnAutoWidth = on;
    // No sideways scroll bar while auto width is on; turning it off restores each column's own
    // width, since the fit changes only the tree's widths.
    m_tree->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (on)
        fitColumnsToWidth();
    else
        for (TevGridColumn &c : m_columns)
            applyColumn(c);
}

void TevBaseGridView::fitColumnsToWidth()
{
    // The visible columns share the view's width in proportion to the widths the rules gave them.
    std::vector<const TevGridColumn *> shown;
    int designed = 0;
    for (const TevGridColumn &c : m_columns) {
        if (c.visible && c.modelColumn >= 0 && !m_tree->isColumnHidden(c.modelColumn)) {
            shown.push_back(&c);
            // Zero widths count as 1, so no column vanishes and the divisor is never zero.
            designed += std::max(c.width, 1);
        }
    }
    const int available = m_tree->viewport()->width();
    if (shown.empty() || available <= 0)
        return;
    int given = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Proportional share, with the last column taking the remainder: widths 100 and 50 over
        // 300 px give 100*300/150 = 200, then 300-200 = 100.
        const int width = i + 1 == shown.size() ? available - given
                                                : int(qint64(std::max(shown[i]->width, 1)) * available / designed);
        m_tree->setColumnWidth(shown[i]->modelColumn, std::max(width, 1));
        given += width;
    }
}

void TevBaseGridView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Memo fit first, then the rest column, then the proportional fit, which overrides both when
    // it is on.
    if (m_memoFit)
        fitMemoColumns();
    if (!m_restColumn.isEmpty())
        fitRestColumn();
    if (m_columnAutoWidth)
        fitColumnsToWidth();
}

// --- actions ---

void TevBaseGridView::SetDblClickAction(QAction *aAction)
{
    Tag = aAction;
}

TevAction *TevBaseGridView::NewSaveXlsAction()
{
    const ss::ExportSwitches switches{false, evgrid::ExportToXlsx, evgrid::ExportToCsv};
    auto *action = new TevAction(
        this, QString::fromStdString(ss::saveActionCaption(switches)), [this] { SaveXlsExecute(); },
        [this](TevAction &a) { a.setEnabled(RecordCount() > 0); });
    action->Update();
    return action;
}

void TevBaseGridView::NewSaveXlsButton(TevLayoutGroup *aGroup)
{
    aGroup->NewButton(NewSaveXlsAction(), ahRight, avTop);
}

void TevBaseGridView::AddGridButtons(TevLayoutGroup *aGroup)
{
    NewSaveXlsButton(aGroup);
}

void TevBaseGridView::SaveXlsExecute()
{
    m_grid->SaveXls();
}

// --- reading ---

QAbstractItemModel *TevBaseGridView::RecordModel() const
{
    return m_records;
}

QList<TevVisibleColumn> TevBaseGridView::VisibleColumns() const
{
    QList<TevVisibleColumn> out;
    const QHeaderView *header = m_tree->header();
    // Visual order, so moved sections follow the user; the width is the section's actual size.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        for (const TevGridColumn &c : m_columns) {
            if (c.modelColumn == logical && c.visible && c.field) {
                out.append({c.fieldName, c.field->displayLabel(), header->sectionSize(logical), logical});
                break;
            }
        }
    }
    return out;
}

int TevBaseGridView::RecordCount() const
{
    // Shown rows, after the filter; 0 while the set is closed.
    return DataSet().active() ? m_model->rowCount() : 0;
}

int TevBaseGridView::RecordOfRow(int row) const
{
    return DataSet().active() ? m_model->recordOfRow(row) : -1;
}

std::vector<int> TevBaseGridView::shownRecords() const
{
    std::vector<int> records;
    const int rows = RecordCount();
    records.reserve(std::size_t(rows));
    // Records in the order the view shows them.
    for (int row = 0; row < rows; ++row)
        records.push_back(m_model->recordOfRow(row));
    return records;
}

QString TevBaseGridView::DisplayText(int row, const QString &fieldName) const
{
    Field *field = DataSet().findField(fieldName);
    const int record = RecordOfRow(row);
    if (!field || record < 0)
        return {};
    // The reader makes the field read this record's values while it is in scope.
    DataSet::RowReader reader(DataSet(), record);
    return evgrid::exportText(*field);
}

QString TevBaseGridView::PreviewText(int row) const
{
    return m_previewField ? DisplayText(row, m_previewField->fieldName()) : QString();
}

QAbstractItemModel *TevBaseGridView::ShownModel() const
{
    return m_model;
}

void TevBaseGridView::SortBy(const Field *aField, Qt::SortOrder order)
{
    const int column = aField ? m_records->columnOf(aField->fieldName()) : -1;
    // Null or unknown fields give -1, the data set's own order.
    m_tree->header()->setSortIndicator(column, order); // the header tells the model
}

int TevBaseGridView::SortColumn() const
{
    return m_model->sortColumn();
}

void TevBaseGridView::FilterBy(const Field *aField, const std::optional<QString> &text)
{
    const int column = aField ? m_records->columnOf(aField->fieldName()) : -1;
    if (column < 0)
        return;
    m_model->setFilter(column, text);
    // Repainted so the header's filter mark follows.
    m_tree->header()->viewport()->update();
}

void TevBaseGridView::ClearFilter()
{
    m_model->clearFilters();
    m_tree->header()->viewport()->update();
}

bool TevBaseGridView::Filtered() const
{
    return m_model->hasFilter();
}

QMenu *TevBaseGridView::FilterMenu(int column)
{
    // Every text the column shows, each once; choosing one shows only its rows.
    constexpr int kLongestList = 500;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("gridFilterMenu"));
    const std::optional<QString> current = m_model->filterOf(column);
    auto add = [&](const QString &caption, const std::optional<QString> &filter) {
        QAction *action = menu->addAction(caption);
        action->setCheckable(true);
        // The entry matching the current filter is checked; the first entry, with nullopt, clears
        // the filter.
        action->setChecked(current == filter);
        connect(action, &QAction::triggered, this, [this, column, filter] {
            m_model->setFilter(column, filter);
            m_tree->header()->viewport()->update();
        });
    };
    add(QStringLiteral("(全部)"), std::nullopt);
    menu->addSeparator();
    const QStringList texts = m_model->distinctTexts(column);
    for (int i = 0; i < texts.size() && i < kLongestList; ++i)
        add(texts[i].isEmpty() ? QStringLiteral("(空白)") : texts[i], texts[i]);
    // Past 500 texts, a disabled trailing entry shows the list was cut.
    if (texts.size() > kLongestList)
        menu->addAction(QStringLiteral("…"))->setEnabled(false);
    return menu;
}

void TevBaseGridView::showFilterMenu(int column, const QPoint &at)
{
    QMenu *menu = FilterMenu(column);
    // Deleted on close; otherwise the menu lives as the view's child.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

QString TevBaseGridView::FooterText(const QString &fieldName) const
{
    for (const TevGridColumn &c : m_columns) {
        if (c.fieldName.compare(fieldName, Qt::CaseInsensitive) != 0 || !c.visible || !c.field)
            continue;
        if (c.footerKind == skNone)
            return {};
        // Computed over the shown records and cached per model column until followModel clears the
        // cache.
        auto cached = m_footerTexts.find(c.modelColumn);
        if (cached == m_footerTexts.end())
            cached =
                m_footerTexts
                    .emplace(c.modelColumn, evgrid::footerText(*c.field, c.footerKind, c.footerFormat, shownRecords()))
                    .first;
        return cached->second;
    }
    return {};
}

QRect TevBaseGridView::FooterCellRect(const QString &fieldName) const
{
    for (const TevGridColumn &c : m_columns) {
        if (c.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0 && c.visible && c.modelColumn >= 0
            && !m_footer->isHidden()) {
            const QRect cell = m_footer->cellRect(c.modelColumn);
            // In this widget's coordinates; empty when the footer is hidden or the cell is empty.
            return cell.isEmpty() ? QRect() : cell.translated(m_footer->pos());
        }
    }
    return {};
}

ss::Sheet TevBaseGridView::ExportSheet() const
{
    ss::Sheet sheet;
    std::vector<Field *> fields;
    for (const TevVisibleColumn &c : VisibleColumns()) {
        // Columns in visual order, as VisibleColumns gives them.
        fields.push_back(DataSet().findField(c.fieldName));
        sheet.header.push_back(c.caption.toStdString());
        sheet.columnWidths.push_back(c.width);
    }
    // The preview goes into a last column, so the sheet keeps one row per record.
    if (m_previewField) {
        fields.push_back(m_previewField);
        sheet.header.push_back(m_previewField->displayLabel().toStdString());
        sheet.columnWidths.push_back(m_tree->viewport()->width() / 2);
    }
    // The rows as the user sees them: sorted and filtered.
    const std::vector<int> records = shownRecords();
    sheet.rows.reserve(records.size());
    for (const int record : records) {
        DataSet::RowReader reader(DataSet(), record);
        std::vector<ss::Cell> cells;
        cells.reserve(fields.size());
        for (Field *field : fields) {
            const QString text = evgrid::exportText(*field);
            // Empty text becomes a blank cell (monostate) rather than an empty string.
            if (text.isEmpty())
                cells.emplace_back(std::monostate{});
            else
                cells.emplace_back(text.toStdString());
        }
        sheet.rows.push_back(std::move(cells));
    }
    return sheet;
}

int TevBaseGridView::FocusedRecord() const
{
    return m_model->recordOf(m_tree->currentIndex());
}

void TevBaseGridView::FocusRecord(int record)
{
    const int row = m_model->rowOfRecord(record);
    // A record the filter hides leaves the focus where it is.
    if (row < 0)
        return;
    // The current column is kept unless the current index is invalid or a preview row; otherwise
    // the first visible column in visual order is used, or 0 when there is none.
    int column = 0;
    for (const TevVisibleColumn &c : VisibleColumns()) {
        column = c.modelColumn;
        break;
    }
    const QModelIndex current = m_tree->currentIndex();
    if (current.isValid() && !EvGridModel::isPreview(current))
        column = current.column();
    m_tree->setCurrentIndex(m_model->index(row, column));
}

void TevBaseGridView::syncFromDataSet(int record)
{
    if (m_syncing)
        return;
    // FocusRecord changes the tree's current index, whose currentChanged calls syncToDataSet; that
    // returns while this flag is set.
    m_syncing = true;
    // A negative record (none current) leaves the focus alone.
    if (record >= 0 && FocusedRecord() != record)
        FocusRecord(record);
    m_syncing = false;
}

void TevBaseGridView::syncToDataSet(const QModelIndex &current)
{
    // Checked before the guard; queued so the current index is not changed again inside its own
    // currentChanged.
    if (EvGridModel::isPreview(current)) {
        // A click on the preview selects its record.
        QMetaObject::invokeMethod(
            this, [this, record = m_model->recordOf(current)] { FocusRecord(record); }, Qt::QueuedConnection);
        return;
    }
    if (m_syncing || !current.isValid())
        return;
    m_syncing = true;
    const int record = m_model->recordOf(current);
    const bool moved = everror::guard([&] {
        // Moves only an active set, and only when the record differs from its current one.
        if (DataSet().active() && record >= 0 && DataSet().currentIndex() != record)
            DataSet().moveTo(record);
    });
    m_syncing = false;
    if (!moved) {
        // The row being left could not be posted: it stays current, in the view too.
        QMetaObject::invokeMethod(
            this, [this] { syncFromDataSet(DataSet().currentIndex()); }, Qt::QueuedConnection);
    }
}

QMenu *NewGridPopupMenu(TevBaseGridView *aView, const QList<QAction *> &aActions,
                        const QList<TcxGridViewHitType> &aHitTypes)
{
    auto *menu = new QMenu(aView);
    for (QAction *action : aActions) {
        // Null entries become separators.
        if (action)
            menu->addAction(action);
        else
            menu->addSeparator()->setText(QStringLiteral("-"));
    }
    // The menu becomes the cell menu only when the hit types include gvhtCell; it is parented to
    // the view either way.
    if (aHitTypes.contains(gvhtCell))
        aView->SetCellMenu(menu);
    return menu;
}
