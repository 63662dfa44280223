// What a record view shows over a small list: display texts, the preview row, footers, and
// the rule that reading never moves the list's current row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/evlook.h"
#include "library/ui/evmessages.h"
#include "library/ui/grids/evgridstyle.h"
#include "staff_list.h"
#include "tests/support/probe.h"

using namespace gridtest;

namespace {

// The texts of the visible cells as the tree shows them; check boxes as "[x]" / "[ ]".
QList<QStringList> shownRows(TevBaseGridView *view)
{
    // Only top-level rows are walked, because rowCount() with no parent leaves out the preview
    // child rows, so each entry here is one record in the order the tree shows it.
    QList<QStringList> rows;
    QAbstractItemModel *model = view->TreeView()->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        // Cells come in VisibleColumns order and are read through modelColumn, so model columns
        // the view hides, such as the key, never appear in the result.
        for (const TevVisibleColumn &c : view->VisibleColumns()) {
            const QModelIndex index = model->index(r, c.modelColumn);
            const QVariant check = index.data(Qt::CheckStateRole);
            // A valid CheckStateRole takes precedence over the display text, so a flag field reads
            // as "[x]" or "[ ]" instead of any text the model might also give it.
            cells << (check.isValid() ? (check.toInt() == Qt::Checked ? QStringLiteral("[x]") : QStringLiteral("[ ]"))
                                      : index.data(Qt::DisplayRole).toString());
        }
        rows << cells;
    }
    return rows;
}

QStringList captions(TevBaseGridView *view)
{
    // Captions in VisibleColumns order; comparing them shows which fields the view leaves out as
    // columns.
    QStringList out;
    for (const TevVisibleColumn &c : view->VisibleColumns())
        out << c.caption;
    return out;
}

} // namespace

