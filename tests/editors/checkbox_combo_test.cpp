/*
 * Tests the checkbox and combo-box editors of the layout builder against small data sets. The
 * checkbox tests build a one-row local table (Flags) for each case and bind a layout control to
 * its data source. Each then attaches a repository item and clicks, sets values or presses Delete,
 * checking both what the field stores and what the box shows. The combo tests use the Window
 * fixture, whose locateCase and bind put a record of the cases data set behind a layout group.
 * They cover list styles, typed text, clearing with Backspace, drop-down row counts and loading
 * items from a data set.
 */
#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

#include "editors_fixture.h"

using namespace editorstest;
using platform::data::DataSetState;

namespace {

// A local table of flags: a one-digit decimal and a one-character text.
struct Flags {
    // The table under test: after the constructor it holds one posted row whose two fields are
    // both null.
    DataSet set;
    std::unique_ptr<DataSource> source;
    Flags()
    {
        // Precision 1 makes the decimal field one digit wide, which the "without an item" case
        // relies on; the label only affects display.
        set.addField(QStringLiteral("NUMFLAG"), FieldType::Bcd)->setPrecision(1).setDisplayLabel(str("人車支援"));
        set.addField(QStringLiteral("TEXTFLAG"), FieldType::String, 1)->setDisplayLabel(str("寄送郵件"));
        // The set is created only after both fields are added; append then post leaves one row in
        // Browse with every field null, so each test starts from a null value.
        set.createDataSet();
        set.append();
        set.post();
        // The source refers to set, which is declared first and so is destroyed after the source.
        source = std::make_unique<DataSource>(set);
    }
};

TEST(CheckBoxItems, EachItemStoresItsOwnValuePair)
{
    // Chooses the repository item attached in the switch below; OneZero attaches none, testing
    // what a one-digit field gets by default.
    enum Item { BCD, YN, YNReadOnly, Num, OneZero };
    const struct {
        const char *name;
        Item item;
        const char *field;
        // The ticked and unticked columns are compared with the field's string form after each
        // click.
        const char *ticked;   // stored when ticked (nullptr: nothing changes)
        const char *unticked; // stored when unticked again
    } cases[] = {
        {"erBCDCheckBox", BCD, "NUMFLAG", "1", "0"},
        {"erCheckBox", YN, "TEXTFLAG", "Y", "N"},
        {"erCheckBoxReadOnly", YNReadOnly, "TEXTFLAG", nullptr, nullptr},
        {"erNumCheckBox", Num, "NUMFLAG", "1", "0"},
        {"one-digit field without an item", OneZero, "NUMFLAG", "1", "0"},
    };
    // Each case builds a fresh Flags and window, so every box starts on a null field and no edit
    // carries over.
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
        // A null field must show as unticked for every item, before any click.
        EXPECT_FALSE(box->isChecked()) << c.name << ": null shows unticked";

        box->click();
        // Settling lets queued processing finish before the field and box are read.
        probe::settle();
        // For the read-only item a click must change nothing: the field stays null, the box
        // unticked, and the set is never put into Edit; continue skips the second click.
        if (!c.ticked) {
            EXPECT_TRUE(field.isNull()) << c.name;
            EXPECT_FALSE(box->isChecked()) << c.name;
            EXPECT_EQ(flags.set.state(), DataSetState::Browse) << c.name;
            continue;
        }
        EXPECT_EQ(field.asString(), QString::fromLatin1(c.ticked)) << c.name;
        EXPECT_TRUE(box->isChecked()) << c.name;
        // Unticking stores the item's "off" value rather than null, e.g. erBCDCheckBox goes null,
        // then "1", then "0".
        box->click();
        probe::settle();
        EXPECT_EQ(field.asString(), QString::fromLatin1(c.unticked)) << c.name;
        EXPECT_FALSE(box->isChecked()) << c.name;
    }
}

TEST(CheckBoxItems, ValuesShowAsTheItemSays)
{
    // For erCheckBox any value but "Y", including "X" and null, shows unticked and displays "N";
    // the two numeric items give empty display text whatever the value.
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
        // The value is written through the data set rather than the box, so the check shows that
        // the box follows posted data.
        flags.set.edit();
        field.setValue(c.value);
        flags.set.post();
        EXPECT_EQ(box->isChecked(), c.checked) << c.field << " " << c.value.toString().toStdString();
        // displayText is asked of the item itself, so it must not depend on any box it is attached
        // to.
        EXPECT_EQ(c.item.displayText(field.value()), QString::fromLatin1(c.display));
    }
}

