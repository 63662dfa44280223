/*
 * Exercises DataSetTableModel and DataSource against the case fixture. The model reads any cell by
 * index without moving the data set's cursor, and shows a pending edit only in the current row. A
 * cell edit makes that row current and puts the set in edit state, and refused values are reported
 * through editFailed. Appends and cancels reach views as row inserts and removes, while changes
 * made with controls disabled arrive as one reset. DataSource is checked for the signals an editor
 * listens to.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "case_set.h"
#include "platform/dataqt/datasource.h"
#include "platform/dataqt/tablemodel.h"

using namespace testdata;
using platform::dataqt::DataSetTableModel;
using platform::dataqt::DataSource;

namespace {

class Model : public CaseTableTest
{
protected:
    // FILEDATA is hidden before open(), so every model built here leaves it out of its columns.
    void SetUp() override
    {
        defineCases();
        cases.fieldByName(QStringLiteral("FILEDATA")).setVisible(false);
        cases.open();
    }
};

} // namespace

TEST_F(Model, ReadsAnyRowWithoutMovingTheCursor)
{
    DataSetTableModel model(cases);
    ASSERT_EQ(model.rowCount(), 3);
    // Visible fields in order, nested ones left out.
    EXPECT_EQ(model.columnCount(), 8);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("場所名稱"));
    const int name = model.columnOf(QStringLiteral("NAME"));
    const int calc = model.columnOf(QStringLiteral("AREA2"));
    EXPECT_EQ(model.data(model.index(2, name), Qt::DisplayRole).toString(), QString::fromUtf8("丙案"));
    // The calc column reads 12.50 for row 1 and lacks ItemIsEditable, which NAME has.
    EXPECT_EQ(model.data(model.index(1, calc), Qt::DisplayRole).toString(), QStringLiteral("12.50"));
    EXPECT_EQ(model.data(model.index(0, model.columnOf(QStringLiteral("ADATE"))), Qt::DisplayRole).toString(),
              QStringLiteral("2024/03/05 14:07"));
    // Reading rows 2, 1 and 0 left currentIndex at 0, so data() fetched them without scrolling the
    // data set.
    EXPECT_EQ(cases.currentIndex(), 0);
    EXPECT_FALSE(model.flags(model.index(0, calc)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, name)) & Qt::ItemIsEditable);

    // An edit in progress shows in its row only.
    cases.edit();
    cases.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("editing"));
    EXPECT_EQ(model.data(model.index(0, name), Qt::DisplayRole).toString(), QStringLiteral("editing"));
    EXPECT_EQ(model.data(model.index(1, name), Qt::DisplayRole).toString(), QString::fromUtf8("乙案"));
    cases.cancel();
}

TEST_F(Model, EditingACellMakesItsRowCurrent)
{
    DataSetTableModel model(cases);
    QSignalSpy current(&model, &DataSetTableModel::currentRowChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const int name = model.columnOf(QStringLiteral("NAME"));
    // setData on row 2 first makes that row current, giving one currentRowChanged, then enters
    // Edit; dataChanged may come more than once.
    ASSERT_TRUE(model.setData(model.index(2, name), QStringLiteral("x"), Qt::EditRole));
    EXPECT_EQ(cases.currentIndex(), 2);
    EXPECT_EQ(cases.state(), DataSetState::Edit);
    EXPECT_EQ(current.count(), 1);
    EXPECT_GE(changed.count(), 1);
    // A refused value is reported, not thrown across the model.
    QSignalSpy failed(&model, &DataSetTableModel::editFailed);
    // A refused value makes setData return false and passes the message as editFailed's first
    // argument.
    EXPECT_FALSE(
        model.setData(model.index(2, model.columnOf(QStringLiteral("AREA"))), QStringLiteral("abc"), Qt::EditRole));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("The edit value is invalid"));
    cases.post();
}

TEST_F(Model, RowsFollowInsertsDeletesAndOneResetAfterEnable)
{
    DataSetTableModel model(cases);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    cases.append();
    EXPECT_EQ(model.rowCount(), 4);
    cases.cancel();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 1);

    // With controls disabled, five appends and posts emit no reset and no insert. enableControls
    // then sends one modelReset, and the model shows 3 + 5 = 8 rows.
    cases.disableControls();
    for (int i = 0; i < 5; ++i) {
        cases.append();
        cases.fieldByName(QStringLiteral("CASEID")).setValue(QStringLiteral("N%1").arg(i));
        cases.post();
    }
    EXPECT_EQ(resets.count(), 0);
    cases.enableControls();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 8);
    EXPECT_EQ(inserted.count(), 1);
}

TEST_F(Model, DataSourceSignalsForEditors)
{
    DataSet staff;
    defineStaffSet(staff, cases);
    DataSource source(staff);
    QSignalSpy resets(&source, &DataSource::reset);
    QSignalSpy state(&source, &DataSource::stateChanged);
    QSignalSpy fields(&source, &DataSource::fieldChanged);
    cases.next(); // the nested set follows its master
    // Moving the master refills staff, which the source reports as one reset with one row.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(source.tableModel()->rowCount(), 1);
    // With the spy cleared, only edit and post are counted, one stateChanged each.
    state.clear();
    staff.edit();
    staff.fieldByName(QStringLiteral("MANNAME")).setValue(QStringLiteral("y"));
    staff.post();
    EXPECT_EQ(state.count(), 2);
    // fieldChanged carries the same Field pointer that findField returns.
    ASSERT_EQ(fields.count(), 1);
    EXPECT_EQ(fields.at(0).at(0).value<const platform::data::Field *>(), staff.findField(QStringLiteral("MANNAME")));
}

// A Bcd field with precision 1 is shown as a check box. A stored 1 reads as Checked, and setting
// Unchecked through CheckStateRole stores 0 once posted.
TEST(ModelCheckBox, OneDigitDecimalsAreCheckBoxes)
{
    DataSet set;
    set.addField(QStringLiteral("FLAG"), FieldType::Bcd)->setPrecision(1);
    set.createDataSet();
    set.append();
    set.fieldByName(QStringLiteral("FLAG")).setValue(1);
    set.post();
    DataSetTableModel model(set);
    const QModelIndex cell = model.index(0, 0);
    EXPECT_EQ(model.data(cell, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_TRUE(model.flags(cell) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(model.setData(cell, int(Qt::Unchecked), Qt::CheckStateRole));
    set.post();
    EXPECT_EQ(set.fieldByName(QStringLiteral("FLAG")).asString(), QStringLiteral("0"));
}