TEST(GridView, ShowsDisplayTextsPreviewAndFooters)
{
    StaffList list;
    fillSample(list);
    GridWindow w(list, /*preview=*/true);
    TevBaseGridView *view = w.view;

    // The hidden key and the preview field are no columns.
    EXPECT_EQ(captions(view), (QStringList{"證書文號", "姓名", "任用日期", "辦公處所", "檔案大小"}));
    // One inner list per record in data set order, cells in caption order: sizes get thousands
    // separators (1234567 becomes "1,234,567"), dates read as yyyy/MM/dd, and the office flag
    // reads as a check box.
    EXPECT_EQ(shownRows(view),
              (QList<QStringList>{
                  {"A-001", "王小明", "2024/03/05", "[x]", "1,234,567"},
                  {"A-002", "Lee, Ann", "", "[ ]", "10"},
                  {"A-003", "陳美", "1999/12/31", "[ ]", ""},
                  {"", "林", "2000/02/29", "[x]", "0"},
              }));

    // Each record carries its preview in a child row drawn across the whole width.
    QTreeView *tree = view->TreeView();
    QAbstractItemModel *model = tree->model();
    // 4 is the number of records the sample holds, the same four rows checked above.
    for (int r = 0; r < 4; ++r) {
        const QModelIndex record = model->index(r, 0);
        // ASSERT rather than EXPECT, so index(0, 0, record) below is never taken on a record
        // without its child row.
        ASSERT_EQ(model->rowCount(record), 1);
        EXPECT_TRUE(tree->isExpanded(record)) << r;
        EXPECT_EQ(model->index(0, 0, record).data().toString(), view->PreviewText(r));
    }
    EXPECT_EQ(view->PreviewText(0), QString::fromUtf8("缺少平面圖"));
    EXPECT_EQ(view->PreviewText(2), QString::fromUtf8("第一行\n第二行"));
    const QModelIndex twoLines = model->index(0, 0, model->index(2, 0));
    const QModelIndex oneLine = model->index(0, 0, model->index(0, 0));
    // Record 2's preview spans two lines and record 0's only one, so a taller rect for the first
    // shows that preview rows size to their text.
    EXPECT_GT(tree->visualRect(twoLines).height(), tree->visualRect(oneLine).height());
    // Clicking a preview selects its record.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(twoLines).center());
    probe::settle();
    // The click landed on record 2's preview child, yet both the data set and the view report
    // record 2: the child row stands for its parent record.
    EXPECT_EQ(list.set.currentIndex(), 2);
    EXPECT_EQ(view->FocusedRecord(), 2);

    // Footers: a sum in the given picture, a count under the first column; a hidden column
    // (the preview's, the key's) gets none.
    EXPECT_FALSE(view->FooterVisible());
    // MEMO is the preview field and STAFFID the hidden key; after footers are asked for on both,
    // FooterVisible is still false.
    view->SetColumnFooter(&list.set.fieldByName("MEMO"), skCount);
    view->SetColumnFooter(&list.set.fieldByName("STAFFID"), skCount);
    EXPECT_FALSE(view->FooterVisible());
    // Sum over sizes 1234567, 10, empty and 0 is 1234577; the empty size adds nothing and the
    // picture puts in the separators, giving "1,234,577".
    view->SetColumnFooter(&list.set.fieldByName("FILESIZE"), skSum, "##,###,##0");
    // The count lands under the first visible column, PASSID, and is "4" even though record 3 has
    // an empty PASSID, so it counts records rather than filled values.
    view->SetFirstColumnCount();
    EXPECT_TRUE(view->FooterVisible());
    EXPECT_EQ(view->FooterText("FILESIZE"), "1,234,577");
    EXPECT_EQ(view->FooterText("PASSID"), "4");
    EXPECT_EQ(view->FooterText("MEMO"), "");

    // The footers follow appends and deletes.
    list.add({"A-005", "新人", QDate(2025, 1, 2), 1, 3, QString()});
    // No refresh call is made: appending size 3 gives count 5 and sum 1234577 + 3 = 1234580
    // directly.
    EXPECT_EQ(view->FooterText("PASSID"), "5");
    EXPECT_EQ(view->FooterText("FILESIZE"), "1,234,580");
    list.set.moveTo(0);
    // Removing record 0 drops its 1234567: 1234580 - 1234567 = 13, which is 10 + 0 + 3 from the
    // remaining records.
    list.set.remove();
    EXPECT_EQ(view->FooterText("PASSID"), "4");
    EXPECT_EQ(view->FooterText("FILESIZE"), "13");
    list.set.remove(); // now the first row is "A-002"
    list.set.remove();
    list.set.remove();
    list.set.remove();
    // Four more removes empty the set; both footers read "0" rather than an empty text.
    EXPECT_EQ(view->FooterText("PASSID"), "0");
    EXPECT_EQ(view->FooterText("FILESIZE"), "0");
}

TEST(GridView, FooterCellsStayUnderTheirColumns)
{
    StaffList list;
    fillSample(list);
    GridWindow w(list);
    TevBaseGridView *view = w.view;
    view->SetColumnFooter(&list.set.fieldByName("FILESIZE"), skSum, "##,###,##0");
    probe::settle();
    QTreeView *tree = view->TreeView();
    QHeaderView *header = tree->header();
    // The model column of FILESIZE is also its logical header section, which stays fixed when
    // sections move.
    const int column = list.source->tableModel()->columnOf("FILESIZE");

    auto expectAligned = [&](const char *step) {
        probe::settle();
        const QRect cell = view->FooterCellRect("FILESIZE");
        // The footer cell is in the view's coordinates, so the expected left edge is the section's
        // position inside the viewport plus where the viewport's origin sits inside the view.
        const int left = header->sectionViewportPosition(column) + tree->viewport()->mapTo(view, QPoint(0, 0)).x();
        EXPECT_NEAR(cell.left(), left, 1) << step;
        // One pixel of slack on the left edge and two on the width allow for borders and rounding.
        EXPECT_NEAR(cell.width(), header->sectionSize(column), 2) << step;
    };
    expectAligned("as loaded");
    // Widening an earlier column pushes FILESIZE right; the footer cell has to move with it.
    header->resizeSection(list.source->tableModel()->columnOf("PASSID"), 300);
    expectAligned("after widening a column before it");
    // moveSection takes a visual index; the logical column keeps its number, so the checks still
    // find the same section after it becomes first.
    header->moveSection(header->visualIndex(column), 0);
    expectAligned("after moving it first");
    // A 300-pixel-wide window makes the columns wider than the viewport, so the horizontal scroll
    // below really shifts the sections.
    w.window->resize(300, 400);
    probe::settle();
    tree->horizontalScrollBar()->setValue(120);
    expectAligned("after scrolling sideways");
}

