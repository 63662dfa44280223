#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include "editors_fixture.h"
#include "library/ui/evdialog.h"
#include "library/ui/everror.h"
#include "platform/data/decimal.h"

using namespace editorstest;
using platform::data::DataSetState;

namespace {

class Binding : public Window
{};

TEST_F(Binding, TypingIntoAnEmptyNestedSetCreatesItsRow)
{
    ASSERT_TRUE(locateCase("C3"));
    ASSERT_TRUE(staff.isEmpty());
    TevLayoutGroup *g = bind(staffSource.get());
    TevDBTextEdit *id = g->NewDBTextEdit(avTop, ahLeft, f(staff, "MANID"));
    TevDBTextEdit *name = g->NewDBTextEdit(avTop, ahLeft, f(staff, "MANNAME"));
    probe::settle();

    probe::type(id, QStringLiteral("A123"));
    EXPECT_EQ(staff.state(), DataSetState::Insert);
    EXPECT_EQ(staff.fieldByName(QStringLiteral("MANID")).asString(), QStringLiteral("A123"));
    // The nested link filled the master's key before anyone saw the row.
    EXPECT_EQ(staff.fieldByName(QStringLiteral("CASEID")).asString(), QStringLiteral("C3"));
    probe::type(name, u("王小明"));
    staff.post();
    EXPECT_EQ(staff.recordCount(), 1);
    EXPECT_EQ(staff.fieldByName(QStringLiteral("MANNAME")).asString(), u("王小明"));
    EXPECT_GT(cases.changeCount(), 0);
    // The other editor showed the new row all along.
    EXPECT_EQ(id->text(), QStringLiteral("A123"));

    // The nested editors follow the master's row.
    ASSERT_TRUE(locateCase("C1"));
    EXPECT_EQ(id->text(), QStringLiteral("M1"));
    EXPECT_EQ(name->text(), u("王一"));
}

TEST_F(Binding, EscapeDropsTheRowAKeystrokeBegan)
{
    ASSERT_TRUE(locateCase("C3"));
    TevDBTextEdit *id = bind(staffSource.get())->NewDBTextEdit(avTop, ahLeft, f(staff, "MANID"));
    probe::settle();
    id->setFocus();
    QTest::keyClicks(id, QStringLiteral("A1"));
    EXPECT_EQ(staff.state(), DataSetState::Insert);
    QTest::keyClick(id, Qt::Key_Escape);
    probe::settle();
    EXPECT_EQ(staff.state(), DataSetState::Browse);
    EXPECT_TRUE(staff.isEmpty());
    EXPECT_EQ(cases.changeCount(), 0);
    EXPECT_EQ(id->text(), QString());
}

TEST_F(Binding, EnterAndLeavingStoreTheTypedValueEscapeTakesItBack)
{
    enum Finish { Enter, Leave, Escape };
    const struct {
        const char *name;
        Finish finish;
        const char *stored; // NAME afterwards
        DataSetState state;
    } cases_[] = {
        {"Enter stores the value", Enter, "新名稱", DataSetState::Edit},
        {"leaving stores the value", Leave, "新名稱", DataSetState::Edit},
        {"Escape shows the field again and drops the untouched edit", Escape, "甲案", DataSetState::Browse},
    };
    for (const auto &c : cases_) {
        cases.cancel();
        ASSERT_TRUE(locateCase("C1"));
        TevLayoutGroup *g = bind(casesSource.get());
        auto *other = g->NewTextEdit(avTop, ahLeft, QStringLiteral("x"), 5);
        TevDBTextEdit *edit = g->NewDBTextEdit(avTop, ahLeft, f(cases, "NAME"));
        probe::settle();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, u("新名稱"), Qt::NoModifier);
        EXPECT_EQ(cases.state(), DataSetState::Edit) << c.name;
        EXPECT_EQ(cases.fieldByName(QStringLiteral("NAME")).asString(), u("甲案")) << c.name << ": held until stored";
        if (c.finish == Enter)
            QTest::keyClick(edit, Qt::Key_Return);
        else if (c.finish == Escape)
            QTest::keyClick(edit, Qt::Key_Escape);
        else
            other->setFocus();
        probe::settle();
        EXPECT_EQ(cases.fieldByName(QStringLiteral("NAME")).asString(), u(c.stored)) << c.name;
        EXPECT_EQ(cases.state(), c.state) << c.name;
        EXPECT_EQ(edit->text(), u(c.stored)) << c.name;
        delete edit->LayoutItem;
        delete other->LayoutItem;
    }
}

