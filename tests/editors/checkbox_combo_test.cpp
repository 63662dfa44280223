#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

#include "editors_fixture.h"

using namespace editorstest;
using platform::data::DataSetState;

namespace {

// A local table of flags: a one-digit decimal and a one-character text.
struct Flags {
    DataSet set;
    std::unique_ptr<DataSource> source;
    Flags()
    {
        set.addField(QStringLiteral("NUMFLAG"), FieldType::Bcd)->setPrecision(1).setDisplayLabel(str("人車支援"));
        set.addField(QStringLiteral("TEXTFLAG"), FieldType::String, 1)->setDisplayLabel(str("寄送郵件"));
        set.createDataSet();
        set.append();
        set.post();
        source = std::make_unique<DataSource>(set);
    }
};

TEST(CheckBoxItems, EachItemStoresItsOwnValuePair)
{
    enum Item { BCD, YN, YNReadOnly, Num, OneZero };
    const struct {
        const char *name;
        Item item;
        const char *field;
        const char *ticked;   // stored when ticked (nullptr: nothing changes)
        const char *unticked; // stored when unticked again
    } cases[] = {
        {"erBCDCheckBox", BCD, "NUMFLAG", "1", "0"},
        {"erCheckBox", YN, "TEXTFLAG", "Y", "N"},
        {"erCheckBoxReadOnly", YNReadOnly, "TEXTFLAG", nullptr, nullptr},
        {"erNumCheckBox", Num, "NUMFLAG", "1", "0"},
        {"one-digit field without an item", OneZero, "NUMFLAG", "1", "0"},
    };
    for (const auto &c : cases) {
        Flags flags;
        QWidget window;
        TevLayOutControl lc(&window);
        lc.DataSource = flags.source.get();
        window.show();
        TevDBCheckBox *box =
            lc.Group()->NewDBCheckBox(avTop, ahLeft, &flags.set.fieldByName(QString::fromLatin1(c.field)));
        switch (c.item) {
        case BCD:
            box->SetRepositoryItem(editrepository::erBCDCheckBox());
            break;
        case YN:
            box->SetRepositoryItem(editrepository::erCheckBox());
            break;
        case YNReadOnly:
            box->SetRepositoryItem(editrepository::erCheckBoxReadOnly());
            break;
        case Num:
            box->SetRepositoryItem(editrepository::erNumCheckBox());
            break;
        case OneZero:
            break;
        }
        const Field &field = flags.set.fieldByName(QString::fromLatin1(c.field));
        EXPECT_TRUE(field.isNull()) << c.name;
        EXPECT_FALSE(box->isChecked()) << c.name << ": null shows unticked";

        box->click();
        probe::settle();
        if (!c.ticked) {
            EXPECT_TRUE(field.isNull()) << c.name;
            EXPECT_FALSE(box->isChecked()) << c.name;
            EXPECT_EQ(flags.set.state(), DataSetState::Browse) << c.name;
            continue;
        }
        EXPECT_EQ(field.asString(), QString::fromLatin1(c.ticked)) << c.name;
        EXPECT_TRUE(box->isChecked()) << c.name;
        box->click();
        probe::settle();
        EXPECT_EQ(field.asString(), QString::fromLatin1(c.unticked)) << c.name;
        EXPECT_FALSE(box->isChecked()) << c.name;
    }
}

TEST(CheckBoxItems, ValuesShowAsTheItemSays)
{
    const struct {
        const TevEditRepositoryCheckBoxItem &item;
        const char *field;
        QVariant value;
        bool checked;
        const char *display;
    } cases[] = {
        {editrepository::erCheckBox(), "TEXTFLAG", QStringLiteral("Y"), true, "Y"},
        {editrepository::erCheckBox(), "TEXTFLAG", QStringLiteral("N"), false, "N"},
        {editrepository::erCheckBox(), "TEXTFLAG", QStringLiteral("X"), false, "N"},
        {editrepository::erCheckBox(), "TEXTFLAG", QVariant(), false, "N"},
        {editrepository::erBCDCheckBox(), "NUMFLAG", QStringLiteral("1"), true, ""},
        {editrepository::erBCDCheckBox(), "NUMFLAG", QStringLiteral("0"), false, ""},
        {editrepository::erNumCheckBox(), "NUMFLAG", QVariant(), false, ""},
    };
    for (const auto &c : cases) {
        Flags flags;
        QWidget window;
        TevLayOutControl lc(&window);
        lc.DataSource = flags.source.get();
        Field &field = flags.set.fieldByName(QString::fromLatin1(c.field));
        TevDBCheckBox *box = lc.Group()->NewDBCheckBox(avTop, ahLeft, &field);
        box->SetRepositoryItem(c.item);
        flags.set.edit();
        field.setValue(c.value);
        flags.set.post();
        EXPECT_EQ(box->isChecked(), c.checked) << c.field << " " << c.value.toString().toStdString();
        EXPECT_EQ(c.item.displayText(field.value()), QString::fromLatin1(c.display));
    }
}

TEST(CheckBoxItems, DeleteClearsOnlyWhereTheItemSaysSo)
{
    for (const bool clears : {true, false}) {
        Flags flags;
        QWidget window;
        TevLayOutControl lc(&window);
        lc.DataSource = flags.source.get();
        window.show();
        Field &field = flags.set.fieldByName(QStringLiteral("NUMFLAG"));
        TevDBCheckBox *box = lc.Group()->NewDBCheckBox(avTop, ahLeft, &field);
        box->SetRepositoryItem(clears ? editrepository::erNumCheckBox() : editrepository::erBCDCheckBox());
        box->click();
        box->setFocus();
        probe::key(box, Qt::Key_Delete);
        EXPECT_EQ(field.isNull(), clears);
        EXPECT_FALSE(clears && box->isChecked());
    }
}

class Combos : public Window
{
};

TEST_F(Combos, FixedListsStoreTheChoiceAtOnceAndBackspaceClears)
{
    ASSERT_TRUE(locateCase("C1"));
    TevLayoutGroup *g = bind(casesSource.get());
    TevDBComboBox *combo = g->NewDBComboBox(avTop, ahLeft, f(cases, "NOTE"), {str("上半年"), str("下半年")}, true);
    EXPECT_EQ(combo->currentIndex(), -1); // "note" is not in the list
    EXPECT_EQ(combo->placeholderText(), QStringLiteral("note"));
    probe::choose(combo, str("下半年"));
    EXPECT_EQ(cases.state(), DataSetState::Edit);
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NOTE")).asString(), str("下半年"));
    combo->setFocus();
    probe::key(combo, Qt::Key_Backspace);
    EXPECT_TRUE(cases.fieldByName(QStringLiteral("NOTE")).isNull());
    cases.post();
    cases.next();
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->placeholderText(), QStringLiteral("note"));
}

