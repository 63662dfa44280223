// What the editing controller writes into the page data as the user edits, what it writes
// while it only shows stored values (nothing), and what the viewer shows of the same data.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "ebookui_support.h"
#include "library/ui/editors/evedits.h"
#include "platform/text/qt/commatext.h"
#include "platform/text/qt/cp950qt.h"
#include "tests/support/probe.h"

using namespace ebookui_test;

namespace {

// One control of each kind: 1 edit, 2 full edit, 3 date, 4 check box, 5 judgement, 6 memo,
// 7 replacement-date cell.
void everyKind(TSafeBook &book, TEBookControler &c)
{
    c.EditText(100, 1);
    c.FullEditText(120, 1);
    c.DateEdit(100, 1);
    c.CheckBox(QStringLiteral("固定式"), 1);
    book.JudgeComboBox(45, 1);
    c.Memo(300, 3, true);
    c.ButtonEdit(115, 1);
    c.AttachReplacementDateAction();
}

struct Step {
    const char *what;
    std::function<void(TEBookEdtControler &)> act;
    const char *stored; // the page data afterwards
};

TEST(EditingValues, EachChangeIsStoredAtOnce)
{
    const auto edit = [](int n, const char *text) {
        return [n, text](TEBookEdtControler &c) { probe::type(c.Control(n), QString::fromUtf8(text)); };
    };
    const auto judge = [](const char *item) {
        return [item](TEBookEdtControler &c) {
            probe::choose(qobject_cast<QComboBox *>(c.Control(5)), QString::fromUtf8(item));
        };
    };
    const Step steps[] = {
        {"typed", edit(1, "  甲  "), "1=甲\r\n"},
        {"cleared", edit(1, ""), ""},
        {"blanks only", edit(2, "   "), ""},
        {"a full edit", edit(2, "v2"), "2=v2\r\n"},
        {"a judgement", judge("Ｘ"), "2=v2\r\n5=Ｘ\r\n"},
        {"the empty judgement", judge(""), "2=v2\r\n"},
        {"free text in a judgement",
         [](TEBookEdtControler &c) {
             probe::type(qobject_cast<QComboBox *>(c.Control(5))->lineEdit(), QStringLiteral("待修"));
         },
         "2=v2\r\n5=待修\r\n"},
        {"ticked", [](TEBookEdtControler &c) { probe::tick(qobject_cast<QCheckBox *>(c.Control(4)), true); },
         "2=v2\r\n4=Y\r\n5=待修\r\n"},
        {"unticked", [](TEBookEdtControler &c) { probe::tick(qobject_cast<QCheckBox *>(c.Control(4)), false); },
         "2=v2\r\n5=待修\r\n"},
        {"a date",
         [](TEBookEdtControler &c) {
             probe::type(c.Control(3), QStringLiteral("2024-3-5"));
             QTest::keyClick(c.Control(3), Qt::Key_Tab);
         },
         "2=v2\r\n3=2024/03/05\r\n5=待修\r\n"},
        {"the date cleared",
         [](TEBookEdtControler &c) {
             c.Control(3)->setFocus();
             QTest::keyClick(c.Control(3), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(c.Control(3), Qt::Key_Delete);
             QTest::keyClick(c.Control(3), Qt::Key_Tab);
         },
         "2=v2\r\n5=待修\r\n"},
        {"a memo of two lines",
         [](TEBookEdtControler &c) {
             probe::type(c.Control(6), QStringLiteral(" a,b"));
             QTest::keyClick(c.Control(6), Qt::Key_Return);
             QTest::keyClicks(c.Control(6), QStringLiteral("say \"hi\""));
         },
         "2=v2\r\n5=待修\r\n6=\" a,b\",\"say \"\"hi\"\"\"\r\n"},
        {"the memo's one empty line",
         [](TEBookEdtControler &c) {
             probe::type(c.Control(6), QString());
             QTest::keyClick(c.Control(6), Qt::Key_Return);
         },
         "2=v2\r\n5=待修\r\n6=\"\"\r\n"},
        {"a pasted text of two lines",
         [](TEBookEdtControler &c) {
             QApplication::clipboard()->setText(QStringLiteral("第一行\r\n第二行\n"));
             auto *line = qobject_cast<QLineEdit *>(c.Control(1));
             line->setFocus();
             QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
             probe::settle();
             EXPECT_EQ(line->text(), QStringLiteral("第一行 第二行 "));
         },
         "1=第一行 第二行\r\n2=v2\r\n5=待修\r\n6=\"\"\r\n"},
    };
    auto page = ShowPage<TEBookEdtControler>(everyKind);
    EXPECT_EQ(page->controler->SortedData(), QString()) << "a new page";
    for (const Step &step : steps) {
        step.act(*page->controler);
        EXPECT_EQ(page->controler->SortedData(), QString::fromUtf8(step.stored)) << step.what;
    }
}

TEST(EditingValues, TheReplacementDateCellAsksThroughItsDialog)
{
    struct Case {
        const char *what;
        const char *before;
        DateAnswer answer;
        const char *after;
    } cases[] = {
        {"with a date", "", {true, QStringLiteral("2024/03/05")}, "2024/03/05更換新品"},
        {"whatever it held is replaced", "已修復", {true, QStringLiteral("2025/1/2")}, "2025/01/02更換新品"},
        {"without a date", "已修復", {true, QString()}, "更換新品"},
        {"cancelled", "已修復", {false, QStringLiteral("2024/03/05")}, "已修復"},
    };
    for (const Case &c : cases) {
        const QString before = QString::fromUtf8(c.before);
        auto page = ShowPage<TEBookEdtControler>(everyKind, before.isEmpty() ? QString() : "7=" + before);
        QWidget *cell = page->controler->Control(7);
        EXPECT_EQ(Shows(cell), before) << c.what;
        AnswerReplacementDate(cell, c.answer);
        const QString after = QString::fromUtf8(c.after);
        EXPECT_EQ(Shows(cell), after) << c.what;
        EXPECT_EQ(page->controler->SortedData(), after.isEmpty() ? QString() : "7=" + after + "\r\n") << c.what;
    }
}

// Whether an edit shows the beginning of its text: the character at the left of its text area
// is the first.
bool beginningShows(QLineEdit *aEdit)
{
    return aEdit->cursorPositionAt(QPoint(aEdit->contentsRect().left() + 4, aEdit->height() / 2)) == 0;
}

TEST(EditingValues, AValueEnteredInAReplacementDateCellShowsWhole)
{
    // Form 59's "處置措施" cells are narrower than a date with "更換新品" in our fonts.
    auto page = ShowForm<TEBookEdtControler>(59);
    const QList<TevButtonEdit *> cells = page->controler->EBookFrame()->findChildren<TevButtonEdit *>();
    ASSERT_FALSE(cells.isEmpty());
    TevButtonEdit *cell = cells.first();

    AnswerReplacementDate(cell, {true, QStringLiteral("2026/12/13")});
    const QString chosen = QStringLiteral("2026/12/13更換新品");
    ASSERT_EQ(cell->text(), chosen);
    const int need = cell->fontMetrics().horizontalAdvance(chosen);
    EXPECT_TRUE(need <= probe::lineEditRoom(cell) || beginningShows(cell))
        << "needs " << need << " px, has " << probe::lineEditRoom(cell) << "; the beginning is out of view";
    EXPECT_TRUE(beginningShows(cell));
    EXPECT_EQ(cell->toolTip(), chosen) << "shown smaller: whole on hover";

    // A text typed that is too long for any size shows from its beginning with "…" once the
    // user leaves it, and whole on hover; stored whole.
    const QString typed = QStringLiteral("2026/12/13更換新品，另更換壓力指示計及安全插梢");
    probe::typeStaying(cell, typed);
    EXPECT_EQ(cell->text(), typed);
    probe::key(cell, Qt::Key_Tab);
    EXPECT_FALSE(cell->hasFocus());
    EXPECT_TRUE(beginningShows(cell));
    auto *fit = cell->findChild<TEBookEditFit *>();
    ASSERT_NE(fit, nullptr);
    EXPECT_TRUE(fit->Elided());
    EXPECT_EQ(cell->toolTip(), typed);
    EXPECT_TRUE(page->controler->SortedData().contains(typed));

    // A short value shows in the page's size, without a tooltip.
    probe::type(cell, QStringLiteral("更換新品"));
    EXPECT_FALSE(fit->Elided());
    EXPECT_EQ(cell->font(), cells.last()->font());
    EXPECT_EQ(cell->toolTip(), QString());
}

TEST(EditingValues, ATextTypedInANarrowDropDownShowsFromItsBeginning)
{
    // The judgement cells take free text in 35 to 45 px: what the user typed shows smaller, or
    // from its beginning with "…" and whole on hover, once the user has left the cell.
    auto page = ShowForm<TEBookEdtControler>(59);
    QComboBox *cell = nullptr;
    for (QComboBox *combo : page->controler->EBookFrame()->findChildren<QComboBox *>())
        if (!combo->validator() && (!cell || combo->width() < cell->width()))
            cell = combo;
    ASSERT_NE(cell, nullptr);
    QLineEdit *line = cell->lineEdit();
    const auto *fit = line->findChild<TEBookEditFit *>();
    const struct {
        const char *typed;
        bool cut;
    } cases[] = {{"○", false}, {"壓力不足待修", true}};
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        line->clear();
        probe::typeStaying(cell, typed);
        probe::key(cell, Qt::Key_Tab);
        EXPECT_EQ(cell->currentText(), typed);
        EXPECT_TRUE(beginningShows(line)) << c.typed;
        EXPECT_EQ(line->toolTip().isEmpty(),
                  line->fontMetrics().horizontalAdvance(typed) <= probe::lineEditRoom(line)
                      && line->font() == cell->font())
            << c.typed;
        EXPECT_TRUE(fit && fit->Elided() == c.cut) << c.typed;
        EXPECT_TRUE(page->controler->SortedData().contains(QStringLiteral("=") + typed + QStringLiteral("\r\n")));
    }
}

TEST(EditingValues, TheCellsQuestionOutlivesTheCell)
{
    auto page = ShowPage<TEBookEdtControler>(everyKind);
    QWidget *cell = page->controler->Control(7);
    // The page goes away while the question is open: the answer has nowhere to go, and nothing
    // breaks.
    auto modal = probe::whenModal([&](QDialog *dialog) {
        page.reset();
        probe::trigger(dialog, QStringLiteral("確認"));
    });
    cell->findChild<QAction *>(QStringLiteral("editButton"))->trigger();
    probe::settle();
    EXPECT_EQ(page, nullptr);
}

TEST(EditingValues, ShowingStoredValuesWritesNothing)
{
    // Unsorted, with a date that is no date: shown where possible, kept as stored.
    const QString stored = QStringLiteral("7=2024/03/05更換新品\n3=2024/13/01\n4=Y\n5=○\n1=甲\n6=a,\"b,c\"\n2=乙");
    auto page = ShowPage<TEBookEdtControler>(everyKind, stored);
    TEBookEdtControler &c = *page->controler;
    EXPECT_EQ(Shows(c.Control(1)), QStringLiteral("甲"));
    EXPECT_EQ(Shows(c.Control(2)), QStringLiteral("乙"));
    EXPECT_EQ(Shows(c.Control(3)), QString()) << "not a date: the date edit stays empty";
    EXPECT_TRUE(qobject_cast<QCheckBox *>(c.Control(4))->isChecked());
    EXPECT_EQ(Shows(c.Control(5)), QStringLiteral("○"));
    EXPECT_EQ(qobject_cast<QPlainTextEdit *>(c.Control(6))->toPlainText(), QStringLiteral("a\nb,c"));
    EXPECT_EQ(Shows(c.Control(7)), QStringLiteral("2024/03/05更換新品"));
    const QString sorted =
        QStringLiteral("1=甲\r\n2=乙\r\n3=2024/13/01\r\n4=Y\r\n5=○\r\n6=a,\"b,c\"\r\n7=2024/03/05更換新品\r\n");
    EXPECT_EQ(c.SortedData(), sorted);

    // The line of the date stays until the date edit is changed.
    probe::type(c.Control(1), QStringLiteral("丙"));
    EXPECT_TRUE(c.SortedData().contains(QStringLiteral("3=2024/13/01\r\n")));
    probe::type(c.Control(3), QStringLiteral("2024/12/01"));
    QTest::keyClick(c.Control(3), Qt::Key_Tab);
    EXPECT_TRUE(c.SortedData().contains(QStringLiteral("3=2024/12/01\r\n")));

    // ReadLoad shows other values in the same controls, again without storing anything.
    c.ReadLoad(QStringLiteral("2=新\r\n4=\r\n99=外"));
    EXPECT_EQ(Shows(c.Control(1)), QString());
    EXPECT_EQ(Shows(c.Control(2)), QStringLiteral("新"));
    EXPECT_FALSE(qobject_cast<QCheckBox *>(c.Control(4))->isChecked());
    EXPECT_EQ(Shows(c.Control(6)), QString());
    EXPECT_EQ(c.SortedData(), QStringLiteral("2=新\r\n4=\r\n99=外\r\n"));
}

TEST(ViewingValues, LabelsShowTheStoredValues)
{
    const QString stored =
        QStringLiteral("1=甲\r\n2=<b>乙</b>\r\n3=2024/03/05\r\n4=Y\r\n5=Ｘ\r\n6=a,\"b,c\"\r\n7=更換新品\r\n");
    auto page = ShowPage<TEBookVieControler>(everyKind, stored);
    TEBookVieControler &c = *page->controler;
    EXPECT_EQ(Shows(c.Control(1)), QStringLiteral("甲"));
    auto *plain = qobject_cast<QLabel *>(c.Control(2));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->text(), QStringLiteral("<b>乙</b>"));
    EXPECT_EQ(plain->textFormat(), Qt::PlainText) << "a value is never read as markup";
    EXPECT_EQ(c.Control(3), nullptr) << "a date edit shows nothing";
    EXPECT_EQ(Shows(c.Control(4)), QStringLiteral("■"));
    EXPECT_EQ(Shows(c.Control(5)), QStringLiteral("Ｘ"));
    EXPECT_EQ(Shows(c.Control(6)), QStringLiteral("a\nb,c"));
    EXPECT_EQ(Shows(c.Control(7)), QStringLiteral("更換新品"));
    EXPECT_EQ(c.SortedData(), stored);