TEST_F(Binding, EscapeKeepsAnEditThatAlreadyHoldsStoredValues)
{
    ASSERT_TRUE(locateCase("C1"));
    TevLayoutGroup *g = bind(casesSource.get());
    TevDBTextEdit *name = g->NewDBTextEdit(avTop, ahLeft, f(cases, "NAME"));
    TevDBTextEdit *note = g->NewDBTextEdit(avTop, ahLeft, f(cases, "NOTE"));
    probe::type(name, QStringLiteral("kept"));
    note->setFocus();
    QTest::keyClicks(note, QStringLiteral("zz"));
    QTest::keyClick(note, Qt::Key_Escape);
    probe::settle();
    EXPECT_EQ(cases.state(), DataSetState::Edit);
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("kept"));
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NOTE")).asString(), QStringLiteral("note"));
    EXPECT_EQ(note->text(), QStringLiteral("note"));
}

TEST_F(Binding, EditorsFollowTheCurrentRowAndChangesMadeInCode)
{
    ASSERT_TRUE(locateCase("C1"));
    TevLayoutGroup *g = bind(casesSource.get());
    TevDBTextEdit *name = g->NewDBTextEdit(avTop, ahLeft, f(cases, "NAME"));
    TevDBLabel *label = g->NewDBLabel(avTop, ahLeft, f(cases, "NAME"), false);
    TevDBTextEdit *calc = g->NewDBStaticText(avTop, ahLeft, f(cases, "AREA2"), true);
    EXPECT_EQ(name->text(), u("甲案"));
    cases.next();
    EXPECT_EQ(name->text(), u("乙案"));
    EXPECT_EQ(label->text(), u("乙案"));
    cases.edit();
    cases.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("code"));
    cases.fieldByName(QStringLiteral("AREA")).setValue(QStringLiteral("3.5"));
    EXPECT_EQ(name->text(), QStringLiteral("code"));
    EXPECT_EQ(calc->text(), QStringLiteral("3.50")); // a calculated field follows the field it reads
    cases.cancel();
    EXPECT_EQ(name->text(), u("乙案"));
    cases.close();
    EXPECT_EQ(name->text(), QString());
    EXPECT_TRUE(name->isReadOnly()); // nothing to edit while the set is closed
}

TEST_F(Binding, DisplayFormatsApplyWhenNotEditing)
{
    ASSERT_TRUE(locateCase("C1"));
    cases.fieldByName(QStringLiteral("AREA")).setDisplayFormat(QStringLiteral("##,##0.00"));
    TevLayoutGroup *g = bind(casesSource.get());
    auto *other = g->NewTextEdit(avTop, ahLeft, QStringLiteral("x"), 5);
    TevDBDateEdit *date = g->NewDBDateEdit(avTop, ahLeft, f(cases, "ADATE"));
    TevDBSpinEdit *area = g->NewDBSpinEdit(avTop, ahLeft, f(cases, "AREA"));
    probe::settle();
    EXPECT_EQ(date->text(), QStringLiteral("2024/03/05 14:07")); // the field's "yyyy/mm/dd hh:nn"
    EXPECT_EQ(area->text(), QStringLiteral("12.50"));
    date->setFocus();
    probe::settle();
    EXPECT_EQ(date->text(), QStringLiteral("2024/03/05")); // the edit's own form
    area->setFocus();
    probe::settle();
    EXPECT_EQ(area->text(), QStringLiteral("12.5"));
    other->setFocus();
    probe::settle();
    EXPECT_EQ(date->text(), QStringLiteral("2024/03/05 14:07"));
    EXPECT_EQ(cases.state(), DataSetState::Browse); // looking is not editing
}

