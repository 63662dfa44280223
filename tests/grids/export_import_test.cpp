// The list's spreadsheet files: what an export holds, export then import gives the list back,
// and what is refused (too many rows, files that are not .xls) changes nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/grids/evgridimport.h"
#include "library/ui/grids/evgridstyle.h"
#include "platform/spreadsheet/export.h"
#include "platform/spreadsheet/xls.h"
#include "staff_list.h"
#include "tests/support/probe.h"

using namespace gridtest;
namespace ss = platform::spreadsheet;

namespace {

const QList<evgrid::ImportColumn> kStaffColumns = {
    {"PASSID", evgrid::ImportColumn::Text},   {"UNAME", evgrid::ImportColumn::Text},
    {"UDATE", evgrid::ImportColumn::Date},    {"ISOFFICE", evgrid::ImportColumn::Flag},
    {"FILESIZE", evgrid::ImportColumn::Text}, {"MEMO", evgrid::ImportColumn::Text},
};

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QList<QVariantList> contents(DataSet &set)
{
    QList<QVariantList> rows;
    for (int r = 0; r < set.recordCount(); ++r) {
        DataSet::RowReader reader(set, r);
        QVariantList row;
        for (const char *name : {"PASSID", "UNAME", "UDATE", "ISOFFICE", "FILESIZE", "MEMO"})
            row << set.fieldByName(name).value();
        rows << row;
    }
    return rows;
}

// Runs the import the way the "匯入" button does: errors go to the error display.
void importThroughButton(DataSet &set)
{
    everror::guard([&] { evgrid::ImportStaffList(set, kStaffColumns); });
}

} // namespace

TEST(Export, RoundTripThroughTheGridGivesTheSameList)
{
    StaffList exported;
    fillSample(exported);
    // A grouped number ("1,234,567") is display text that a number field does not read back;
    // the staff lists have none, so this list shows its sizes plainly.
    exported.set.fieldByName("FILESIZE").setDisplayFormat(QString());
    exported.add({"B-9", "張\"引號\"", QDate(2023, 12, 1), 0, -5, "含,逗號"});
    GridWindow w(exported);

    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("匯出"));
    const QString file = dir.filePath("匯出/員工名單.xls");
    {
        probe::DialogScript script;
        script.file(dir.filePath("匯出/員工名單")); // the extension is added
        w.grid->SaveXls();
    }

    // Read back with libfreexl: headings in column order, display texts, 1/empty boxes.
    const ss::Sheet sheet = ss::readXls(fsPath(file));
    EXPECT_EQ(sheet.header,
              (std::vector<std::string>{"證書文號", "姓名", "任用日期", "辦公處所", "檔案大小", "退件理由"}));
    ASSERT_EQ(sheet.rows.size(), 5u);
    auto text = [&](int r, int c) { return ss::cellText(sheet.rows[std::size_t(r)][std::size_t(c)]); };
    EXPECT_EQ(text(0, 1), "王小明");
    EXPECT_EQ(text(0, 2), "2024/03/05");
    EXPECT_EQ(text(0, 3), "1");
    EXPECT_EQ(text(1, 3), "");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(sheet.rows[1][3]));
    EXPECT_EQ(text(2, 5), "第一行\n第二行");
    EXPECT_EQ(text(3, 0), "");
    EXPECT_EQ(text(4, 4), "-5");

    // A second reader that is not ours sees the same headings (Debian's python3 with xlrd).
    QProcess xlrd;
    xlrd.start(FIRE_PYTHON3,
               {"-c",
                "import sys,xlrd; s=xlrd.open_workbook(sys.argv[1]).sheet_by_index(0); "
                "sys.stdout.buffer.write('|'.join(s.row_values(0)).encode('utf-8')); "
                "print(); print(s.nrows, s.ncols)",
                file});
    ASSERT_TRUE(xlrd.waitForFinished(30000));
    EXPECT_EQ(xlrd.exitCode(), 0) << xlrd.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(xlrd.readAllStandardOutput()).trimmed(),
              QString::fromUtf8("證書文號|姓名|任用日期|辦公處所|檔案大小|退件理由\n6 6"));

    // Import into a list that already holds a row: it is replaced.
    StaffList imported;
    imported.add({"OLD", "舊資料", QDate(), 1, 1, QString()});
    {
        probe::DialogScript script;
        script.file(file).answer(true);
        importThroughButton(imported.set);
        ASSERT_EQ(script.calls().size(), 2);
        EXPECT_EQ(script.calls()[0].kind, "SelectFileByExt");
        EXPECT_EQ(script.calls()[0].message, "xls");
        EXPECT_EQ(script.calls()[1].message, QString::fromUtf8("刪除現有資料並匯入?"));
        EXPECT_EQ(script.calls()[1].caption, QString::fromUtf8("請確認"));
        EXPECT_TRUE(script.calls()[1].focusOnConfirm);
    }
    QList<QVariantList> expected = contents(exported.set);
    // An unticked box leaves no text behind, so it comes back empty, never as 0.
    for (QVariantList &row : expected) {
        if (row[3].isValid() && row[3].toInt() == 0)
            row[3] = QVariant();
    }
    const QList<QVariantList> actual = contents(imported.set);
    ASSERT_EQ(actual.size(), expected.size());
    for (int r = 0; r < actual.size(); ++r) {
        for (int c = 0; c < actual[r].size(); ++c) {
            const QVariant a = actual[r][c], e = expected[r][c];
            EXPECT_EQ(a.isNull(), e.isNull()) << "row " << r << " column " << c;
            if (!a.isNull() && !e.isNull()) {
                EXPECT_EQ(a.toString(), e.toString()) << "row " << r << " column " << c;
            }
        }
    }
    EXPECT_EQ(imported.set.changeCount() > 0, true);
}