    auto unticked = ShowPage<TEBookVieControler>(everyKind);
    QWidget *mark = unticked->controler->Control(4);
    EXPECT_EQ(Shows(mark), QStringLiteral("□"));
    // A 14-px mark pulled to 17, 23 high, then the caption; rows of 25 px.
    EXPECT_EQ(mark->geometry().size(), QSize(17, 23));
    auto *caption = qobject_cast<QLabel *>(Controls(unticked->controler->EBookFrame()).front().at(3));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("固定式"));
    EXPECT_EQ(caption->x(), mark->x() + 17) << "X moved by the mark's 17 px; the caption at X + 2, pulled back 3";
}

// A value its label cannot show whole at the page's size is shown whole on hover, as plain
// text; a value that fits has no tip.
TEST(ViewingValues, AValueTooLongForItsLabelIsShownWholeOnHover)
{
    QString remark;
    for (int i = 1; remark.size() < 286; ++i)
        remark += QStringLiteral("第%1具<b>滅火器</b>壓力不足，已送廠換藥").arg(i);
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("備註第%1行").arg(i);
    const QString stored =
        QStringLiteral("1=甲\r\n2=%1\r\n6=%2\r\n5=Ｘ\r\n").arg(remark, platform::text::JoinCommaText(lines));
    auto page = ShowPage<TEBookVieControler>(everyKind, stored);
    TEBookVieControler &c = *page->controler;
    const auto tip = [&](int n) {
        QTextDocument shown;
        shown.setHtml(c.Control(n)->toolTip());
        return c.Control(n)->toolTip().isEmpty() ? QString() : shown.toPlainText();
    };
    EXPECT_EQ(tip(2), remark);
    EXPECT_EQ(tip(6), lines.join(u'\n'));
    EXPECT_EQ(tip(1), QString());
    EXPECT_EQ(tip(5), QString());
}