// A date that does not read (out of range, no such day, not a date) is refused with the edit-value
// error naming the field; the typed text stays in the editor for the user to correct.
TEST_F(Binding, DateEditsStoreNullWhenEmptiedAndRefuseDatesBeyond2099)
{
    const struct {
        const char *typed;
        bool isNull;
        const char *stored;
        bool refused;
    } cases_[] = {
        {"", true, nullptr, false},
        {"2099/12/31", false, "2099-12-31", false},
        {"2100/01/01", false, "2024-03-05", true},
        {"1899/12/30", false, "2024-03-05", true},
        {"2024/2/30", false, "2024-03-05", true},
        {"113/03/05", false, "2024-03-05", true},
        {"2026-01-02", false, "2026-01-02", false},
    };
    for (const auto &c : cases_) {
        cases.cancel();
        ASSERT_TRUE(locateCase("C1"));
        TevLayoutGroup *g = bind(casesSource.get());
        TevDBDateEdit *date = g->NewDBDateEdit(avTop, ahLeft, f(cases, "ADATE"));
        QList<EvEditValueError> refusals;
        const everror::Handler previous = everror::setHandler([&](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const EvEditValueError &error) {
                refusals << error;
            } catch (...) {
                ADD_FAILURE() << everror::messageOf(e).toStdString();
            }
        });
        if (*c.typed)
            probe::type(date, QString::fromLatin1(c.typed));
        else
            erase(date);
        everror::setHandler(previous);
        const Field &adate = cases.fieldByName(QStringLiteral("ADATE"));
        EXPECT_EQ(adate.isNull(), c.isNull) << c.typed;
        if (c.stored) {
            EXPECT_EQ(adate.asDateTime().date(), QDate::fromString(QString::fromLatin1(c.stored), Qt::ISODate))
                << c.typed;
        }
        ASSERT_EQ(refusals.size(), c.refused ? 1 : 0) << c.typed;
        if (c.refused) {
            EXPECT_EQ(refusals.first().message(), QStringLiteral("The edit value is invalid"));
            EXPECT_EQ(refusals.first().caption(), adate.displayLabel());
            EXPECT_EQ(date->text(), QString::fromLatin1(c.typed)) << "the typed text stays";
            EXPECT_TRUE(date->DataBinding()->modified()) << c.typed;
        }
        delete date->LayoutItem;
    }
}

// A typed date signals its change once it is stored, as a picked one does (a window's hint that
// follows a certificate date listens to it); a refused text signals nothing.
TEST_F(Binding, TypedAndPickedDatesSignalTheirChange)
{
    ASSERT_TRUE(locateCase("C1"));
    TevDBDateEdit *date = bind(casesSource.get())->NewDBDateEdit(avTop, ahLeft, f(cases, "ADATE"));
    QStringList seen;
    QObject::connect(date, &TevDateEdit::ValueChanged, date, [&] {
        seen << cases.fieldByName(QStringLiteral("ADATE")).asDateTime().toString(QStringLiteral("yyyy/MM/dd"));
    });
    probe::type(date, QStringLiteral("2026/01/02"));
    EXPECT_EQ(seen, QStringList{"2026/01/02"});
    {
        probe::DialogScript script;
        script.allowMessages();
        probe::type(date, QStringLiteral("2100/01/01")); // beyond the range: refused
    }
    EXPECT_EQ(seen, QStringList{"2026/01/02"});
    date->DropDown();
    auto *calendar = date->findChild<QCalendarWidget *>(QStringLiteral("calendar"));
    ASSERT_NE(calendar, nullptr);
    emit calendar->clicked(QDate(2025, 1, 2));
    probe::settle();
    EXPECT_EQ(seen, (QStringList{"2026/01/02", "2025/01/02"}));
}