TEST(Export, MoreRowsThanAnXlsHoldsAreRefusedBeforeAskingForAFile)
{
    StaffList list;
    list.addMany(70000);
    GridWindow w(list);
    TevButton button;
    button.SetAction(w.view->NewSaveXlsAction());
    TevAction::updateAll();

    probe::DialogScript script;
    script.acknowledge();
    button.Click();
    ASSERT_EQ(script.calls().size(), 1);
    EXPECT_EQ(script.calls()[0].kind, "ShowMessageDialog");
    EXPECT_TRUE(script.calls()[0].message.contains("70000")) << script.calls()[0].message.toStdString();
    EXPECT_TRUE(script.calls()[0].message.contains("65536")) << script.calls()[0].message.toStdString();
    EXPECT_TRUE(button.isEnabled());
}

struct BadFile {
    const char *name;
    std::function<void(const QString &)> make;
};

class ImportRefuses : public ::testing::TestWithParam<BadFile>
{};

TEST_P(ImportRefuses, FilesThatAreNotXlsAndKeepsTheList)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("名單.xls");
    GetParam().make(file);

    StaffList list;
    fillSample(list);
    const QList<QVariantList> before = contents(list.set);
    probe::DialogScript script;
    script.file(file).answer(true).acknowledge();
    importThroughButton(list.set);
    ASSERT_EQ(script.calls().size(), 3);
    EXPECT_EQ(script.calls()[2].kind, "ShowMessageDialog");
    EXPECT_TRUE(script.calls()[2].message.contains(QString::fromUtf8("名單.xls")))
        << script.calls()[2].message.toStdString();
    EXPECT_EQ(contents(list.set), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportRefuses,
    ::testing::Values(BadFile{"Xlsx",
                              [](const QString &path) {
                                  ss::Sheet sheet;
                                  sheet.header = {"證書文號"};
                                  sheet.rows = {{std::string("A-1")}};
                                  ss::writeXlsx(sheet, fsPath(path + ".tmp.xlsx"));
                                  QFile::rename(path + ".tmp.xlsx", path);
                              }},
                      BadFile{"HtmlRenamed",
                              [](const QString &path) {
                                  QFile f(path);
                                  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                                  f.write("<html><body><table><tr><td>證書文號</td></tr></table></body></html>");
                              }},
                      BadFile{"Empty",
                              [](const QString &path) {
                                  QFile f(path);
                                  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                              }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Import, DecliningOrCancellingLeavesTheListAlone)
{
    StaffList list;
    fillSample(list);
    const QList<QVariantList> before = contents(list.set);
    {
        probe::DialogScript script;
        script.file(QString());
        importThroughButton(list.set);
    }
    {
        QTemporaryDir dir;
        probe::DialogScript script;
        script.file(dir.filePath("missing.xls"));
        importThroughButton(list.set);
    }
    {
        StaffList other;
        fillSample(other);
        GridWindow w(other);
        QTemporaryDir dir;
        {
            probe::DialogScript script;
            script.file(dir.filePath("a.xls"));
            w.grid->SaveXls();
        }
        probe::DialogScript script;
        script.file(dir.filePath("a.xls")).answer(false);
        importThroughButton(list.set);
    }
    EXPECT_EQ(contents(list.set), before);
}

// A sheet from another program (python3-xlwt): real date and number cells, a row that fails
// its post between good ones, and blank rows at the end.
TEST(Import, ReadsAnotherWritersSheetAndReportsBadRows)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("xlwt.xls");
    QProcess xlwt;
    xlwt.start(
        FIRE_PYTHON3,
        {"-c",
         "import sys,datetime,xlwt\n"
         "b=xlwt.Workbook(encoding='utf-8'); s=b.add_sheet('人員')\n"
         "d=xlwt.easyxf(num_format_str='yyyy/mm/dd')\n"
         "for c,h in enumerate(['證書文號','姓名','任用日期','辦公處所','檔案大小','退件理由']): s.write(0,c,h)\n"
         "s.write(1,0,'X-1'); s.write(1,1,'王大同'); s.write(1,2,datetime.date(2021,7,9),d); s.write(1,3,'v'); "
         "s.write(1,4,12)\n"
         "s.write(2,1,'沒有文號'); s.write(2,4,'abc')\n"
         "s.write(3,0,'X-3'); s.write(3,2,'2022/01/31'); s.write(3,3,' ')\n"
         "s.write(5,0,'',xlwt.easyxf('pattern: pattern solid'))\n"
         "b.save(sys.argv[1])\n",
         file});
    ASSERT_TRUE(xlwt.waitForFinished(30000));
    ASSERT_EQ(xlwt.exitCode(), 0) << xlwt.readAllStandardError().toStdString();

    StaffList list;
    fillSample(list);
    probe::DialogScript script;
    script.file(file).answer(true).acknowledge();
    importThroughButton(list.set);
    // The second row's size is no number: reported by its row, column and value and left out,
    // the rows around it stay.
    ASSERT_EQ(script.calls().size(), 3);
    EXPECT_EQ(script.calls()[2].kind, "ShowMessageDialog");
    EXPECT_EQ(script.calls()[2].message, QString::fromUtf8("第 3 列「檔案大小」欄的「abc」格式不符，本列未匯入"));
    ASSERT_EQ(list.set.recordCount(), 2);
    const QList<QVariantList> rows = contents(list.set);
    EXPECT_EQ(rows[0][0].toString(), "X-1");
    EXPECT_EQ(rows[0][2].toDateTime(), QDateTime(QDate(2021, 7, 9), QTime(0, 0)));
    EXPECT_EQ(rows[0][3].toInt(), 1);
    EXPECT_EQ(rows[0][4].toInt(), 12);
    EXPECT_EQ(rows[1][0].toString(), "X-3");
    EXPECT_EQ(rows[1][2].toDateTime(), QDateTime(QDate(2022, 1, 31), QTime(0, 0)));
    EXPECT_TRUE(rows[1][3].isNull());
    EXPECT_EQ(list.set.state(), platform::data::DataSetState::Browse);
}

// A list window as the modules build it: a captioned group with the grid and its save button.
TEST(Export, TheSaveButtonOfAListGroupWritesTheShownList)
{
    StaffList list;
    fillSample(list);
    SetDefaultGridStyleSheet(&GridTableViewStyleSheetDevExpress());
    QWidget window;
    auto *lc = new TevLayOutControl(&window);
    TevLayoutGroup *group = lc->Group()->NewSubGroup(avClient, ahClient, "案件列表");
    TevGrid *grid = group->NewGrid(avClient, ahClient, 0, 200);
    TevRecordGridView *view = grid->NewRecordView(list.source.get(), true);
    view->MoveToPreview(&list.set.fieldByName("MEMO"));
    view->AddGridButtons(group);
    window.resize(800, 400);
    window.show();
    probe::settle();
    ASSERT_NE(grid->LayoutItem, nullptr);
    EXPECT_EQ(grid->LayoutItem->Control(), grid);

    QTemporaryDir dir;
    {
        probe::DialogScript script;
        script.file(dir.filePath("案件.xls"));
        probe::trigger(&window, "案件列表/存檔(xls)");
    }
    const ss::Sheet sheet = ss::readXls(fsPath(dir.filePath("案件.xls")));
    // The preview rides in a last column so the sheet keeps one row per record.
    EXPECT_EQ(sheet.header,
              (std::vector<std::string>{"證書文號", "姓名", "任用日期", "辦公處所", "檔案大小", "退件理由"}));
    ASSERT_EQ(sheet.rows.size(), 4u);
    EXPECT_EQ(ss::cellText(sheet.rows[0][4]), "1,234,567");
    EXPECT_EQ(ss::cellText(sheet.rows[0][5]), "缺少平面圖");
    EXPECT_EQ(ss::cellText(sheet.rows[2][5]), "第一行\n第二行");
}

// A text longer than its field holds is not cut to fit: its row is refused with a message naming
// the column, the rows around it come in.
TEST(Import, TextLongerThanItsFieldRefusesItsRow)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("long.xls");
    ss::Sheet sheet;
    sheet.header = {"證書文號", "姓名"};
    sheet.rows = {{std::string("A-1"), std::string("王小明")},
                  {std::string("A-2"), std::string("歐陽一二三四")}, // 12 bytes in a field of 10
                  {std::string("A-3"), std::string("歐陽一二三")}};  // exactly 10
    ss::writeXls(sheet, fsPath(file));

    StaffList list;
    probe::DialogScript script;
    script.file(file).answer(true).acknowledge();
    importThroughButton(list.set);
    ASSERT_EQ(script.calls().size(), 3);
    EXPECT_TRUE(script.calls()[2].message.contains(QString::fromUtf8("姓名")))
        << script.calls()[2].message.toStdString();
    const QList<QVariantList> rows = contents(list.set);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1].toString(), QString::fromUtf8("王小明"));
    EXPECT_EQ(rows[1][1].toString(), QString::fromUtf8("歐陽一二三"));
}