TEST(CheckBoxItems, DeleteClearsOnlyWhereTheItemSaysSo)
{
    // clears true attaches erNumCheckBox, false attaches erBCDCheckBox; only the first should null
    // the field on Delete.
    for (const bool clears : {true, false}) {
        Flags flags;
        QWidget window;
        TevLayOutControl lc(&window);
        lc.DataSource = flags.source.get();
        window.show();
        Field &field = flags.set.fieldByName(QStringLiteral("NUMFLAG"));
        TevDBCheckBox *box = lc.Group()->NewDBCheckBox(avTop, ahLeft, &field);
        box->SetRepositoryItem(clears ? editrepository::erNumCheckBox() : editrepository::erBCDCheckBox());
        // The click first stores a value, since Delete on a field that is already null would prove
        // nothing.
        box->click();
        box->setFocus();
        probe::key(box, Qt::Key_Delete);
        // With erBCDCheckBox the ticked value survives Delete; with erNumCheckBox the field
        // becomes null.
        EXPECT_EQ(field.isNull(), clears);
        // When the field is cleared the box must also show unticked; nothing is asserted about the
        // tick when it is not cleared.
        EXPECT_FALSE(clears && box->isChecked());
    }
}

// Uses the Window fixture unchanged; the name groups the combo tests.
class Combos : public Window
{};

TEST_F(Combos, FixedListsStoreTheChoiceAtOnceAndBackspaceClears)
{
    // Later expectations read this record's stored values, so the test stops if it is not found.
    ASSERT_TRUE(locateCase("C1"));
    TevLayoutGroup *g = bind(casesSource.get());
    TevDBComboBox *combo = g->NewDBComboBox(avTop, ahLeft, f(cases, "NOTE"), {str("上半年"), str("下半年")}, true);
    // "note" is not in the list: shown as stored, as an item of its own after the list's.
    EXPECT_EQ(combo->currentText(), QStringLiteral("note"));
    // Three items: the two list entries plus the stored value appended after them.
    EXPECT_EQ(combo->count(), 3);
    probe::choose(combo, str("下半年"));
    EXPECT_EQ(combo->count(), 2) << "the stored-only item goes once another is chosen";
    // A choice goes into the field at once, putting the set into Edit without PostEditValue.
    EXPECT_EQ(cases.state(), DataSetState::Edit);
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NOTE")).asString(), str("下半年"));
    combo->setFocus();
    // Backspace both nulls the field and clears the selection to index -1.
    probe::key(combo, Qt::Key_Backspace);
    EXPECT_TRUE(cases.fieldByName(QStringLiteral("NOTE")).isNull());
    EXPECT_EQ(combo->currentIndex(), -1);
    cases.post();
    // Moving to the next record must update the combo's text without starting an edit.
    cases.next();
    EXPECT_EQ(combo->currentText(), cases.fieldByName(QStringLiteral("NOTE")).asString());
    EXPECT_EQ(cases.state(), DataSetState::Browse) << "showing a value is no change";
}

TEST_F(Combos, FreeTextCombosHoldTypedTextUntilStored)
{
    ASSERT_TRUE(locateCase("C1"));
    TevLayoutGroup *g = bind(casesSource.get());
    TevDBComboBox *combo = g->NewDBComboBox(avTop, ahLeft, f(cases, "NAME"), str("甲,乙"));
    // EditList makes this combo take typed text even though it was given a comma list, which on
    // its own would give a fixed list.
    combo->SetListStyle(ComboListStyle::EditList);
    EXPECT_EQ(combo->currentText(), str("甲案"));
    probe::type(combo->lineEdit(), str("自行輸入"));
    // Typing alone leaves the field unchanged; only PostEditValue stores the text.
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NAME")).asString(), str("甲案"));
    combo->PostEditValue();
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NAME")).asString(), str("自行輸入"));
}