// Static texts and static memos show a field and never change it: the read-only case editors
// stand on this. Typing, pasting and Delete leave the field and the set's state alone, also
// while the set is in edit state and after it moves to another row.
TEST_F(Binding, StaticTextsAndMemosStayReadOnly)
{
    ASSERT_TRUE(locateCase("C1"));
    TevLayoutGroup *g = bind(casesSource.get());
    TevDBTextEdit *text = g->NewDBStaticText(avTop, ahLeft, f(cases, "NAME"), true);
    TevDBMemoEdit *memo = g->NewDBStaticMemo(avTop, ahLeft, f(cases, "MEMO"), false, false);
    probe::settle();
    QApplication::clipboard()->setText(QStringLiteral("貼上"));
    auto tryToChange = [&](QWidget *editor) {
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("xyz"));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        if (auto *postable = dynamic_cast<EvPostable *>(editor))
            postable->PostEditValue();
        probe::settle();
    };
    for (const bool setEditing : {false, true}) {
        SCOPED_TRACE(setEditing ? "set in edit state" : "set browsing");
        if (setEditing)
            cases.edit();
        const QString name = cases.fieldByName(QStringLiteral("NAME")).asString();
        tryToChange(text);
        tryToChange(memo);
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_FALSE(text->focusPolicy() & Qt::TabFocus);
        EXPECT_EQ(cases.fieldByName(QStringLiteral("NAME")).asString(), name);
        EXPECT_EQ(cases.fieldByName(QStringLiteral("MEMO")).asString(), QStringLiteral("memo"));
        EXPECT_EQ(text->text(), name);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("memo"));
        EXPECT_FALSE(cases.modified());
        EXPECT_EQ(cases.state(), setEditing ? DataSetState::Edit : DataSetState::Browse);
    }
    cases.cancel();
    cases.next();
    probe::settle();
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(text->text(), cases.fieldByName(QStringLiteral("NAME")).asString());
}

TEST_F(Binding, APickedDateIsStoredAtOnce)
{
    ASSERT_TRUE(locateCase("C1"));
    TevDBDateEdit *date = bind(casesSource.get())->NewDBDateEdit(avTop, ahLeft, f(cases, "ADATE"));
    date->DropDown();
    auto *calendar = date->findChild<QCalendarWidget *>(QStringLiteral("calendar"));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 5));
    EXPECT_EQ(calendar->maximumDate(), QDate(2099, 12, 31));
    emit calendar->clicked(QDate(2025, 1, 2));
    probe::settle();
    EXPECT_EQ(cases.state(), DataSetState::Edit);
    EXPECT_EQ(cases.fieldByName(QStringLiteral("ADATE")).asDateTime(), QDateTime(QDate(2025, 1, 2), QTime(0, 0)));
    EXPECT_EQ(date->Date(), QDate(2025, 1, 2));
}

TEST_F(Binding, MemosStoreWhenLeftAndKeepEnterForLineBreaks)
{
    ASSERT_TRUE(locateCase("C1"));
    TevLayoutGroup *g = bind(casesSource.get());
    auto *other = g->NewTextEdit(avTop, ahLeft, QStringLiteral("x"), 5);
    TevDBMemoEdit *memo = g->NewDBMemoEdit(avTop, ahLeft, f(cases, "MEMO"), true);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("memo"));
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("b"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("memoa\nb"));
    EXPECT_TRUE(memo->Modified());
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(cases.state(), DataSetState::Edit);
    EXPECT_EQ(cases.fieldByName(QStringLiteral("MEMO")).asString(), QStringLiteral("memo"));
    other->setFocus();
    probe::settle();
    EXPECT_EQ(cases.fieldByName(QStringLiteral("MEMO")).asString(), QStringLiteral("memoa\nb"));

    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("zz"));
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("memoa\nb"));
    EXPECT_EQ(cases.state(), DataSetState::Edit); // the stored lines stay
}