TEST(GridView, ReadingNeverMovesTheCurrentRow)
{
    StaffList list;
    fillSample(list);
    GridWindow w(list, true);
    TevBaseGridView *view = w.view;
    view->SetColumnFooter(&list.set.fieldByName("FILESIZE"), skSum);
    view->SetFirstColumnCount();

    // An edit in progress on the third row stays in progress through painting, footers and export.
    list.set.moveTo(2);
    // edit() puts the set into Edit state; the new name below is in the edit buffer, not yet
    // posted.
    list.set.edit();
    list.set.fieldByName("UNAME").setValue(QStringLiteral("改名中"));
    probe::settle();
    EXPECT_EQ(view->FocusedRecord(), 2);

    // grab() forces a full paint of the window, one of the reads that must leave the edit
    // untouched.
    const QPixmap painted = w.window->grab();
    EXPECT_FALSE(painted.isNull());
    EXPECT_EQ(view->FooterText("PASSID"), "4");
    const auto sheet = view->ExportSheet();
    ASSERT_EQ(sheet.rows.size(), 4u);
    // Row 2, column 1 holds the unposted "改名中", so the export reads the record as currently
    // edited.
    EXPECT_EQ(std::get<std::string>(sheet.rows[2][1]), "改名中");

    QTemporaryDir dir;
    {
        // The script answers the file dialog with this path; it is scoped so it is gone before the
        // checks run.
        probe::DialogScript script;
        script.file(dir.filePath("list.xls"));
        w.grid->SaveXls();
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("list.xls")));
    // After painting, footers, export and the save, the set is still on row 2, still in Edit, with
    // the typed name kept.
    EXPECT_EQ(list.set.currentIndex(), 2);
    EXPECT_EQ(list.set.state(), platform::data::DataSetState::Edit);
    EXPECT_EQ(list.set.fieldByName("UNAME").asString(), QStringLiteral("改名中"));
    // The post ends the edit so the following clicks start from Browse state.
    list.set.post();

    // The view and the list follow each other: a click moves the list, a move of the list
    // moves the view.
    QTreeView *tree = view->TreeView();
    // Clicking cell (1, 1) moves the data set to record 1, with no settle needed before the check.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->model()->index(1, 1)).center());
    EXPECT_EQ(list.set.currentIndex(), 1);
    // The reverse direction: moving the set moves the view's focused record.
    list.set.moveTo(3);
    EXPECT_EQ(view->FocusedRecord(), 3);
}

