#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <map>
#include <optional>
#include <vector>

#include "library/ui/grids/evgridrules.h"
#include "platform/dataqt/datasource.h"
#include "platform/dataqt/tablemodel.h"
#include "platform/spreadsheet/sheet.h"

class QAbstractItemModel;
class QAction;
class QMenu;
class QTreeView;
class TevAction;
class TevGrid;
class TevLayoutGroup;
class EvGridDelegate;
class EvGridFooter;
class EvGridHeader;
class EvGridModel;
class EvGridTree;
struct TevGridStyleSheet;

using TcxSummaryKind = evgrid::SummaryKind;
constexpr TcxSummaryKind skNone = evgrid::SummaryKind::None;
constexpr TcxSummaryKind skSum = evgrid::SummaryKind::Sum;
constexpr TcxSummaryKind skCount = evgrid::SummaryKind::Count;

// One column of a view, bound to a field by name.
struct TevGridColumn {
    QString fieldName;
    platform::data::Field *field = nullptr; // nullptr while the set lacks the field
    int modelColumn = -1;                   // column of the data set's table model
    bool visible = true;
    bool editable = true;
    bool readOnlyStyle = false;
    int width = 64;
    int minWidth = 0;
    int tag = 0;                 // 1: a memo column fitted by AutoMemoWidth
    bool linesKeptWhole = false; // each line of its text on one line of the cell, never broken
    TcxSummaryKind footerKind = skNone;
    QString footerFormat;
};

// What a report or an export reads of a view: a visible column in the order the user sees it.
struct TevVisibleColumn {
    QString fieldName;
    QString caption;      // the display label
    int width = 0;        // pixels
    int modelColumn = -1; // column of RecordModel()
};

// A table view of a grid over one data source: rows are the set's records, columns come from its
// visible fields with the builder's width rules. Painting, footers and exports read rows without
// moving the set's current row; selecting a row moves it.
//
// The user sorts the view by clicking a column header (again: the other way round; Ctrl and a
// click: the set's order) and filters it from the arrow in a header (the rows whose column shows
// one text). Both change only what the view shows: the data set keeps its rows, their order and
// its current row. Footers, exports and reports take the rows as shown.
//
// Make views with the factories of TevGrid, which run AfterConstruction; the class decides the
// options (list views select whole rows and edit nothing).
class TevBaseGridView : public QWidget
{
    Q_OBJECT
public:
    TevBaseGridView(TevGrid *grid, platform::dataqt::DataSource *ds);
    ~TevBaseGridView() override;

    virtual void AfterConstruction();

    TevGrid *Grid() const { return m_grid; }
    platform::dataqt::DataSource *DataSource() const { return m_source; }
    platform::data::DataSet &DataSet() const { return m_source->dataSet(); }
    QTreeView *TreeView() const;
    // The key field names of the data controller ("A;B").
    QString KeyFieldNames;
    // Action run by a double-click on a record's cell (SetDblClickAction).
    QPointer<QAction> Tag;

    // --- columns ---
    void LoadColumns();
    void LoadFieldColumn(platform::data::Field *aField);
    void ReLoadColumn();
    TevGridColumn *NewFieldColumn(const QString &aFieldName);
    TevGridColumn *GetColumn(const platform::data::Field *AField);
    TevGridColumn *ColumnByName(const QString &fieldName);
    void ColumnReadOnly(platform::data::Field *aFld);
    void SetColumnWidth(TevGridColumn *column, int width);
    void SetColumnVisible(TevGridColumn *column, bool visible);
    // Whether the view allows selecting single cells (every view but the list views).
    bool CellSelect() const { return m_cellSelect; }

    // --- preview, footer, sizes ---
    void MoveToPreview(platform::data::Field *aField);
    platform::data::Field *PreviewField() const { return m_previewField; }
    void SetColumnFooter(platform::data::Field *aFld, TcxSummaryKind aFooterKind, const QString &aPicture = {});
    void SetFirstColumnCount();
    bool FooterVisible() const;
    // Lines of text a cell shows at most (0: as many as it holds).
    void SetCellMaxLines(int lines);
    // The column's text is a list, one item a line (the requested items of a case): each line
    // shows on one line of its cell, cut at its end with "…" when the column is narrower, never
    // broken inside. Whatever a cell cuts, of any column, shows whole as its tooltip.
    void KeepColumnLinesWhole(const platform::data::Field *aField);
    void AutoWidth();
    void AutoMemoWidth();
    // The view is never so low that it shows fewer than `rows` rows of one line.
    void ShowRowsAtLeast(int rows);
    // The column takes the width the other columns leave it in the view, at every resize, never
    // narrower than minWidth (a long text column in a dialog of fixed size).
    void FitColumnToRest(TevGridColumn *column, int minWidth);
    // Columns share the view's whole width, in proportion to their widths, at every resize (no
    // horizontal scroll bar).
    void SetColumnAutoWidth(bool on);
    bool ColumnAutoWidth() const { return m_columnAutoWidth; }

    // --- sorting and filtering (the view only) ---
    // Sorts by a field's values (nullptr: the data set's order), as a header click does.
    void SortBy(const platform::data::Field *aField, Qt::SortOrder order = Qt::AscendingOrder);
    int SortColumn() const; // model column, -1 when unsorted
    // Shows only the rows whose column for aField shows `text` (nullopt: every row).
    void FilterBy(const platform::data::Field *aField, const std::optional<QString> &text);
    void ClearFilter();
    bool Filtered() const;
    // The filter list of a model column, as the header's arrow opens it ("(全部)", then every
    // text the column shows; "(空白)" for empty cells). The caller owns it.
    QMenu *FilterMenu(int column);