TEST_F(Binding, UnboundDateEditStartsEmptyAndKeepsItsRange)
{
    TevDateEdit *edit = lc->Group()->NewDateEdit(avTop, ahLeft, u("收件期間"));
    EXPECT_TRUE(edit->IsEmpty());
    EXPECT_TRUE(edit->SetDate(QDate(2099, 12, 31)));
    EXPECT_FALSE(edit->SetDate(QDate(2100, 1, 1)));
    EXPECT_EQ(edit->Date(), QDate(2099, 12, 31));
    {
        // Out of range: refused aloud, the text kept for the user to correct.
        probe::DialogScript script;
        script.acknowledge();
        probe::type(edit, QStringLiteral("2100/01/01"));
        edit->clearFocus();
        probe::settle();
        EXPECT_EQ(script.messages().size(), 1);
    }
    EXPECT_EQ(edit->Date(), QDate(2099, 12, 31));
    EXPECT_EQ(edit->text(), QStringLiteral("2100/01/01"));
    erase(edit);
    edit->clearFocus();
    probe::settle();
    EXPECT_TRUE(edit->IsEmpty());
    EXPECT_EQ(edit->text(), QString());
}

// Typing a field back to what it holds is no change: the set is left as it was, and a later save
// has nothing of it to store. A memo ending in an empty line included.
TEST_F(Binding, AValueTypedBackToWhatTheFieldHoldsIsNoChange)
{
    ASSERT_TRUE(locateCase("C1"));
    TevLayoutGroup *g = bind(casesSource.get());
    auto *other = g->NewTextEdit(avTop, ahLeft, QStringLiteral("x"), 5);
    TevDBTextEdit *name = g->NewDBTextEdit(avTop, ahLeft, f(cases, "NAME"));
    TevDBDateEdit *date = g->NewDBDateEdit(avTop, ahLeft, f(cases, "ADATE"));
    TevDBMemoEdit *memo = g->NewDBMemoEdit(avTop, ahLeft, f(cases, "MEMO"), true);
    probe::settle();
    probe::type(name, u("甲案"));
    probe::type(date, QStringLiteral("2024/03/05")); // as the edit shows the stored moment
    EXPECT_EQ(cases.state(), DataSetState::Browse);
    EXPECT_FALSE(name->DataBinding()->modified());

    // A memo with empty lines at its end is stored as typed, and shown and left again unchanged.
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_Return);
    other->setFocus();
    probe::settle();
    ASSERT_EQ(cases.state(), DataSetState::Edit);
    EXPECT_EQ(cases.fieldByName(QStringLiteral("MEMO")).asString(), QStringLiteral("memo\n\n"));
    cases.post();
    const int changes = cases.changeCount();
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("x"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    other->setFocus();
    probe::settle();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("memo\n\n"));
    EXPECT_EQ(cases.state(), DataSetState::Browse);
    EXPECT_EQ(cases.changeCount(), changes);
}

// A count of people is never below zero.
TEST_F(Binding, SpinEditsWithAFloorRefuseNumbersBelowIt)
{
    ASSERT_TRUE(locateCase("C1"));
    TevDBSpinEdit *kind = bind(casesSource.get())->NewDBSpinEdit(avTop, ahLeft, f(cases, "KIND"));
    kind->SetMinValue(0);
    probe::type(kind, QStringLiteral("0"));
    EXPECT_EQ(cases.fieldByName(QStringLiteral("KIND")).asString(), QStringLiteral("0"));
    kind->setFocus();
    probe::key(kind, Qt::Key_Down);
    kind->PostEditValue();
    EXPECT_EQ(cases.fieldByName(QStringLiteral("KIND")).asString(), QStringLiteral("0"));
    {
        probe::DialogScript script;
        script.acknowledge();
        probe::type(kind, QStringLiteral("-3"));
        EXPECT_EQ(script.messages().size(), 1);
    }
    EXPECT_EQ(cases.fieldByName(QStringLiteral("KIND")).asString(), QStringLiteral("0"));
    EXPECT_EQ(kind->text(), QStringLiteral("-3"));
}

