/*
 * Drives the lookup editors against two in-memory sets: a list of three squads, and a case set
 * whose single row holds a squad code, with a lookup field that resolves that code to the squad's
 * name. Each test builds editors through the layout control's group, which is bound to the case
 * source, and takes its drop-down settings from properties(), which reads the squad set. The tests
 * then change a value through the editor, the data set or the list. They check that the rest
 * follows: the stored key, the set's state, the list's current row and any label showing a column
 * of the chosen row.
 */
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "editors_fixture.h"

using namespace editorstest;
using platform::data::DataSetState;

namespace {

// Squads (the list) and cases that hold a squad's code, with its name looked up.
class Lookup : public ::testing::Test
{
protected:
    // The squad list is built first because the case set's lookup field points at it.
    // squads.first() puts the list back on its first row, since each append leaves it on the row
    // just added.
    void SetUp() override
    {
        squads.addField(QStringLiteral("S203"), FieldType::String, 3)->setDisplayLabel(u("分隊編號")).setRequired(true);
        squads.addField(QStringLiteral("S203NAME"), FieldType::String, 10)->setDisplayLabel(u("分隊名稱"));
        squads.addField(QStringLiteral("S203TEL"), FieldType::String, 8)->setDisplayLabel(u("聯絡電話"));
        squads.addField(QStringLiteral("S203ADDR"), FieldType::String, 40)->setDisplayLabel(u("分隊地址"));
        squads.createDataSet();
        addSquad("001", "第一分隊", "22221111", "中正路1號");
        addSquad("002", "第二分隊", "22222222", "中山路2號");
        addSquad("003", "第三分隊", "22223333", "民生路3號");
        squads.first();

        cases.addField(QStringLiteral("CASEID"), FieldType::String, 38);
        cases.addField(QStringLiteral("S203"), FieldType::String, 3)->setDisplayLabel(u("分隊"));
        // The lookup field stores nothing of its own. It matches the case's S203 against the
        // squads' S203 and shows that row's S203NAME, so it follows whatever code the case row
        // holds.
        cases.addField(QStringLiteral("S203NAME"), FieldType::String, 10, FieldKind::Lookup)
            ->setLookup(&squads, QStringLiteral("S203"), QStringLiteral("S203"), QStringLiteral("S203NAME"))
            .setDisplayLabel(u("申報分隊"));
        cases.createDataSet();
        // One case, C1, holds the second squad's code, so a new combo starts on that squad's name.
        cases.append();
        cases.fieldByName(QStringLiteral("CASEID")).setValue(QStringLiteral("C1"));
        cases.fieldByName(QStringLiteral("S203")).setValue(QStringLiteral("002"));
        cases.post();

        squadSource = std::make_unique<DataSource>(squads);
        caseSource = std::make_unique<DataSource>(cases);
        window.resize(800, 300);
        lc = new TevLayOutControl(&window);
        // The source is bound before any editor is made, so each factory call in the tests creates
        // data-aware editors over the case set.
        lc->DataSource = caseSource.get();
        window.show();
    }
    void TearDown() override
    {
        // Editors are deleted first because they listen to the sources; the sources go before the
        // sets the fixture owns.
        delete lc;
        caseSource.reset();
        squadSource.reset();
    }
    void addSquad(const char *id, const char *name, const char *tel, const char *addr)
    {
        squads.append();
        squads.fieldByName(QStringLiteral("S203")).setValue(QString::fromLatin1(id));
        squads.fieldByName(QStringLiteral("S203NAME")).setValue(u(name));
        squads.fieldByName(QStringLiteral("S203TEL")).setValue(QString::fromLatin1(tel));
        squads.fieldByName(QStringLiteral("S203ADDR")).setValue(u(addr));
        squads.post();
    }
    // Builds the repository item for the squad list, with S203 as the key and the name, phone and
    // address as the drop-down's three columns. An nWidth of 0 lets the drop-down size itself from
    // its columns; any other value fixes its width.
    TevEditRepositoryLookupComboBoxItem *properties(int nWidth = 0)
    {
        return NewLookupProperties(squadSource.get(), squadSource.get(), squads.fieldByName(QStringLiteral("S203")),
                                   {&squads.fieldByName(QStringLiteral("S203NAME")),
                                    &squads.fieldByName(QStringLiteral("S203TEL")),
                                    &squads.fieldByName(QStringLiteral("S203ADDR"))},
                                   nWidth);
    }
    QString s203() const { return cases.fieldByName(QStringLiteral("S203")).asString(); }

    DataSet squads;
    DataSet cases;
    std::unique_ptr<DataSource> squadSource;
    std::unique_ptr<DataSource> caseSource;
    QWidget window;
    TevLayOutControl *lc = nullptr;
};

TEST_F(Lookup, PropertiesFollowTheRulesOfTheListSet)
{
    const struct {
        int nWidth;
        int dropDownWidth;
        bool autoWidth;
    } cases_[] = {{0, 96 + 80 + 336, true}, {300, 300, false}};
    for (const auto &c : cases_) {
        TevEditRepositoryLookupComboBoxItem *item = properties(c.nWidth);
        EXPECT_EQ(item->parent(), squadSource.get());
        EXPECT_EQ(item->KeyFieldNames, QStringLiteral("S203"));
        ASSERT_EQ(item->ListColumns.size(), 3u);
        const struct {
            const char *name, *caption;
            int width;
        } columns[] = {{"S203NAME", "分隊名稱", 96}, {"S203TEL", "聯絡電話", 80}, {"S203ADDR", "分隊地址", 336}};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(item->ListColumns[i].FieldName, QString::fromLatin1(columns[i].name));
            EXPECT_EQ(item->ListColumns[i].Caption, u(columns[i].caption));
            EXPECT_EQ(item->ListColumns[i].Width, columns[i].width) << columns[i].name;
            EXPECT_EQ(item->ListColumns[i].HeaderAlignment, Qt::AlignHCenter);
        }
        EXPECT_EQ(item->DropDownRows, 40);
        EXPECT_EQ(item->dropDownWidth(), c.dropDownWidth);
        EXPECT_EQ(item->DropDownAutoWidth, c.autoWidth);
        EXPECT_TRUE(item->SyncMode);
        EXPECT_EQ(item->ClearKey, int(Qt::Key_Delete));
        EXPECT_FALSE(item->ImmediateDropDown);
    }
}

