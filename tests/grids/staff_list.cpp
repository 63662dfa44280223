/*
 * Holds a local data set of staff-like rows and shows it in a grid for the view tests. The
 * StaffList constructor defines the fields and opens the set, and only then wraps it in a
 * DataSource, which grids read through. add writes one StaffRow as a record, addMany writes
 * generated rows, and fillSample adds four rows that each cover a different edge case. GridWindow
 * builds a window whose single grid holds a record view over the list's source, optionally showing
 * MEMO as a preview.
 */
#include "staff_list.h"

#include <QVBoxLayout>

#include "library/ui/grids/evgridstyle.h"

namespace gridtest {

StaffList::StaffList()
{
    // The key column stays hidden and carries the key provider flags, so the grid can identify
    // rows without showing the key.
    set.addField(QStringLiteral("STAFFID"), FieldType::Integer)
        ->setVisible(false)
        .setProviderFlags(platform::data::KeyProviderFlags);
    set.addField(QStringLiteral("PASSID"), FieldType::String, 20)->setDisplayLabel(QStringLiteral("證書文號"));
    set.addField(QStringLiteral("UNAME"), FieldType::String, 10)->setDisplayLabel(QStringLiteral("姓名"));
    set.addField(QStringLiteral("UDATE"), FieldType::DateTime)
        ->setDisplayLabel(QStringLiteral("任用日期"))
        .setDisplayFormat(QStringLiteral("yyyy/mm/dd"))
        .setDisplayWidth(10);
    set.addField(QStringLiteral("ISOFFICE"), FieldType::Bcd)
        ->setPrecision(1)
        .setScale(0)
        .setDisplayLabel(QStringLiteral("辦公處所"));
    set.addField(QStringLiteral("FILESIZE"), FieldType::Integer)
        ->setDisplayLabel(QStringLiteral("檔案大小"))
        .setDisplayFormat(QStringLiteral("##,###,##0"));
    set.addField(QStringLiteral("MEMO"), FieldType::Memo)->setDisplayLabel(QStringLiteral("退件理由"));
    // The field definitions must all come before createDataSet, and the DataSource is built on the
    // set only once it exists.
    set.createDataSet();
    source = std::make_unique<platform::dataqt::DataSource>(set);
}

void StaffList::add(const StaffRow &row)
{
    set.append();
    // The key is recordCount() plus one, so keys follow the number of rows held.
    set.fieldByName(QStringLiteral("STAFFID")).setValue(set.recordCount() + 1);
    set.fieldByName(QStringLiteral("PASSID")).setValue(row.passId);
    set.fieldByName(QStringLiteral("UNAME")).setValue(row.name);
    // An invalid date leaves UDATE as append left it, and a valid one is stored at midnight.
    if (row.hired.isValid())
        set.fieldByName(QStringLiteral("UDATE")).setValue(QDateTime(row.hired, QTime(0, 0)));
    set.fieldByName(QStringLiteral("ISOFFICE")).setValue(row.office);
    set.fieldByName(QStringLiteral("FILESIZE")).setValue(row.size);
    set.fieldByName(QStringLiteral("MEMO")).setValue(row.memo);
    set.post();
}

void StaffList::addMany(int count)
{
    // Controls are disabled for the whole loop and enabled again after it.
    set.disableControls();
    for (int i = 0; i < count; ++i)
        add({QStringLiteral("P%1").arg(i), QStringLiteral("員工%1").arg(i), QDate(2020, 1, 1).addDays(i % 1000), i % 2,
             i, QString()});
    set.enableControls();
}

void fillSample(StaffList &list)
{
    list.add({QStringLiteral("A-001"), QStringLiteral("王小明"), QDate(2024, 3, 5), 1, 1234567,
              QStringLiteral("缺少平面圖")});
    // Covers a comma in the name, an invalid date, office 0 and an empty memo.
    list.add({QStringLiteral("A-002"), QStringLiteral("Lee, Ann"), QDate(), 0, 10, QString()});
    // A null office and size, with a memo on two lines.
    list.add({QStringLiteral("A-003"), QStringLiteral("陳美"), QDate(1999, 12, 31), QVariant(), QVariant(),
              QStringLiteral("第一行\n第二行")});
    // An empty certificate number and a leap day.
    list.add({QString(), QStringLiteral("林"), QDate(2000, 2, 29), 1, 0, QString()});
}

GridWindow::GridWindow(StaffList &list, bool preview) : window(std::make_unique<QWidget>())
{
    // The default style sheet is set before the grid is created.
    SetDefaultGridStyleSheet(&GridTableViewStyleSheetDevExpress());
    auto *layout = new QVBoxLayout(window.get());
    grid = new TevGrid(window.get());
    layout->addWidget(grid);
    view = grid->NewRecordView(list.source.get(), true);
    if (preview)
        view->MoveToPreview(&list.set.fieldByName(QStringLiteral("MEMO")));
    window->resize(900, 500);
    window->show();
}

} // namespace gridtest