TEST(GridView, SaveActionNeedsARowAndACancelledChoiceWritesNothing)
{
    StaffList list;
    // No fillSample here, so the set starts with no records.
    GridWindow w(list);
    TevAction *save = w.view->NewSaveXlsAction();
    EXPECT_EQ(save->text(), QStringLiteral("存檔(xls)"));
    // updateAll recomputes every action's enabled state; with no rows the save action stays
    // disabled.
    TevAction::updateAll();
    EXPECT_FALSE(save->isEnabled());
    list.add({"A-001", "王小明", QDate(2024, 3, 5), 1, 1, QString()});
    // After one record is added, the same recompute turns the action on.
    TevAction::updateAll();
    EXPECT_TRUE(save->isEnabled());

    QTemporaryDir dir;
    probe::DialogScript script;
    // An empty path is the scripted answer, which is how a cancelled file choice is played here.
    script.file(QString());
    save->Execute();
    // Exactly one dialog call is recorded; the fields below are the arguments the save passed to
    // it.
    ASSERT_EQ(script.calls().size(), 1);
    EXPECT_EQ(script.calls()[0].kind, "SaveFileName");
    // The default extension goes in as the message and the filter, in "description|pattern" form,
    // as the caption.
    EXPECT_EQ(script.calls()[0].message, ".xls");
    EXPECT_EQ(script.calls()[0].caption, "xls files (*.xls)|*.xls");
    EXPECT_EQ(script.calls()[0].folder, SaveFolder()) << "the documents folder, or where the user last saved";
    EXPECT_FALSE(script.calls()[0].folder.isEmpty());
    // The temporary folder is still empty: the cancelled choice wrote no file into it.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(GridView, CellMenuAndDoubleClickActOnRecordCellsOnly)
{
    StaffList list;
    fillSample(list);
    GridWindow w(list, true);
    TevBaseGridView *view = w.view;
    int opened = 0;
    // The callback counts runs through a captured reference, so the test can tell whether a
    // double-click fired it.
    auto *open = new TevAction(view, QStringLiteral("查看檔案"), [&] { ++opened; });
    auto *kindA = new TevAction(view, QStringLiteral("平面圖"));
    view->SetDblClickAction(open);
    // The nullptr entry becomes a separator, as the "-" in the texts below shows.
    QMenu *menu = NewGridPopupMenu(view, {kindA, nullptr, open});
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts, (QStringList{"平面圖", "-", "查看檔案"}));
    // The view keeps the menu as its cell menu, which is what the right-click further down opens.
    EXPECT_EQ(view->CellMenu(), menu);

    QTreeView *tree = view->TreeView();
    const QRect cell = tree->visualRect(tree->model()->index(3, 1));
    // A real double-click starts with a press: Qt's views act only when both hit one index.
    auto doubleClick = [&](QPoint at) {
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(cell.center());
    // A double-click on a record cell runs the action once.
    EXPECT_EQ(opened, 1);
    // This is record 1's preview child; double-clicking it leaves the count at 1.
    const QRect preview = tree->visualRect(tree->model()->index(0, 0, tree->model()->index(1, 0)));
    doubleClick(preview.center());
    EXPECT_EQ(opened, 1);

    // A right-click on a cell makes its record current before the menu shows.
    emit tree->customContextMenuRequested(tree->visualRect(tree->model()->index(2, 1)).center());
    // The signal is emitted directly rather than clicked; record 2 is already current when control
    // returns, and the menu is showing.
    EXPECT_EQ(list.set.currentIndex(), 2);
    EXPECT_TRUE(menu->isVisible());
    // Closing the menu keeps it from staying open after the test.
    menu->close();
}

TEST(GridView, CellsGrowWithTheirTextUpToTheLineLimit)
{
    StaffList list;
    QStringList eight;
    for (int i = 1; i <= 8; ++i)
        eight << QStringLiteral("第%1行").arg(i);
    // Eight MEMO lines in record 0, more than the limit set later.
    list.add({"A-001", "甲", QDate(), 1, 1, eight.join('\n')});
    list.add({"A-002", "乙", QDate(), 1, 1, "一行"});
    GridWindow w(list);
    QTreeView *tree = w.view->TreeView();
    // The MEMO column is the one whose height is measured.
    const int name = list.source->tableModel()->columnOf("MEMO");
    auto rowHeight = [&](int row) {
        probe::settle();
        return tree->visualRect(tree->model()->index(row, name)).height();
    };
    // A one-line cell gives the base row height; the checks below count extra lines above it.
    const int one = rowHeight(1);
    // Line spacing comes from the cell's own font role, the font the row is laid out with.
    const int lineSpacing = QFontMetrics(tree->model()->index(0, name).data(Qt::FontRole).value<QFont>()).lineSpacing();
    // Eight lines need at least seven line spacings more than a one-line row.
    EXPECT_GE(rowHeight(0), one + 7 * lineSpacing);
    w.view->SetCellMaxLines(5);
    // With the limit at 5 the row grows by exactly 5 - 1 = 4 line spacings and no more.
    EXPECT_EQ(rowHeight(0), one + 4 * lineSpacing);
    // The one-line record is unaffected by the limit.
    EXPECT_EQ(rowHeight(1), one);
}

TEST(GridView, TakesTheDefaultStyleSheetOnceTheMainWindowSetItOnly)
{
    StaffList list;
    fillSample(list);
    // Clearing the default first means the grid built next gets no sheet.
    SetDefaultGridStyleSheet(nullptr);
    QWidget plainWindow;
    auto *plain = new TevGrid(&plainWindow);
    TevRecordGridView *plainView = plain->NewRecordView(list.source.get());
    // No BackgroundRole on the plain grid shows it took no style.
    EXPECT_FALSE(plainView->TreeView()->model()->index(0, 1).data(Qt::BackgroundRole).isValid());

    GridWindow w(list, true); // sets the built-in sheet as the default
    QAbstractItemModel *model = w.view->TreeView()->model();
    // Records 0 and 1 get different backgrounds from the sheet.
    EXPECT_EQ(model->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(217, 234, 247));
    EXPECT_EQ(model->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 220, 192));
    EXPECT_EQ(model->index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    const QFont font = model->index(0, 1).data(Qt::FontRole).value<QFont>();
    // The font family is compared with evlook::kKaiFont, and the size must be set in pixels, not
    // points.
    EXPECT_EQ(font.family(), evlook::kKaiFont);
    EXPECT_EQ(font.pixelSize(), 16);
    // The preview child of record 0 carries its own colors and a bold font, apart from the record
    // cells.
    const QModelIndex preview = model->index(0, 0, model->index(0, 0));
    EXPECT_EQ(preview.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 225));
    EXPECT_EQ(preview.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 128));
    EXPECT_TRUE(preview.data(Qt::FontRole).value<QFont>().bold());
    // The sheet also sets the tree's palette, which colors selection and the empty area.
    const QPalette palette = w.view->TreeView()->palette();
    EXPECT_EQ(palette.color(QPalette::Highlight), QColor(49, 106, 197));
    EXPECT_EQ(palette.color(QPalette::HighlightedText), QColor(Qt::white));
    EXPECT_EQ(palette.color(QPalette::Base), QColor(164, 196, 235));
}