// What typing does in each kind of combo: a list that takes typed text keeps it (bound: stores
// it), a fixed list only moves to a matching item and keeps nothing else.
TEST_F(Combos, ListStyleDecidesWhetherTypedTextIsTaken)
{
    ASSERT_TRUE(locateCase("C1"));
    TevLayoutGroup *g = bind(casesSource.get());
    // A repository item given one entry; like the one in the row-count test, it reports EditList
    // and so takes typed text.
    auto *freeItem = new TevEditRepositoryComboBoxItem(lc);
    freeItem->AddItem(str("消防局"));
    // Named cases_ so it does not hide the fixture's cases data set.
    const struct {
        const char *name;
        std::function<TevComboBox *()> make;
        bool takesText;
        const char *field; // bound to this field, or unbound
    } cases_[] = {
        {"unbound, as made", [&] { return g->NewComboBox(avTop, ahLeft, QStringLiteral("a"), 8); }, true, nullptr},
        {"unbound, comma list", [&] { return g->NewComboBox(avTop, ahLeft, QStringLiteral("b"), 8, str("甲,乙")); },
         false, nullptr},
        {"unbound, loaded",
         [&] {
             TevComboBox *c = g->NewComboBox(avTop, ahLeft, QStringLiteral("c"), 8);
             c->LoadComboBox({str("甲"), str("乙")}, false);
             return c;
         },
         false, nullptr},
        {"unbound, free-text item",
         [&] {
             TevComboBox *c = g->NewComboBox(avTop, ahLeft, QStringLiteral("d"), 8);
             c->SetRepositoryItem(freeItem);
             return c;
         },
         true, nullptr},
        {"bound, as made", [&] { return g->NewDBComboBox(avTop, ahLeft, f(cases, "NAME")); }, true, "NAME"},
        {"bound, comma list", [&] { return g->NewDBComboBox(avTop, ahLeft, f(cases, "NOTE"), str("甲,乙")); }, false,
         "NOTE"},
        {"bound, free-text item",
         [&] {
             TevDBComboBox *c = g->NewDBComboBox(avTop, ahLeft, f(cases, "MEMO"));
             c->SetRepositoryItem(freeItem);
             return c;
         },
         true, "MEMO"},
    };
    for (const auto &c : cases_) {
        SCOPED_TRACE(c.name);
        TevComboBox *combo = c.make();
        probe::settle();
        // Combos as made, and those given the free-text item, take text; a comma list or
        // LoadComboBox gives a fixed list.
        EXPECT_EQ(combo->ListStyle(), c.takesText ? ComboListStyle::EditList : ComboListStyle::FixedList);
        // Kept so a fixed list can be shown to leave the stored value alone.
        const QString before = c.field ? cases.fieldByName(QString::fromLatin1(c.field)).asString() : QString();
        combo->setFocus();
        if (c.takesText) {
            probe::type(combo->lineEdit(), str("自行輸入"));
            // Return commits the typed text: bound combos store it, and it is never added as a
            // list item.
            probe::key(combo, Qt::Key_Return);
            EXPECT_EQ(combo->currentText(), str("自行輸入"));
            EXPECT_EQ(combo->findText(str("自行輸入")), -1); // nothing is added to the list
            if (c.field) {
                EXPECT_EQ(cases.fieldByName(QString::fromLatin1(c.field)).asString(), str("自行輸入"));
            }
        } else {
            // A fixed list has no line edit, so key clicks go to the combo itself and can only
            // move to a matching item or leave it empty.
            EXPECT_EQ(combo->lineEdit(), nullptr);
            QTest::keyClicks(combo, QStringLiteral("x"));
            EXPECT_TRUE(combo->findText(combo->currentText()) >= 0 || combo->currentText().isEmpty());
            if (c.field) {
                EXPECT_EQ(cases.fieldByName(QString::fromLatin1(c.field)).asString(), before);
            }
        }
        // Cancel discards whatever the case stored, so the next case starts from the record's
        // stored values.
        cases.cancel();
    }
}

// The about-to-drop-down event fills a list as it opens (the address entry does so), once per opening.
TEST_F(Combos, AboutToDropDownFillsTheListBeforeItOpens)
{
    ASSERT_TRUE(locateCase("C1"));
    TevLayoutGroup *g = bind(casesSource.get());
    // The same checks run for an unbound and a bound combo, both starting empty.
    for (TevComboBox *combo : {g->NewComboBox(avTop, ahLeft, str("縣市"), 6),
                               static_cast<TevComboBox *>(g->NewDBComboBox(avTop, ahLeft, f(cases, "NOTE")))}) {
        int opened = 0;
        // Counts openings and fills only an empty list, so a second opening adds no duplicates.
        QObject::connect(combo, &TevComboBox::aboutToDropDown, combo, [&opened, combo] {
            ++opened;
            if (combo->count() == 0) {
                combo->addItems({str("霽嶺市"), str("臺北市")});
                combo->SetDropDownRows(combo->count());
            }
        });
        probe::settle();
        // Making and settling the combo must not fire the event.
        EXPECT_EQ(combo->count(), 0);
        EXPECT_EQ(opened, 0);
        combo->setFocus();
        // F4 opens the popup; the handler runs first, so the two items are there as it shows.
        probe::key(combo, Qt::Key_F4);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(combo->count(), 2);
        ASSERT_NE(combo->view(), nullptr);
        EXPECT_TRUE(combo->view()->isVisible());
        combo->hidePopup();
        // Reopening fires the event a second time, but the count check keeps the list at two
        // items.
        combo->showPopup();
        combo->hidePopup();
        EXPECT_EQ(opened, 2);
        EXPECT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->DropDownRows(), 2);
    }
}

