// Column widths, read-only columns and the width fitting of views.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

#include "library/ui/evlook.h"
#include "library/ui/grids/evgrid.h"
#include "library/ui/grids/evgridstyle.h"
#include "staff_list.h"
#include "tests/support/probe.h"

using namespace gridtest;

struct WidthCase {
    const char *label;
    int displayWidth;
    int closed; // before the data set opens
    int open;   // once it is open
};

class ColumnWidth : public ::testing::TestWithParam<WidthCase>
{};

TEST_P(ColumnWidth, FollowsLabelAndDisplayWidth)
{
    const WidthCase &c = GetParam();
    const QString label = QString::fromUtf8(c.label);
    EXPECT_EQ(evgrid::columnWidth(label, c.displayWidth, false), c.closed);
    EXPECT_EQ(evgrid::columnWidth(label, c.displayWidth, true), c.open);
}

INSTANTIATE_TEST_SUITE_P(Rules, ColumnWidth,
                         ::testing::Values(
                             // 10 x 8 + 6; 10 is not below twice 4 characters: only 2 more.
                             WidthCase{"場所名稱", 10, 86, 88},
                             // Display width below the label: its 8 code-page bytes count; the 68-pixel minimum of
                             // four characters does not widen it.
                             WidthCase{"場所名稱", 4, 70, 72}, WidthCase{"申請日期", 16, 134, 136},
                             WidthCase{"申請類別", 20, 166, 168},
                             // Latin labels: 8 bytes but 8 characters, so the open set widens to 8 x 16 + 4.
                             WidthCase{"FILENAME", 4, 70, 134},
                             // Two lines: the wider line sizes the column; the minimum takes the first line only.
                             WidthCase{"退件\n理由說明", 2, 70, 72}, WidthCase{"ABCDEFGHIJ\nX", 2, 86, 166},
                             WidthCase{"", 0, 6, 8}));

TEST(ColumnWidth, ViewsApplyTheRuleAndMarkReadOnlyColumnsInEditViewsOnly)
{
    StaffList list;
    Field *calc = list.set.addField("DOUBLED", FieldType::Integer, 0, platform::data::FieldKind::Calculated);
    calc->setDisplayLabel("兩倍").setCompute(
        [](const DataSet &s) { return QVariant(s.fieldByName("FILESIZE").asInteger() * 2); });
    list.set.fieldByName("UNAME").setDisplayLabel("姓\n名");
    fillSample(list);
    SetDefaultGridStyleSheet(&GridTableViewStyleSheetDevExpress());

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *listGrid = new TevGrid(&window);
    auto *editGrid = new TevGrid(&window);
    layout->addWidget(listGrid);
    layout->addWidget(editGrid);
    TevRecordGridView *listView = listGrid->NewRecordView(list.source.get());
    TevRecordGridEdit *editView = editGrid->NewRecordEdit(list.source.get());
    window.show();
    probe::settle();

    const auto *model = list.source->tableModel();
    // 任用日期 with display width 10 on an open set.
    EXPECT_EQ(listView->TreeView()->columnWidth(model->columnOf("UDATE")), 88);
    EXPECT_EQ(listView->ColumnByName("UDATE")->width, 88);
    // A two-line label: the display width 10 beats both lines.
    EXPECT_EQ(listView->TreeView()->columnWidth(model->columnOf("UNAME")), 10 * 8 + 6 + 2);
    // ... and makes the header as high as two lines.
    StaffList oneLine;
    GridWindow plain(oneLine);
    probe::settle();
    const int lineSpacing = QFontMetrics(listView->TreeView()->header()->font()).lineSpacing();
    EXPECT_GE(listView->TreeView()->header()->height(), plain.view->TreeView()->header()->height() + lineSpacing - 2);

    const int calcColumn = model->columnOf("DOUBLED");
    const int nameColumn = model->columnOf("PASSID");
    QAbstractItemModel *listModel = listView->TreeView()->model();
    QAbstractItemModel *editModel = editView->TreeView()->model();
    EXPECT_EQ(listModel->index(0, calcColumn).data().toString(), "2469134");
    // List views edit nothing and tint nothing.
    EXPECT_FALSE(listModel->flags(listModel->index(0, nameColumn)) & Qt::ItemIsEditable);
    EXPECT_NE(listModel->index(0, calcColumn).data(Qt::BackgroundRole).value<QColor>(), evlook::readOnlyColor());
    // Edit views: data fields edit, the calculated one is read-only and tinted.
    EXPECT_TRUE(editModel->flags(editModel->index(0, nameColumn)) & Qt::ItemIsEditable);
    EXPECT_FALSE(editModel->flags(editModel->index(0, calcColumn)) & Qt::ItemIsEditable);
    EXPECT_EQ(editModel->index(0, calcColumn).data(Qt::BackgroundRole).value<QColor>(), evlook::readOnlyColor());
    EXPECT_FALSE(editView->ColumnByName("PASSID")->readOnlyStyle);
    EXPECT_TRUE(editView->ColumnByName("DOUBLED")->readOnlyStyle);
}