TEST(ViewingValues, TheCheckMarksFontHasBothGlyphs)
{
    const QFont font = TEBookVieControler::CheckMarkFont();
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("AR PL UKai TW")) << "標楷體 is the Kai face";
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    for (bool ticked : {true, false}) {
        const QString mark = TEBookVieControler::CheckMark(ticked);
        EXPECT_TRUE(raw.supportsCharacter(mark.at(0))) << mark.toStdString();
        EXPECT_EQ(platform::cp950::encode(mark).size(), 2) << "a code-page-950 character";
        EXPECT_EQ(platform::cp950::decode(platform::cp950::encode(mark)), mark);
    }
}

} // namespace

// A date that does not read is refused with a message and the dialog stays open with the text;
// the cell keeps what it held whatever the user then does.
TEST(EditingValues, TheReplacementDateDialogRefusesDatesThatDoNotRead)
{
    for (const char *typed : {"113/03/05", "2024/02/30", "24/3/5"}) {
        auto page = ShowPage<TEBookEdtControler>(everyKind, QStringLiteral("7=已修復"));
        QWidget *cell = page->controler->Control(7);
        QAction *button = cell->findChild<QAction *>(QStringLiteral("editButton"));
        ASSERT_NE(button, nullptr);
        QStringList shown;
        auto modal = probe::whenModal([&](QDialog *dialog) {
            auto *date = probe::editor<TevDateEdit>(dialog, QStringLiteral("處置措施/更新日期"));
            probe::DialogScript script;
            script.acknowledge();
            probe::type(date, QString::fromLatin1(typed));
            probe::trigger(dialog, QStringLiteral("確認"));
            shown = script.messages();
            EXPECT_TRUE(dialog->isVisible()) << typed << ": the dialog stays open";
            EXPECT_EQ(date->text(), QString::fromLatin1(typed)) << "the typed text stays";
            probe::trigger(dialog, QStringLiteral("取消"));
        });
        button->trigger();
        probe::settle();
        ASSERT_EQ(shown.size(), 1) << typed;
        EXPECT_TRUE(shown.first().contains(QStringLiteral("更新日期"))) << shown.first().toStdString();
        EXPECT_EQ(Shows(cell), QStringLiteral("已修復")) << typed;
        EXPECT_EQ(page->controler->SortedData(), QStringLiteral("7=已修復\r\n")) << typed;
    }
}