// A repository item of free text with its own row count (the institution names of the
// fire-prevention editor: 20 rows, filled after it is made, typing allowed).
TEST_F(Combos, FreeTextRepositoryItemKeepsItsRowsAndTakesTypedText)
{
    auto *erTOFFICE = new TevEditRepositoryComboBoxItem(lc);
    // Twenty rows for a list of 25 items, so the list must scroll instead of growing to fit.
    erTOFFICE->SetDropDownRows(20);
    for (int i = 0; i < 25; ++i)
        erTOFFICE->AddItem(str("訓練機構%1").arg(i));
    EXPECT_EQ(erTOFFICE->ListStyle(), ComboListStyle::EditList);
    ASSERT_TRUE(locateCase("C2"));
    TevLayoutGroup *g = bind(casesSource.get());
    TevDBComboBox *combo = g->NewDBComboBox(avTop, ahLeft, f(cases, "NAME"));
    combo->SetRepositoryItem(erTOFFICE);
    probe::settle();
    EXPECT_EQ(combo->count(), 25);
    EXPECT_EQ(combo->DropDownRows(), 20);
    // C2's stored value is shown even though it is not one of the 25 items.
    EXPECT_EQ(combo->currentText(), str("乙案"));   // the stored value, though not an item
    EXPECT_EQ(cases.state(), DataSetState::Browse); // giving the combo its list stored nothing
    probe::choose(combo, str("訓練機構3"));
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NAME")).asString(), str("訓練機構3"));
    probe::type(combo->lineEdit(), str("新機構"));
    // Typed text is stored by PostEditValue and, as the count check after it shows, is not added
    // to the list.
    combo->PostEditValue();
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NAME")).asString(), str("新機構"));
    EXPECT_EQ(combo->count(), 25);
}

TEST_F(Combos, DropDownRowsFollowTheLoadingRules)
{
    // Unbound combos only, so no record needs locating.
    TevLayoutGroup *g = lc->Group();
    QStringList many;
    for (int i = 0; i < 45; ++i)
        many << QString::number(i);
    // Row rules shown by the cases: a list given to NewComboBox is capped at 30 rows (45 items, 30
    // rows), a comma text of 3 gives 3, LoadComboBox has no cap, and a second LoadComboBox appends
    // (3+1 = 4 items) but takes its rows from the last array (1).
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
        // Loading selects nothing and leaves the combo not editable, whatever the source.
        EXPECT_EQ(combo->currentIndex(), -1) << c.name;
        EXPECT_FALSE(combo->isEditable()) << c.name;
    }
}

TEST_F(Combos, LoadingFromADataSetLeavesItAtItsEnd)
{
    ASSERT_TRUE(locateCase("C1"));
    TevComboBox *combo = lc->Group()->NewComboBox(avTop, ahLeft, str("案件"), 10);
    // Reads NAME from each record in turn, so three records give three items and three rows.
    combo->LoadFromDataSet(cases.fieldByName(QStringLiteral("NAME")), true);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), str("甲案"));
    EXPECT_EQ(combo->itemText(2), str("丙案"));
    EXPECT_EQ(combo->maxVisibleItems(), 3);
    // The walk leaves the data set past its end on record index 2, the last of three, rather than
    // restoring the starting record.
    EXPECT_TRUE(cases.eof());
    EXPECT_EQ(cases.currentIndex(), 2);
    probe::choose(combo, str("乙案"));
    combo->setFocus();
    // Backspace clears a choice here too, even though no field is bound.
    probe::key(combo, Qt::Key_Backspace);
    EXPECT_EQ(combo->currentIndex(), -1);

    // Any combo box, not only the builder's.
    QComboBox plain(&window);
    // The free function fills any QComboBox, again with no item selected.
    LoadComboFromDataSet(&plain, cases.fieldByName(QStringLiteral("CASEID")), false);
    EXPECT_EQ(plain.count(), 3);
    EXPECT_EQ(plain.currentIndex(), -1);
}

TEST_F(Combos, ImageComboGivesItsKeyOrNothing)
{
    TevImageComboBox *kinds = lc->Group()->NewImageComboBox(avTop, ahLeft, str("附件類別"), 10);
    // Each item pairs its shown text with a key; GetKey returns the chosen item's key.
    kinds->AddItem(str("平面圖"), QStringLiteral("01"));
    kinds->AddItem(str("其他"), QStringLiteral("99"));
    // With nothing chosen, and again after Backspace, GetKey returns an empty string.
    EXPECT_EQ(kinds->GetKey(), QString());
    probe::choose(kinds, str("其他"));
    EXPECT_EQ(kinds->GetKey(), QStringLiteral("99"));
    kinds->setFocus();
    probe::key(kinds, Qt::Key_Backspace);
    EXPECT_EQ(kinds->GetKey(), QString());
}

} // namespace