TEST(ColumnWidth, AutoWidthSumsTheVisibleColumns)
{
    StaffList list;
    fillSample(list);
    GridWindow w(list);
    int expected = evgrid::kIndicatorWidth + 30;
    for (const TevVisibleColumn &c : w.view->VisibleColumns())
        expected += c.width + 1;
    w.view->AutoWidth();
    EXPECT_EQ(w.grid->width(), expected);
    EXPECT_EQ(designedWidth(w.grid), expected);
}

// A column is never narrower than its header caption: a width the caption needs more than
// grows to the caption (its wider line when it has two), a width that holds it is kept.
TEST(ColumnWidth, NoColumnIsNarrowerThanItsHeaderCaption)
{
    StaffList list;
    list.set.fieldByName("ISOFFICE").setDisplayLabel("是否限辦公室使用");
    list.set.fieldByName("PASSID").setDisplayLabel("退件\n理由說明");
    fillSample(list);
    SetDefaultGridStyleSheet(&GridTableViewStyleSheetDevExpress());
    GridWindow w(list);
    probe::settle();
    const auto headerProblems = [&] {
        QStringList found;
        for (const QString &p : probe::fitProblems(w.window.get()))
            if (p.contains(QStringLiteral(" header \"")))
                found << p;
        return found.join(QLatin1Char('\n')).toStdString();
    };
    const auto *model = list.source->tableModel();
    struct Case {
        const char *field;
        int width;
        bool kept;
    };
    for (const Case &c : {Case{"ISOFFICE", 72, false}, Case{"PASSID", 20, false}, Case{"ISOFFICE", 300, true},
                          Case{"PASSID", 150, true}}) {
        SCOPED_TRACE(std::string(c.field) + " at " + std::to_string(c.width));
        TevGridColumn *column = w.view->ColumnByName(QString::fromLatin1(c.field));
        w.view->SetColumnWidth(column, c.width);
        probe::settle();
        const int shown = w.view->TreeView()->columnWidth(model->columnOf(QString::fromLatin1(c.field)));
        EXPECT_EQ(shown, column->width); // reports and AutoWidth read the same width
        if (c.kept)
            EXPECT_EQ(shown, c.width);
        else
            EXPECT_GT(shown, c.width);
        EXPECT_EQ(headerProblems(), "");
    }
}

struct MemoCase {
    const char *name;
    int gridWidth;
    int memoColumns;     // memo fields in the list (0, 1 or 2)
    bool othersFillGrid; // the other columns are wider than the grid
};

class MemoWidth : public ::testing::TestWithParam<MemoCase>
{};

TEST_P(MemoWidth, MemoColumnsShareTheRest)
{
    const MemoCase &c = GetParam();
    StaffList list;
    if (c.memoColumns == 2)
        list.set.addField("MEMO2", FieldType::Memo)->setDisplayLabel("備註");
    if (c.memoColumns == 0)
        list.set.fieldByName("MEMO").setVisible(false);
    if (c.othersFillGrid)
        list.set.fieldByName("PASSID").setDisplayWidth(200);
    list.set.createDataSet();
    fillSample(list);
    GridWindow w(list);
    w.window->setFixedWidth(c.gridWidth);
    probe::settle();

    std::map<QString, int> before;
    for (const TevVisibleColumn &col : w.view->VisibleColumns())
        before[col.fieldName] = col.width;
    w.view->AutoMemoWidth();
    probe::settle();

    int others = 0;
    for (const TevVisibleColumn &col : w.view->VisibleColumns()) {
        if (!col.fieldName.startsWith("MEMO"))
            others += col.width;
    }
    const int available = w.grid->contentsRect().width() - (evgrid::kIndicatorWidth + 19) - others;
    for (const TevVisibleColumn &col : w.view->VisibleColumns()) {
        if (!col.fieldName.startsWith("MEMO")) {
            EXPECT_EQ(col.width, before[col.fieldName]) << col.fieldName.toStdString();
        } else if (available < 1) {
            EXPECT_EQ(col.width, before[col.fieldName]) << "memo keeps its width";
        } else {
            EXPECT_EQ(col.width, std::max(available / c.memoColumns, before[col.fieldName] / 2));
        }
    }

    // Refitted when the grid is resized.
    if (c.memoColumns > 0 && !c.othersFillGrid) {
        w.window->setFixedWidth(c.gridWidth + 101);
        probe::settle();
        const int wider = w.grid->contentsRect().width() - (evgrid::kIndicatorWidth + 19) - others;
        EXPECT_EQ(w.view->ColumnByName("MEMO")->width, std::max(wider / c.memoColumns, before["MEMO"] / 2));
    }
}

INSTANTIATE_TEST_SUITE_P(Fitting, MemoWidth,
                         ::testing::Values(MemoCase{"NoMemo", 900, 0, false}, MemoCase{"OneMemo", 900, 1, false},
                                           MemoCase{"TwoMemosOddRest", 901, 2, false},
                                           MemoCase{"OthersFillTheGrid", 600, 1, true}),
                         [](const auto &info) { return std::string(info.param.name); });