    // --- actions ---
    void SetDblClickAction(QAction *aAction);
    TevAction *NewSaveXlsAction();
    void NewSaveXlsButton(TevLayoutGroup *aGroup);
    void AddGridButtons(TevLayoutGroup *aGroup);
    void SaveXlsExecute();

    // --- what the user sees (reports, exports and tests read these) ---
    // The flat model of the set: row r is the set's r-th record, columns as modelColumn.
    QAbstractItemModel *RecordModel() const;
    // The rows as the view shows them (sorted, filtered), top-level row r showing record
    // RecordOfRow(r), columns as modelColumn: what a report's TGridDataSet walks.
    QAbstractItemModel *ShownModel() const;
    QList<TevVisibleColumn> VisibleColumns() const;
    // Rows the view shows, and their texts by shown row.
    int RecordCount() const;
    int RecordOfRow(int row) const;
    QString DisplayText(int row, const QString &fieldName) const;
    QString PreviewText(int row) const;
    QString FooterText(const QString &fieldName) const;
    // Where a column's footer cell stands, in the view's coordinates (empty when hidden).
    QRect FooterCellRect(const QString &fieldName) const;
    // Headers and display texts of the visible columns, one row per record.
    platform::spreadsheet::Sheet ExportSheet() const;
    QMenu *CellMenu() const { return m_cellMenu; }
    void SetCellMenu(QMenu *menu) { m_cellMenu = menu; }
    // The data set's record the view shows as current (-1 for none); focusing one that the
    // filter hides does nothing.
    int FocusedRecord() const;
    void FocusRecord(int record);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void setCellSelect(bool on);
    void setEditing(bool on);
    EvGridTree *tree() const { return m_tree; }

private:
    // The construction's steps, in this order: the tree with the footer below it; the header,
    // sorting and filtering the user's view; the model shown through the header and the cell
    // delegate, no column shown yet; the view following the model's rows and the data set's
    // current row; the user's double click and cell menu.
    void placeTreeAndFooter();
    EvGridHeader *newHeader();
    void showModel(EvGridHeader *header);
    void followModel();
    void followUser();

    void applyColumn(TevGridColumn &column);
    void rebindColumns();
    void fitMemoColumns();
    void fitRestColumn();
    void fitColumnsToWidth();
    void showFilterMenu(int column, const QPoint &at);
    std::vector<int> shownRecords() const;
    void syncFromDataSet(int row);
    void syncToDataSet(const QModelIndex &current);
    void reexpand();
    void applyStyleSheet(const TevGridStyleSheet *sheet);

    TevGrid *m_grid;
    platform::dataqt::DataSource *m_source;
    platform::dataqt::DataSetTableModel *m_records;
    EvGridTree *m_tree;
    EvGridModel *m_model;
    EvGridDelegate *m_delegate;
    EvGridFooter *m_footer;
    std::vector<TevGridColumn> m_columns;
    platform::data::Field *m_previewField = nullptr;
    QString m_previewName; // the preview follows its field by name when the set reopens
    QMenu *m_cellMenu = nullptr;
    bool m_cellSelect = true;
    bool m_memoFit = false;
    bool m_heightsDue = false; // rows are measured again once the columns have their widths
    QString m_restColumn;      // FitColumnToRest
    int m_restMinWidth = 0;
    bool m_columnAutoWidth = false;
    bool m_syncing = false;
    // Footer texts by model column, read again after any change of the rows.
    mutable std::map<int, QString> m_footerTexts;
};

class TevRecordGridEdit : public TevBaseGridView
{
    Q_OBJECT
public:
    using TevBaseGridView::TevBaseGridView;
    void AfterConstruction() override;
};

class TevRecordGridInsert : public TevBaseGridView
{
    Q_OBJECT
public:
    using TevBaseGridView::TevBaseGridView;
    void AfterConstruction() override;
};

class TevRecordGridAppend : public TevBaseGridView
{
    Q_OBJECT
public:
    using TevBaseGridView::TevBaseGridView;
    void AfterConstruction() override;
};

// The case list of every module window: whole rows selected, nothing edited in place.
class TevRecordGridView : public TevRecordGridEdit
{
    Q_OBJECT
public:
    using TevRecordGridEdit::TevRecordGridEdit;
    void AfterConstruction() override;
};

class TevSelectGridView : public TevRecordGridView
{
    Q_OBJECT
public:
    using TevRecordGridView::TevRecordGridView;
};

class TevMultiSelectGridView : public TevSelectGridView
{
    Q_OBJECT
public:
    using TevSelectGridView::TevSelectGridView;
    void AfterConstruction() override;
};

// Where in a view a right-click lands; the cell menus of the system are for cells only.
enum TcxGridViewHitType { gvhtNone, gvhtCell };

// A right-click menu for the view: one item per action in order (nullptr: a separator), shown
// when the click lands on a record's cell (the record becomes current first). The menu belongs
// to the view.
QMenu *NewGridPopupMenu(TevBaseGridView *aView, const QList<QAction *> &aActions,
                        const QList<TcxGridViewHitType> &aHitTypes = {gvhtCell});