TEST_F(Binding, SpinEditsTakeNumbersOrNothing)
{
    ASSERT_TRUE(locateCase("C1"));
    TevLayoutGroup *g = bind(casesSource.get());
    TevDBSpinEdit *kind = g->NewDBSpinEdit(avTop, ahLeft, f(cases, "KIND"));
    EXPECT_EQ(kind->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    probe::type(kind, QStringLiteral("7"));
    EXPECT_EQ(cases.fieldByName(QStringLiteral("KIND")).asString(), QStringLiteral("7"));
    kind->setFocus();
    probe::key(kind, Qt::Key_Up);
    kind->PostEditValue();
    EXPECT_EQ(cases.fieldByName(QStringLiteral("KIND")).asString(), QStringLiteral("8"));
    probe::type(kind, QStringLiteral("x12"));
    EXPECT_EQ(cases.fieldByName(QStringLiteral("KIND")).asString(), QStringLiteral("12")); // letters never get in
    erase(kind);
    EXPECT_TRUE(cases.fieldByName(QStringLiteral("KIND")).isNull());

    TevSpinEdit *plain = g->NewSpinEdit(avTop, ahLeft, QStringLiteral("n"), 3);
    EXPECT_TRUE(plain->Value().isNull());
    plain->setFocus();
    probe::key(plain, Qt::Key_Up);
    EXPECT_EQ(plain->Value().toString(), QStringLiteral("1"));
}

TEST_F(Binding, ReadOnlyFieldsAndSetsStayReadOnly)
{
    ASSERT_TRUE(locateCase("C1"));
    cases.fieldByName(QStringLiteral("NOTE")).setReadOnly(true);
    TevLayoutGroup *g = bind(casesSource.get());
    TevDBTextEdit *note = g->NewDBTextEdit(avTop, ahLeft, f(cases, "NOTE"));
    TevDBTextEdit *calc = g->NewDBTextEdit(avTop, ahLeft, f(cases, "AREA2"));
    TevDBTextEdit *name = g->NewDBTextEdit(avTop, ahLeft, f(cases, "NAME"));
    EXPECT_TRUE(note->isReadOnly());
    EXPECT_TRUE(calc->isReadOnly());
    EXPECT_FALSE(name->isReadOnly());
    note->setFocus();
    QTest::keyClicks(note, QStringLiteral("zz"));
    note->PostEditValue();
    EXPECT_EQ(cases.state(), DataSetState::Browse);
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NOTE")).asString(), QStringLiteral("note"));

    cases.setReadOnly(true);
    cases.next();
    EXPECT_TRUE(name->isReadOnly());
}

TEST_F(Binding, RequiredFieldsAreMarkedAndCheckedWhenTheRowPosts)
{
    ASSERT_TRUE(locateCase("C3"));
    TevLayoutGroup *g = bind(staffSource.get());
    TevDBTextEdit *id = g->NewDBTextEdit(avTop, ahLeft, f(staff, "MANID"));
    TevDBTextEdit *name = g->NewDBTextEdit(avTop, ahLeft, f(staff, "MANNAME"));
    EXPECT_TRUE(id->property("evRequired").toBool());
    EXPECT_FALSE(name->property("evRequired").toBool());
    EXPECT_EQ(probe::fieldEditor(&window, QStringLiteral("MANID")), id);
    probe::type(name, u("王小明"));
    try {
        staff.post();
        ADD_FAILURE() << "a row without MANID posted";
    } catch (const platform::data::DataError &e) {
        EXPECT_EQ(e.message(), platform::data::fieldRequiredText(u("身分證號")));
    }
}

TEST_F(Binding, AValueTheFieldRefusesIsShownAndNothingThrowsIntoTheEventLoop)
{
    ASSERT_TRUE(locateCase("C1"));
    QStringList shown;
    const everror::Handler previous =
        everror::setHandler([&](std::exception_ptr e) { shown << everror::messageOf(e); });
    TevLayoutGroup *g = bind(casesSource.get());
    TevDBTextEdit *kind = g->NewDBTextEdit(avTop, ahLeft, f(cases, "KIND")); // BCD(3)
    probe::type(kind, QStringLiteral("12345"));
    everror::setHandler(previous);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(cases.fieldByName(QStringLiteral("KIND")).asString(), QStringLiteral("1"));
    EXPECT_EQ(kind->text(), QStringLiteral("12345")) << "kept for the user to correct";
}

// A text longer than the field's code-page-950 bytes is refused whole with a message: cut, it
// would store what the user did not type.
TEST_F(Binding, TextsOverTheFieldsSizeInCodePage950BytesAreRefusedWhole)
{
    ASSERT_TRUE(locateCase("C1"));
    TevDBTextEdit *note = bind(casesSource.get())->NewDBTextEdit(avTop, ahLeft, f(cases, "NOTE")); // 10 bytes
    const QString before = cases.fieldByName(QStringLiteral("NOTE")).asString();
    {
        probe::DialogScript script;
        script.acknowledge();
        probe::type(note, u("消防設備檢查表"));
        EXPECT_EQ(script.messages(),
                  QStringList{u("「NOTE」最多 10 個位元組（中文字每字佔 2 個），輸入的內容過長，未存入")});
    }
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NOTE")).asString(), before);
    // What the user typed stays to be shortened, still unstored.
    EXPECT_EQ(note->text(), u("消防設備檢查表"));
    EXPECT_TRUE(note->DataBinding()->modified());
    note->setFocus();
    note->setCursorPosition(note->text().size());
    QTest::keyClick(note, Qt::Key_Backspace);
    QTest::keyClick(note, Qt::Key_Backspace);
    note->PostEditValue();
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NOTE")).asString(), u("消防設備檢"));
    probe::type(note, u("消防設備檢"));
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NOTE")).asString(), u("消防設備檢"));
}

// In a dialog, Enter in a data-aware editor stores its value and moves on; the dialog stays open.
class FormDialog : public TAskConfirmDialog
{
public:
    explicit FormDialog(DataSource *source) : m_source(source) {}
    TevDBTextEdit *edName = nullptr;
    TevDBTextEdit *edNote = nullptr;

    void BuildDialog() override
    {
        TAskConfirmDialog::BuildDialog();
        lcDialog->DataSource = m_source;
        const DataSet &set = m_source->dataSet();
        edName = lcDialog->Group()->NewDBTextEdit(avTop, ahLeft, &set.fieldByName(QStringLiteral("NAME")));
        edNote = lcDialog->Group()->NewDBTextEdit(avTop, ahLeft, &set.fieldByName(QStringLiteral("NOTE")));
    }

private:
    DataSource *m_source;
};

TEST_F(Binding, EnterInADialogStoresTheValueAndMovesOn)
{
    ASSERT_TRUE(locateCase("C2"));
    auto dialog = EvNew<FormDialog>(casesSource.get());
    bool stillOpen = false;
    QWidget *focusAfter = nullptr;
    auto guard = probe::whenModal([&](QDialog *d) {
        auto *form = static_cast<FormDialog *>(d);
        form->edName->setFocus();
        QTest::keyClick(form->edName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form->edName, QStringLiteral("typed"));
        QTest::keyClick(form->edName, Qt::Key_Return);
        probe::settle();
        stillOpen = d->isVisible();
        focusAfter = QApplication::focusWidget();
        d->reject();
    });
    dialog->exec();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(focusAfter, dialog->edNote);
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("typed"));
}

} // namespace

TEST_F(Binding, UpperCaseEditsTurnTypedLettersIntoCapitals)
{
    ASSERT_TRUE(locateCase("C1"));
    TevLayoutGroup *g = bind(casesSource.get());
    TevDBTextEdit *bound = g->NewDBUpperCaseTextEdit(avTop, ahLeft, f(cases, "NAME"));
    TevTextEdit *unbound = g->NewUpperCaseTextEdit(avTop, ahLeft, QStringLiteral("代號"), 10);
    probe::settle();
    probe::type(bound, QStringLiteral("a12b"));
    EXPECT_EQ(cases.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("A12B"));
    probe::type(unbound, QStringLiteral("xy9"));
    EXPECT_EQ(unbound->text(), QStringLiteral("XY9"));
}
