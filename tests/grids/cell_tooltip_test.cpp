// A cell that cannot show its whole text in a list shows it as its tooltip: a text cut by the
// view's line limit, a word wider than its column, a line of a column whose lines are kept
// whole; a cell that shows everything has none. A column whose lines are kept whole never
// breaks a line inside.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QTreeView>

#include "staff_list.h"
#include "tests/support/probe.h"

using namespace gridtest;

namespace {

// The tooltip the cell shows when the mouse rests on it ("" for none).
QString toolTipOf(TevBaseGridView *view, int row, const QString &fieldName)
{
    return probe::toolTipOf(view->TreeView(), probe::cellOf(view, row, fieldName));
}

// How many of `count` lines, centred in the cell, hold drawn text.
int inkedLines(QTreeView *tree, const QModelIndex &cell, int count)
{
    const QRect rect = tree->visualRect(cell);
    const QImage image = tree->viewport()->grab(rect).toImage();
    const int lineSpacing = tree->fontMetrics().lineSpacing();
    const int top = (rect.height() - count * lineSpacing) / 2;
    int inked = 0;
    for (int line = 0; line < count; ++line) {
        QSet<QRgb> colours;
        for (int y = top + line * lineSpacing + 2; y < top + (line + 1) * lineSpacing - 2; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                colours.insert(image.pixel(x, y));
        // Text brings its shades of antialiasing; the cell's own look a few colours.
        inked += colours.size() > 16 ? 1 : 0;
    }
    return inked;
}

} // namespace

TEST(GridCellToolTips, CutCellsShowTheirWholeTextOnHover)
{
    const QString name = QStringLiteral("霽嶺市雲岫");
    const QString word = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
    const QString kinds = QStringLiteral("安全技術人員\n液化石油氣容儲證明書\n燃氣熱水器承裝業技術士");
    StaffList list;
    list.add({word, name, QDate(2024, 3, 5), 1, 1, QStringLiteral("第一行\n第二行\n第三行")});
    list.add({QStringLiteral("A-002"), QStringLiteral("林"), QDate(), 0, 2, QStringLiteral("一行")});
    list.add({QStringLiteral("A-003"), QStringLiteral("陳美"), QDate(), 0, 3, kinds});
    GridWindow w(list);
    TevRecordGridView *view = w.view;
    view->SetCellMaxLines(1);
    // Columns narrower than the longest texts their fields hold.
    view->SetColumnWidth(view->GetColumn(&list.set.fieldByName(QStringLiteral("UNAME"))), 60);
    view->SetColumnWidth(view->GetColumn(&list.set.fieldByName(QStringLiteral("PASSID"))), 100);

    struct Case {
        const char *what;
        int row;
        const char *field;
        QString tip; // "" for none
    } cases[] = {
        {"a name wrapped beyond the line limit", 0, "UNAME", name},
        {"a word wider than its column", 0, "PASSID", word},
        {"a memo cut by the line limit", 0, "MEMO", QStringLiteral("第一行\n第二行\n第三行")},
        {"a short name", 1, "UNAME", QString()},
        {"a memo of one line", 1, "MEMO", QString()},
        {"a date", 0, "UDATE", QString()},
        {"a ticked box", 0, "ISOFFICE", QString()},
        {"a number", 0, "FILESIZE", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toolTipOf(view, c.row, QString::fromLatin1(c.field)), c.tip) << c.what;

    // A list of items, one a line: no item is broken, a cut one ends in "…", the whole list
    // shows on hover.
    view->SetCellMaxLines(0);
    view->KeepColumnLinesWhole(&list.set.fieldByName(QStringLiteral("MEMO")));
    probe::settle();
    QTreeView *tree = view->TreeView();
    const int lineSpacing = tree->fontMetrics().lineSpacing();
    const int height = tree->visualRect(probe::cellOf(view, 2, QStringLiteral("MEMO"))).height();
    EXPECT_GE(height, 3 * lineSpacing);
    EXPECT_LT(height, 4 * lineSpacing) << "three items, three lines";
    EXPECT_EQ(inkedLines(tree, probe::cellOf(view, 2, QStringLiteral("MEMO")), 3), 3) << "an item on each line";
    EXPECT_EQ(toolTipOf(view, 2, QStringLiteral("MEMO")), kinds);
    EXPECT_EQ(toolTipOf(view, 0, QStringLiteral("MEMO")), QString()) << "three short lines show whole";
    EXPECT_EQ(toolTipOf(view, 1, QStringLiteral("MEMO")), QString());
}

TEST(GridCellToolTips, ANarrowedColumnMeasuresItsRowsAgain)
{
    // A column narrowed after its rows were measured (a column that takes the rest of a dialog)
    // wraps its texts and the rows grow: nothing is cut, no tooltip is needed.
    StaffList list;
    list.add({QStringLiteral("A-001"), QStringLiteral("霽嶺市雲岫"), QDate(), 0, 1, QString()});
    GridWindow w(list);
    TevRecordGridView *view = w.view;
    QTreeView *tree = view->TreeView();
    probe::settle();
    const QModelIndex name = probe::cellOf(view, 0, QStringLiteral("UNAME"));
    const int oneLine = tree->visualRect(name).height();
    view->SetColumnWidth(view->GetColumn(&list.set.fieldByName(QStringLiteral("UNAME"))), 50);
    probe::settle();
    EXPECT_GE(tree->visualRect(name).height(), oneLine + tree->fontMetrics().lineSpacing());
    EXPECT_EQ(toolTipOf(view, 0, QStringLiteral("UNAME")), QString());
}