// A date typed as text comes in in every form the date edits read; a cell that is no date is
// reported by its row, column and value, and only its row stays out.
TEST(Import, DatesAsTextReadAsTheEditorsReadThemAndBadCellsAreNamed)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("dates.xls");
    ss::Sheet sheet;
    sheet.header = {"證書文號", "姓名", "任用日期"};
    const struct {
        const char *typed;
        QDate read; // invalid: refused
    } cases[] = {
        {"2024/03/05", QDate(2024, 3, 5)}, {"2024/3/5", QDate(2024, 3, 5)},   {"2024-03-05", QDate(2024, 3, 5)},
        {"2024-3-5", QDate(2024, 3, 5)},   {"20240305", QDate(2024, 3, 5)},   {"113/03/05", QDate()},
        {"2024/02/30", QDate()},           {"24/3/5", QDate()},
    };
    int n = 0;
    for (const auto &c : cases)
        sheet.rows.push_back({"D-" + std::to_string(++n), std::string("王小明"), std::string(c.typed)});
    ss::writeXls(sheet, fsPath(file));

    StaffList list;
    probe::DialogScript script;
    script.file(file).answer(true).allowMessages();
    importThroughButton(list.set);
    QStringList expected;
    QList<QDate> read;
    n = 0;
    for (const auto &c : cases) {
        ++n;
        if (c.read.isValid())
            read << c.read;
        else
            expected << QString::fromUtf8("第 %1 列「任用日期」欄的「%2」不是日期（例如 2024/03/05），本列未匯入")
                            .arg(n + 1)
                            .arg(QString::fromUtf8(c.typed));
    }
    EXPECT_EQ(script.messages().mid(2), expected);
    const QList<QVariantList> rows = contents(list.set);
    ASSERT_EQ(rows.size(), read.size());
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i][2].toDateTime(), read[i].startOfDay()) << i;
}