TEST(GridView, EditViewEditsCellsPostsOnLeavingTheRowAndEnterMovesOn)
{
    StaffList list;
    fillSample(list);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new TevGrid(&window);
    layout->addWidget(grid);
    TevRecordGridEdit *view = grid->NewRecordEdit(list.source.get());
    window.show();
    probe::settle();
    QTreeView *tree = view->TreeView();
    const int name = list.source->tableModel()->columnOf("UNAME");
    const int passId = list.source->tableModel()->columnOf("PASSID");

    tree->setFocus();
    // Setting the current index on row 1 moves the data set there at once.
    tree->setCurrentIndex(tree->model()->index(1, name));
    EXPECT_EQ(list.set.currentIndex(), 1);
    tree->edit(tree->currentIndex());
    // The editor opened by edit() is a QLineEdit inside the viewport; the ASSERT stops the test
    // before it uses a null editor.
    auto *editor = tree->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // Selecting all first makes the typed text replace the name instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, "Kim");
    QTest::keyClick(editor, Qt::Key_Return); // commits the editor
    probe::settle();
    // The commit wrote the field, but the set stays in Edit: committing a cell does not post the
    // record.
    EXPECT_EQ(list.set.state(), platform::data::DataSetState::Edit);
    EXPECT_EQ(list.set.fieldByName("UNAME").asString(), "Kim");

    // Enter outside an editor goes to the next cell of the row.
    const QModelIndex before = tree->currentIndex();
    // With no editor open, Return moves to another column of the same row rather than to the next
    // row.
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(tree->currentIndex().row(), 1);
    EXPECT_NE(tree->currentIndex().column(), before.column());

    // Leaving the row posts the edit.
    tree->setCurrentIndex(tree->model()->index(3, passId));
    EXPECT_EQ(list.set.currentIndex(), 3);
    // Browse state after the move to row 3 means the edit on row 1 was posted.
    EXPECT_EQ(list.set.state(), platform::data::DataSetState::Browse);
    // The reader points field reads at record 1 while it lives, so the check sees the stored name.
    DataSet::RowReader reader(list.set, 1);
    EXPECT_EQ(list.set.fieldByName("UNAME").asString(), "Kim");
}