TEST_F(Lookup, TheComboShowsItsColumnsAndStoresTheChosenKey)
{
    // NewDBLookups makes the combo over S203 and, beside it, an editor for the S203NAME lookup
    // field, which the test later finds by field name as a QLabel.
    TevDBLookupComboBox *combo =
        lc->Group()->NewDBLookups(avCenter, ahLeft, &cases.fieldByName(QStringLiteral("S203")),
                                  &cases.fieldByName(QStringLiteral("S203NAME")), properties());
    probe::settle();
    EXPECT_EQ(combo->LayoutItem->Caption(), u("申報分隊"));
    // The case row holds 002, so the combo shows the second squad's name.
    EXPECT_EQ(combo->currentText(), u("第二分隊"));
    EXPECT_EQ(combo->maxVisibleItems(), 40);
    QTableView *list = combo->ListView();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->columnCount(), 3);
    EXPECT_EQ(list->columnWidth(0), 96);
    EXPECT_EQ(list->columnWidth(1), 80);
    EXPECT_EQ(list->columnWidth(2), 336);
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), u("分隊名稱"));
    EXPECT_EQ(list->model()->data(list->model()->index(2, 2)).toString(), u("民生路3號"));
    EXPECT_GE(list->minimumWidth(), 96 + 80 + 336);
    auto *label = probe::fieldEditor(&window, QStringLiteral("S203NAME"));
    EXPECT_EQ(qobject_cast<QLabel *>(label)->text(), u("第二分隊"));

    // Choosing by the displayed text stores that row's key rather than the name, and leaves the
    // case set in Edit without posting.
    probe::choose(combo, u("第三分隊"));
    EXPECT_EQ(s203(), QStringLiteral("003"));
    EXPECT_EQ(cases.state(), DataSetState::Edit);
    EXPECT_EQ(squads.currentIndex(), 2); // sync: the list follows the choice
    EXPECT_EQ(qobject_cast<QLabel *>(label)->text(), u("第三分隊"));

    // The drop-down opens on the chosen row, and only when asked.
    EXPECT_FALSE(list->isVisible());
    combo->showPopup();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->currentIndex().row(), 2);
    combo->hidePopup();

    combo->setFocus();
    // Delete is the item's ClearKey. It sets the key field to null, so the combo shows no row and
    // the lookup label goes empty.
    probe::key(combo, Qt::Key_Delete);
    EXPECT_TRUE(cases.fieldByName(QStringLiteral("S203")).isNull());
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(qobject_cast<QLabel *>(label)->text(), QString());
}

TEST_F(Lookup, TheComboFollowsTheRowAndTheList)
{
    TevDBLookupComboBox *combo =
        lc->Group()->NewDBLookupComboBox(avTop, ahLeft, &cases.fieldByName(QStringLiteral("S203")));
    // Here the properties are set after creation, and the combo reads its rows from the squad list
    // only from then on.
    combo->SetProperties(properties());
    cases.edit();
    // The field is set directly while the case set is in Edit, and the combo follows without a
    // post.
    cases.fieldByName(QStringLiteral("S203")).setValue(QStringLiteral("999"));
    EXPECT_EQ(combo->currentIndex(), -1); // a key missing from the list shows empty
    cases.fieldByName(QStringLiteral("S203")).setValue(QStringLiteral("001"));
    EXPECT_EQ(combo->currentText(), u("第一分隊"));
    cases.post();

    // Rows added to the list appear; the held key stays shown and nothing is stored by it.
    addSquad("004", "第四分隊", "1", "x");
    // Three rows come from SetUp, plus the one just appended.
    EXPECT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->currentText(), u("第一分隊"));
    EXPECT_EQ(cases.state(), DataSetState::Browse);
    EXPECT_EQ(s203(), QStringLiteral("001"));
}

TEST_F(Lookup, ALookupLabelShowsAColumnOfTheChosenRow)
{
    // This lookup combo has no field behind it, so the chosen key lives only in its own edit
    // value.
    TevLookupComboBox *combo = lc->Group()->NewLookupComboBox(avTop, ahLeft, u("分隊"), 10);
    combo->SetProperties(properties());
    // Column 1 is the second list column, the phone. Its display width of 8 gives the label 8 x 8
    // + 6 = 70 pixels.
    TevLookupLabel *tel = lc->Group()->NewLookupLabel(avTop, ahLeft, combo, 1);
    EXPECT_EQ(designedWidth(tel), 8 * 8 + 6);
    EXPECT_EQ(tel->text(), QString());
    probe::choose(combo, u("第一分隊"));
    EXPECT_EQ(combo->EditValue().toString(), QStringLiteral("001"));
    EXPECT_EQ(tel->text(), QStringLiteral("22221111"));
    // Setting the edit value by key moves the label just as choosing by text does.
    combo->SetEditValue(QStringLiteral("003"));
    EXPECT_EQ(tel->text(), QStringLiteral("22223333"));
    // Detaching the combo empties the label.
    tel->SetLookupComboBox(nullptr);
    EXPECT_EQ(tel->text(), QString());
}

} // namespace