TEST_F(Combos, FreeTextCombosHoldTypedTextUntilStored)
{
    ASSERT_TRUE(locateCase("C1"));
    TevLayoutGroup *g = bind(casesSource.get());
    TevDBComboBox *combo = g->NewDBComboBox(avTop, ahLeft, f(cases, "NAME"), str("甲,乙"));
    combo->SetFreeText(true);
    EXPECT_EQ(combo->currentText(), str("甲案"));
    probe::type(combo->lineEdit(), str("自行輸入"));
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NAME")).asString(), str("甲案"));
    combo->PostEditValue();
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NAME")).asString(), str("自行輸入"));
}

TEST_F(Combos, DropDownRowsFollowTheLoadingRules)
{
    TevLayoutGroup *g = lc->Group();
    QStringList many;
    for (int i = 0; i < 45; ++i)
        many << QString::number(i);
    const struct {
        const char *name;
        std::function<TevComboBox *()> make;
        int rows;
        int items;
    } cases_[] = {
        {"repository item of 45 items: 30 rows",
         [&] { return g->NewComboBox(avTop, ahLeft, QStringLiteral("a"), 5, many, false); }, 30, 45},
        {"comma text of 3 items",
         [&] { return g->NewComboBox(avTop, ahLeft, QStringLiteral("b"), 5, str("上半年,下半年,全年度")); }, 3, 3},
        {"LoadComboBox has no cap",
         [&] {
             TevComboBox *c = g->NewComboBox(avTop, ahLeft, QStringLiteral("c"), 5);
             c->LoadComboBox(many, false);
             return c;
         },
         45, 45},
        {"LoadComboBox twice appends; rows of the last array",
         [&] {
             TevComboBox *c = g->NewComboBox(avTop, ahLeft, QStringLiteral("d"), 5);
             c->LoadComboBox({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, false);
             c->LoadComboBox({QStringLiteral("d")}, false);
             return c;
         },
         1, 4},
    };
    for (const auto &c : cases_) {
        TevComboBox *combo = c.make();
        EXPECT_EQ(combo->maxVisibleItems(), c.rows) << c.name;
        EXPECT_EQ(combo->count(), c.items) << c.name;
        EXPECT_EQ(combo->currentIndex(), -1) << c.name;
        EXPECT_FALSE(combo->isEditable()) << c.name;
    }
}

TEST_F(Combos, LoadingFromADataSetLeavesItAtItsEnd)
{
    ASSERT_TRUE(locateCase("C1"));
    TevComboBox *combo = lc->Group()->NewComboBox(avTop, ahLeft, str("案件"), 10);
    combo->LoadFromDataSet(cases.fieldByName(QStringLiteral("NAME")), true);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), str("甲案"));
    EXPECT_EQ(combo->itemText(2), str("丙案"));
    EXPECT_EQ(combo->maxVisibleItems(), 3);
    EXPECT_TRUE(cases.eof());
    EXPECT_EQ(cases.currentIndex(), 2);
    probe::choose(combo, str("乙案"));
    combo->setFocus();
    probe::key(combo, Qt::Key_Backspace);
    EXPECT_EQ(combo->currentIndex(), -1);

    // Any combo box, not only the builder's.
    QComboBox plain(&window);
    LoadComboFromDataSet(&plain, cases.fieldByName(QStringLiteral("CASEID")), false);
    EXPECT_EQ(plain.count(), 3);
    EXPECT_EQ(plain.currentIndex(), -1);
}

TEST_F(Combos, ImageComboGivesItsKeyOrNothing)
{
    TevImageComboBox *kinds = lc->Group()->NewImageComboBox(avTop, ahLeft, str("附件類別"), 10);
    kinds->AddItem(str("平面圖"), QStringLiteral("01"));
    kinds->AddItem(str("其他"), QStringLiteral("99"));
    EXPECT_EQ(kinds->GetKey(), QString());
    probe::choose(kinds, str("其他"));
    EXPECT_EQ(kinds->GetKey(), QStringLiteral("99"));
    kinds->setFocus();
    probe::key(kinds, Qt::Key_Backspace);
    EXPECT_EQ(kinds->GetKey(), QString());
}

} // namespace