// A set whose fields come from its provider when it opens: the view's columns follow their
// fields by name through close and open.
TEST(GridView, ColumnsFollowTheirFieldsWhenTheSetReopens)
{
    StaffList list;
    fillSample(list);
    GridWindow w(list, true);
    // STAFFID is the view's key field, which is why it is not among the columns.
    EXPECT_EQ(w.view->KeyFieldNames, "STAFFID");
    // Field names, not model columns, are kept, since the model columns shift once EXTRA is added.
    const QStringList before = [&] {
        QStringList out;
        for (const TevVisibleColumn &c : w.view->VisibleColumns())
            out << c.fieldName;
        return out;
    }();
    // A field added in front shifts the table model's columns.
    list.set.close();
    // Fields are added while the set is closed; createDataSet below reopens it with the new
    // layout.
    list.set.addField("EXTRA", FieldType::String, 4)->setDisplayLabel("新欄");
    list.set.moveFieldAfter(&list.set.fieldByName("EXTRA"), nullptr);
    // The two moves leave EXTRA right after STAFFID, ahead of the fields the view shows.
    list.set.moveFieldAfter(&list.set.fieldByName("EXTRA"), &list.set.fieldByName("STAFFID"));
    list.set.createDataSet();
    // Reopening leaves the set empty, so the sample is loaded again.
    fillSample(list);
    probe::settle();
    QStringList after;
    for (const TevVisibleColumn &c : w.view->VisibleColumns())
        after << c.fieldName;
    // Same field names in the same order, so every column re-bound to its field by name.
    EXPECT_EQ(after, before);
    QAbstractItemModel *model = w.view->TreeView()->model();
    // UNAME's model column is looked up again, because the inserted field shifted it.
    const int uname = list.source->tableModel()->columnOf("UNAME");
    EXPECT_EQ(model->index(0, uname).data().toString(), QString::fromUtf8("王小明"));
    EXPECT_EQ(w.view->PreviewText(0), QString::fromUtf8("缺少平面圖"));
    EXPECT_EQ(model->index(0, 0, model->index(0, 0)).data().toString(), QString::fromUtf8("缺少平面圖"));
    // The new field is hidden instead of turning into a visible column.
    EXPECT_TRUE(w.view->TreeView()->isColumnHidden(list.source->tableModel()->columnOf("EXTRA")));
}

TEST(GridView, ARowThatCannotBePostedKeepsTheFocus)
{
    StaffList list;
    // UNAME is made required before loading, so clearing it will make posting fail.
    list.set.fieldByName("UNAME").setRequired(true);
    fillSample(list);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new TevGrid(&window);
    layout->addWidget(grid);
    TevRecordGridEdit *view = grid->NewRecordEdit(list.source.get());
    window.show();
    probe::settle();
    QTreeView *tree = view->TreeView();
    const int name = list.source->tableModel()->columnOf("UNAME");

    tree->setCurrentIndex(tree->model()->index(1, name));
    // Clearing the name through the model edits record 1 without posting it.
    ASSERT_TRUE(tree->model()->setData(tree->model()->index(1, name), QString(), Qt::EditRole));
    probe::DialogScript script;
    // The script dismisses the message the failed post shows.
    script.acknowledge();
    // Leaving row 1 tries to post; it fails on the required name, one message shows, and the set
    // stays on record 1 in Edit with the view focused there.
    tree->setCurrentIndex(tree->model()->index(2, name));
    probe::settle();
    ASSERT_EQ(script.calls().size(), 1);
    EXPECT_EQ(script.calls()[0].kind, "ShowMessageDialog");
    EXPECT_EQ(list.set.currentIndex(), 1);
    EXPECT_EQ(list.set.state(), platform::data::DataSetState::Edit);
    EXPECT_EQ(view->FocusedRecord(), 1);
}

// A header click sorts what the view shows and the arrow in a header filters it; the data set
// keeps its order and its current row, and footers, exports and reports take the rows as shown.
TEST(GridView, SortingAndFilteringChangeTheViewOnly)
{
    StaffList list;
    fillSample(list);
    GridWindow w(list);
    TevRecordGridView *view = w.view;
    view->SetColumnFooter(&list.set.fieldByName("FILESIZE"), skSum, "##,###,##0");
    list.set.moveTo(1); // "Lee, Ann"
    probe::settle();
    // Reads each record through a RowReader, giving the data set's own order independent of the
    // view.
    auto dataSetOrder = [&] {
        QStringList names;
        for (int r = 0; r < list.set.recordCount(); ++r) {
            DataSet::RowReader reader(list.set, r);
            names << list.set.fieldByName("UNAME").asString();
        }
        return names;
    };
    const QStringList before = dataSetOrder();
    // Reads names through the view's RecordCount and DisplayText, giving the order and rows the
    // view shows.
    auto shownNames = [&] {
        QStringList names;
        for (int r = 0; r < view->RecordCount(); ++r)
            names << view->DisplayText(r, "UNAME");
        return names;
    };
    QHeaderView *header = view->TreeView()->header();
    const int sizeColumn = list.source->tableModel()->columnOf("FILESIZE");
    auto clickHeader = [&](int column, Qt::KeyboardModifiers modifiers = {}) {
        // Clicking a third of the way into the section keeps clear of its edges, where a press
        // would start a resize.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 3,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
        probe::settle();
    };

    // Sizes 1234567, 10, empty, 0: ascending by value (empty first), then descending.
    clickHeader(sizeColumn);
    // Ascending by value: empty (陳美), 0 (林), 10 (Lee, Ann), 1234567 (王小明).
    EXPECT_EQ(shownNames(), (QStringList{"陳美", "林", "Lee, Ann", "王小明"}));
    clickHeader(sizeColumn);
    EXPECT_EQ(shownNames(), (QStringList{"王小明", "Lee, Ann", "林", "陳美"}));
    EXPECT_EQ(dataSetOrder(), before);
    EXPECT_EQ(list.set.currentIndex(), 1);
    // Sorting leaves record 1 current in the set and focused in the view.
    EXPECT_EQ(view->FocusedRecord(), 1); // the current record is still the one focused
    // Choosing a row in the sorted view moves the data set to that record.
    view->TreeView()->setCurrentIndex(view->ShownModel()->index(0, sizeColumn));
    EXPECT_EQ(list.set.fieldByName("UNAME").asString(), QStringLiteral("王小明"));
    // Record 1 is current again before the filter checks below.
    list.set.moveTo(1);

    // Filter the office flag to unticked ones: the rows, footer and export follow; the set does not.
    const int officeColumn = list.source->tableModel()->columnOf("ISOFFICE");
    // The unique_ptr owns the menu and deletes it at the end of the test.
    std::unique_ptr<QMenu> menu(view->FilterMenu(officeColumn));
    QStringList entries;
    for (QAction *a : menu->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries.mid(0, 2), (QStringList{"(全部)", "-"}));
    EXPECT_EQ(entries.mid(2), (QStringList{"(勾選)", "(未勾選)"}));
    // Triggering "(未勾選)" keeps only records whose office flag is unticked.
    for (QAction *a : menu->actions()) {
        if (a->text() == QStringLiteral("(未勾選)"))
            a->trigger();
    }
    EXPECT_TRUE(view->Filtered());
    // The unticked records are Lee, Ann (size 10) and 陳美 (empty), still in descending size order.
    EXPECT_EQ(shownNames(), (QStringList{"Lee, Ann", "陳美"}));
    // The footer sums only the shown rows: 10 plus an empty size is "10".
    EXPECT_EQ(view->FooterText("FILESIZE"), "10");
    EXPECT_EQ(view->ShownModel()->rowCount(), 2); // what a report of the view walks
    const auto sheet = view->ExportSheet();
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(list.set.recordCount(), 4);
    EXPECT_EQ(dataSetOrder(), before);
    EXPECT_EQ(list.set.currentIndex(), 1);

    // A row appended to the set shows when it passes the filter, in its sorted place.
    list.add({"A-006", "新人", QDate(2025, 1, 2), 0, 5, QString()});
    // The new record is unticked with size 5, so in descending order it goes between 10 and empty.
    EXPECT_EQ(shownNames(), (QStringList{"Lee, Ann", "新人", "陳美"}));

    // Ctrl and a click on the sorted column: the data set's order; "(全部)": every row.
    clickHeader(sizeColumn, Qt::ControlModifier);
    EXPECT_EQ(view->SortColumn(), -1);
    EXPECT_EQ(shownNames(), (QStringList{"Lee, Ann", "陳美", "新人"}));
    view->ClearFilter();
    EXPECT_EQ(shownNames(), dataSetOrder());
    // All five sizes summed: 1234567 + 10 + 0 + 5 = 1234582.
    EXPECT_EQ(view->FooterText("FILESIZE"), "1,234,582");
}

// The attachment grid of the declaration editor: columns share the grid's width.
TEST(GridView, AutomaticColumnWidthFillsTheViewAtEverySize)
{
    StaffList list;
    fillSample(list);
    GridWindow w(list);
    TevRecordGridView *view = w.view;
    QTreeView *tree = view->TreeView();
    auto columnsWidth = [&] {
        int sum = 0;
        for (const TevVisibleColumn &c : view->VisibleColumns())
            sum += tree->columnWidth(c.modelColumn);
        return sum;
    };
    // A copy taken before auto width is on keeps the widths the rules gave each column.
    const QList<TevVisibleColumn> designed = view->VisibleColumns();
    view->SetColumnAutoWidth(true);
    // One width larger than the columns need and one smaller, so columns must both grow and
    // shrink.
    for (const int width : {900, 420}) {
        SCOPED_TRACE(width);
        w.window->resize(width, 300);
        probe::settle();
        // The columns' widths add up to exactly the viewport width, with no scroll bar.
        EXPECT_EQ(columnsWidth(), tree->viewport()->width());
        EXPECT_FALSE(tree->horizontalScrollBar()->isVisible());
        // In proportion to the widths the rules gave them (within rounding).
        const double scale = double(tree->viewport()->width()) / double([&] {
                                 int sum = 0;
                                 for (const TevVisibleColumn &c : designed)
                                     sum += c.width;
                                 return sum;
                             }());
        for (const TevVisibleColumn &c : designed)
            EXPECT_NEAR(tree->columnWidth(c.modelColumn), c.width * scale, designed.size() + 1.0)
                << c.fieldName.toStdString();
    }
    view->SetColumnAutoWidth(false);
    probe::settle();
    // Turning auto width off gives the first column its designed width again.
    EXPECT_EQ(tree->columnWidth(designed[0].modelColumn), designed[0].width);
}
