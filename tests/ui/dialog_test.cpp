/*
 * Tests dialogs built on TAskConfirmDialog and TConfirmDialog, and the message helpers of
 * EvDialogMessages. FormDialog adds a posting name edit, a plain edit, a check box and a memo. Its
 * CanFinish writes a hint that keeps confirm disabled until a name is posted and the box is
 * ticked, and its DoFinish counts calls and returns whatever the test's finish gives. Real dialogs
 * are driven from probe::whenModal callbacks that run while the dialog is modal, while
 * probe::DialogScript answers the message helpers from queued replies and records each call.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/evdialog.h"
#include "library/ui/eveditors.h"
#include "library/ui/everror.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evlayoutitem.h"
#include "library/ui/evmessages.h"
#include "tests/support/probe.h"

namespace {

// A text edit that holds its value until posted, as a data-aware editor does.
class PostingEdit : public TevTextEdit, public EvPostable
{
public:
    using TevTextEdit::TevTextEdit;
    // The bound value: it changes only in PostEditValue, never while typing.
    QString field;
    // Counts posts, so a test can tell whether a key posted the edit.
    int posts = 0;
    bool PostEditValue() override
    {
        ++posts;
        field = text();
        return true;
    }
};

class FormDialog : public TAskConfirmDialog
{
public:
    PostingEdit *edName = nullptr;
    TevTextEdit *edPlain = nullptr;
    TevMemoEdit *edMemo = nullptr;
    TevCheckBox *cbItem = nullptr;
    int finishes = 0;
    // Accepts by default; tests swap in a refusal or an exception.
    std::function<bool()> finish = [] { return true; };

    void BuildDialog() override
    {
        // The base builds lcDialog and its group first; the editors below are added to that group.
        TAskConfirmDialog::BuildDialog();
        TevLayoutGroup *g = lcDialog->Group();
        edName = new PostingEdit(g->Content());
        // Made by hand because it is a PostingEdit, then given a layout item like the editors the
        // group makes.
        edName->LayoutItem = g->NewControl(avTop, ahLeft, edName, QStringLiteral("場所名稱"));
        edPlain = g->NewTextEdit(avTop, ahLeft, QStringLiteral("電話"), 10);
        cbItem = g->NewCheckBox(QStringLiteral("防火管理人"), ahLeft, avTop);
        edMemo = g->NewMemoEdit(avClient, ahClient, QStringLiteral("說明"));
    }
    bool CanFinish() override
    {
        // The name is checked first, so with neither a name nor a tick the hint asks for the name.
        if (edName->field.isEmpty())
            SetHintMessage(QStringLiteral("請輸入場所名稱"));
        else if (!cbItem->isChecked())
            SetHintMessage(QStringLiteral("請最少選擇一項申請項目"));
        else
            SetHintMessage(QString());
        // Confirm is allowed only while the hint is empty.
        return HintMessage().isEmpty();
    }
    bool DoFinish() override
    {
        ++finishes;
        return finish();
    }
};

void showActive(QDialog *d)
{
    d->show();
    QApplication::setActiveWindow(d);
    // Keys go to the focus widget only in the active window. An ASSERT failing here ends only this
    // helper, not the calling test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    probe::settle();
}

TEST(DialogKeys, EnterMovesOnAndEscapeClosesOnlyWithEscAsCancel)
{
    enum Target { Name, Plain, Memo, Confirm };
    const struct {
        const char *name;
        Target focus;
        Qt::Key key;
        bool escAsCancel;
        bool open;  // dialog still open afterwards
        bool moved; // focus left the target
        int posts;  // values posted to the field
    } cases[] = {
        {"Enter in an edited field posts and moves on", Name, Qt::Key_Return, false, true, true, 1},
        {"keypad Enter likewise", Name, Qt::Key_Enter, true, true, true, 1},
        {"Enter in a plain edit moves on", Plain, Qt::Key_Return, false, true, true, 0},
        {"Enter in a memo stays for the line break", Memo, Qt::Key_Return, false, true, false, 0},
        {"Enter on the focused confirm button moves on", Confirm, Qt::Key_Return, false, true, true, 0},
        {"Escape without EscAsCancel does nothing", Name, Qt::Key_Escape, false, true, false, 0},
        {"Escape with EscAsCancel cancels", Name, Qt::Key_Escape, true, false, false, 0},
    };
    for (const auto &c : cases) {
        auto d = EvNew<FormDialog>();
        // Every case starts on a new dialog, so focus, posts and finishes never carry over.
        d->EscAsCancel = c.escAsCancel;
        showActive(d.get());
        // Text and field are both set, so the name counts as posted: CanFinish passes, confirm is
        // enabled, and a key that confirmed would show up in finishes.
        d->edName->setText(QStringLiteral("大樓"));
        d->edName->field = QStringLiteral("大樓");
        d->cbItem->setChecked(true);
        probe::settle();
        QWidget *target = c.focus == Name ? static_cast<QWidget *>(d->edName)
            : c.focus == Plain            ? static_cast<QWidget *>(d->edPlain)
            : c.focus == Memo             ? static_cast<QWidget *>(d->edMemo)
                                          : static_cast<QWidget *>(d->bnFinish);
        target->setFocus();
        probe::settle();
        // Fails the case at once if focus did not land, since the key would go elsewhere.
        ASSERT_EQ(QApplication::focusWidget(), target) << c.name;
        probe::key(target, c.key);
        EXPECT_EQ(d->isVisible(), c.open) << c.name;
        if (!c.open) {
            EXPECT_EQ(d->result(), DialogResult::Cancel) << c.name;
        } else {
            // moved is compared only while the dialog is open; a closed dialog is checked through
            // its Cancel result instead.
            EXPECT_EQ(QApplication::focusWidget() != target, c.moved) << c.name;
        }
        EXPECT_EQ(d->edName->posts, c.posts) << c.name;
        EXPECT_EQ(d->finishes, 0) << c.name << ": Enter never confirms";
        if (c.focus == Memo) {
            // The memo kept the Enter as a line break, so its text is a single newline.
            EXPECT_EQ(d->edMemo->toPlainText(), QStringLiteral("\n")) << c.name;
        }
    }
}

TEST(DialogKeys, EnterInAnOpenDropDownPicksAndAClosedOneMovesOn)
{
    auto d = EvNew<TAskConfirmDialog>();
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("上半年"), QStringLiteral("下半年"), QStringLiteral("全年度")});
    d->lcDialog->Group()->NewControl(avTop, ahLeft, combo, QStringLiteral("期別"));
    TevTextEdit *next = d->lcDialog->Group()->NewTextEdit(avTop, ahLeft, QStringLiteral("備註"), 10);
    showActive(d.get());
    combo->setFocus();
    // The list is opened, as a user does before picking.
    combo->showPopup();
    probe::settle();
    ASSERT_TRUE(combo->view()->isVisible());
    // Down from the first item selects the second.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    probe::settle();
    EXPECT_EQ(combo->currentText(), QStringLiteral("下半年"));
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_TRUE(d->isVisible());
    // Enter inside the open list picks an item and closes the list, but it neither moves focus nor
    // closes the dialog.
    EXPECT_EQ(QApplication::focusWidget(), combo);

    // With the list closed, the same key moves on to the next editor.
    probe::key(combo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_TRUE(d->isVisible());
}

TEST(DialogKeys, ConfirmDialogPressesOnlyTheFocusedButton)
{
    auto d = EvNew<TConfirmDialog>();
    auto *edit = d->lcDialog->Group()->NewTextEdit(avTop, ahLeft, QStringLiteral("名稱"), 10);
    showActive(d.get());
    edit->setFocus();
    // Enter in the edit leaves this dialog open; only on the focused confirm button does it close
    // the dialog with Ok.
    probe::key(edit, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    d->bnFinish->setFocus();
    probe::key(d->bnFinish, Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), DialogResult::Ok);
}

TEST(HintLine, ConfirmEnabledOnlyWhileTheHintIsEmpty)
{
    const struct {
        QString name;
        bool ticked;
        QString hint;
    } cases[] = {
        {QString(), false, QStringLiteral("請輸入場所名稱")},
        {QString(), true, QStringLiteral("請輸入場所名稱")},
        {QStringLiteral("大樓"), false, QStringLiteral("請最少選擇一項申請項目")},
        {QStringLiteral("大樓"), true, QString()},
    };
    for (const auto &c : cases) {
        auto d = EvNew<FormDialog>();
        showActive(d.get());
        // Posted directly so the field holds the name without a key press, then settled so the
        // update pass recomputes the hint.
        d->edName->setText(c.name);
        d->edName->PostEditValue();
        d->cbItem->setChecked(c.ticked);
        probe::settle();
        EXPECT_EQ(d->HintMessage(), c.hint) << c.name.toStdString() << c.ticked;
        // The hint shows in the xxHint label and governs both the confirm action and its button.
        EXPECT_EQ(d->xxHint->text(), c.hint);
        EXPECT_EQ(d->AcFinish->isEnabled(), c.hint.isEmpty());
        EXPECT_EQ(d->bnFinish->isEnabled(), c.hint.isEmpty());
    }
}

TEST(HintLine, EnterAfterTypingReevaluatesAtOnce)
{
    auto d = EvNew<FormDialog>();
    showActive(d.get());
    d->cbItem->setChecked(true);
    probe::settle();
    EXPECT_FALSE(d->AcFinish->isEnabled());
    d->edName->setFocus();
    // keyClicks types without posting, so field stays empty and confirm stays disabled.
    QTest::keyClicks(d->edName, QStringLiteral("ABC"));
    EXPECT_FALSE(d->AcFinish->isEnabled()) << "not posted yet";
    QTest::keyClick(d->edName, Qt::Key_Return); // no settle: the dialog refreshes the confirm action itself
    // Return alone posted the edit, so the field holds the typed text without any other step.
    EXPECT_EQ(d->edName->field, QStringLiteral("ABC"));
    EXPECT_TRUE(d->AcFinish->isEnabled());
    EXPECT_EQ(d->HintMessage(), QString());
}

TEST(DoFinish, FalseOrAnExceptionKeepsTheDialogOpenWithConfirmEnabled)
{
    const struct {
        const char *name;
        std::function<bool()> finish;
        bool open;
        int errors;
    } cases[] = {
        {"accepted", [] { return true; }, false, 0},
        {"refused", [] { return false; }, true, 0},
        {"raises", []() -> bool { throw EvException(QStringLiteral("上傳失敗")); }, true, 1},
    };
    for (const auto &c : cases) {
        QStringList errors;
        // The handler is swapped only around the click, so the raised case's message is counted
        // rather than shown.
        auto previous = everror::setHandler([&](std::exception_ptr e) { errors << everror::messageOf(e); });
        auto d = EvNew<FormDialog>();
        d->finish = c.finish;
        showActive(d.get());
        // Typed and posted: confirming posts every editor again.
        d->edName->setText(QStringLiteral("大樓"));
        d->edName->field = QStringLiteral("大樓");
        d->cbItem->setChecked(true);
        probe::settle();
        // Clicking goes through the confirm action and reaches DoFinish once in each case.
        d->bnFinish->click();
        probe::settle();
        everror::setHandler(std::move(previous));
        EXPECT_EQ(d->finishes, 1) << c.name;
        EXPECT_EQ(d->isVisible(), c.open) << c.name;
        EXPECT_EQ(int(errors.size()), c.errors) << c.name;
        // A refused or raising finish leaves the dialog open with confirm usable again; an
        // accepted one closes it with Ok.
        if (c.open) {
            EXPECT_TRUE(d->bnFinish->isEnabled()) << c.name;
        } else {
            EXPECT_EQ(d->result(), DialogResult::Ok) << c.name;
        }
    }
}

TEST(Execute, AcceptedResults)
{
    // Ok, Yes, All and YesToAll count as accepted; Cancel, None and any other number, such as 7,
    // do not.
    const struct {
        int result;
        bool accepted;
    } cases[] = {{DialogResult::Ok, true},
                 {DialogResult::Yes, true},
                 {DialogResult::All, true},
                 {DialogResult::YesToAll, true},
                 {DialogResult::Cancel, false},
                 {DialogResult::None, false},
                 {7, false}};
    for (const auto &c : cases) {
        auto d = EvNew<TConfirmDialog>();
        // The callback ends the modal dialog with the case's result, which Execute turns into true
        // or false.
        auto modal = probe::whenModal([&](QDialog *dialog) { dialog->done(c.result); });
        EXPECT_EQ(d->Execute(), c.accepted) << c.result;
    }
}

TEST(Execute, AskConfirmRunsItsAfterHooks)
{
    // Each hook records its name: prepare runs before the dialog, then finish or cancel depending
    // on the button pressed.
    struct Hooks : TAskConfirmDialog {
        QStringList calls;
        void PrepareExecute() override { calls << QStringLiteral("prepare"); }
        void AfterFinishDialog() override { calls << QStringLiteral("finish"); }
        void AfterCancelDialog() override { calls << QStringLiteral("cancel"); }
    };
    for (bool confirm : {true, false}) {
        auto d = EvNew<Hooks>();
        auto modal = probe::whenModal(
            [&](QDialog *) { probe::trigger(d.get(), confirm ? QStringLiteral("確認") : QStringLiteral("取消")); });
        EXPECT_EQ(d->Execute(), confirm);
        EXPECT_EQ(
            d->calls,
            (QStringList{QStringLiteral("prepare"), confirm ? QStringLiteral("finish") : QStringLiteral("cancel")}));
    }
}

TEST(Sizes, MessageAndQuestionRules)
{
    // On a 1024 × 768 screen, wide or long messages clamp to 924 × 668, which is 100 less each
    // way.
    const QSize screen(1024, 768);
    const QString tenChars = QStringLiteral("一二三四五六七八九十");
    QStringList hundred;
    for (int i = 0; i < 100; ++i)
        hundred << QStringLiteral("第%1行").arg(i);
    const struct {
        const char *name;
        QString message;
        QSize box, ask;
    } cases[] = {
        {"one line of ten", tenChars, {210, 134}, {260, 134}},
        {"five characters", QStringLiteral("確定刪除?"), {170, 134}, {220, 134}},
        {"CR LF counts lines without CR", QStringLiteral("第一行\r\n第二行\r\n"), {170, 148}, {220, 158}},
        {"hundred lines clamp to the screen", hundred.join(QLatin1Char('\n')), {170, 668}, {220, 668}},
        {"very wide clamps too", QString(600, QLatin1Char('x')), {924, 134}, {924, 134}},
        {"empty", QString(), {170, 120}, {220, 110}},
    };
    // A one-line message under the minimum width gives 170 for the box and 220 for the question.
    // The question is 50 wider in every case short of the width clamp, and ten characters widen
    // the two to 210 and 260.
    for (const auto &c : cases) {
        EXPECT_EQ(evdialog::messageBoxSize(c.message, screen), c.box) << c.name;
        EXPECT_EQ(evdialog::askDialogSize(c.message, screen), c.ask) << c.name;
    }
    // Lines split at CR LF, at a lone CR and at a lone LF alike.
    EXPECT_EQ(evdialog::messageLines(QStringLiteral("a\r\nb\rc\nd")), (QStringList{"a", "b", "c", "d"}));
}

TEST(MessageHelpers, RealAskYesNoDialog)
{
    // The real helpers, not the script, so each call shows an actual dialog that the callback
    // answers.
    EvDialogMessages real;
    const struct {
        const char *name;
        bool focusOnConfirm;
        QString confirmText, cancelText;
        int answer; // 0 confirm, 1 cancel, 2 Escape, 3 close box
        bool result;
    } cases[] = {
        {"confirm", true, {}, {}, 0, true},
        {"cancel", false, {}, {}, 1, false},
        {"Escape declines", true, {}, {}, 2, false},
        {"close box declines", true, {}, {}, 3, false},
        {"own button texts", true, QStringLiteral("上傳"), QStringLiteral("不上傳"), 0, true},
    };
    for (const auto &c : cases) {
        auto modal = probe::whenModal([&](QDialog *dialog) {
            // Assertions run inside the callback while AskYesNo waits on the modal dialog.
            auto *d = qobject_cast<TAskDialog *>(dialog);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QString());
            EXPECT_EQ(d->lcDialog->findChildren<TevLayoutGroup *>().last()->Caption(), QStringLiteral("請確認"));
            EXPECT_EQ(d->MsgLabel->toPlainText(), QStringLiteral("資料未上傳, 是否上傳"));
            EXPECT_TRUE(d->MsgLabel->isReadOnly());
            EXPECT_EQ(d->bnFinish->text(), c.confirmText.isEmpty() ? QStringLiteral(" 確 認 ") : c.confirmText);
            EXPECT_EQ(d->bnCancle->text(), c.cancelText.isEmpty() ? QStringLiteral(" 取 消 ") : c.cancelText);
            // focusOnConfirm decides which button starts with focus.
            EXPECT_EQ(QApplication::focusWidget(), c.focusOnConfirm ? d->bnFinish : d->bnCancle) << c.name;
            EXPECT_EQ(d->size(), QSize(276, 134)); // 11 characters: m = 22
            switch (c.answer) {
            case 0:
                d->bnFinish->click();
                break;
            case 1:
                d->bnCancle->click();
                break;
            case 2:
                // Escape and the close box both decline, like the cancel button.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                break;
            default:
                d->close();
                break;
            }
        });
        EXPECT_EQ(real.AskYesNo(QStringLiteral("資料未上傳, 是否上傳"), c.focusOnConfirm, QStringLiteral("請確認"),
                                c.confirmText, c.cancelText),
                  c.result)
            << c.name;
    }
}

TEST(MessageHelpers, RealMessageAndDeleteDialogs)
{
    EvDialogMessages real;
    {
        auto modal = probe::whenModal([](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("請確認"));
            // Ten characters give the same 210 × 134 as in the size rules.
            EXPECT_EQ(d->size(), QSize(210, 134));
            EXPECT_EQ(d->findChildren<TevButton *>().size(), 1) << "no cancel button";
            EXPECT_EQ(d->findChildren<TevLabel *>().size(), 0) << "no hint line";
            // Escape dismisses the message box, which ShowMessageDialog reports as false;
            // confirming gives true.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        EXPECT_FALSE(real.ShowMessageDialog(QStringLiteral("一二三四五六七八九十")));
    }
    {
        auto modal = probe::whenModal([](QDialog *d) { probe::trigger(d, QStringLiteral("確認")); });
        EXPECT_TRUE(real.ShowMessageDialog(QStringLiteral("已存檔")));
    }
    {
        auto modal = probe::whenModal([](QDialog *dialog) {
            auto *d = qobject_cast<TAskDialog *>(dialog);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->MsgLabel->toPlainText(), QStringLiteral("刪除本筆資料 ?"));
            // AskDelete puts focus on cancel, so Space presses cancel and the answer is no.
            EXPECT_EQ(QApplication::focusWidget(), d->bnCancle);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        });
        EXPECT_FALSE(real.AskDelete());
    }
}

TEST(MessageHelpers, RealOpenFilesDialog)
{
    QTemporaryDir dir;
    // Two empty PDF files, so the dialog has something to list.
    for (const char *name : {"a.pdf", "b.pdf"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EvDialogMessages real;
    struct Case {
        bool multiSelect;
        QFileDialog::FileMode mode;
    };
    // multiSelect picks ExistingFiles or ExistingFile, and the filter "PDF|*.pdf" reaches Qt as
    // "PDF (*.pdf)".
    for (const Case c : {Case{true, QFileDialog::ExistingFiles}, Case{false, QFileDialog::ExistingFile}}) {
        SCOPED_TRACE(c.multiSelect);
        auto modal = probe::whenModal([&](QDialog *shown) {
            auto *d = qobject_cast<QFileDialog *>(shown);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("附件"));
            EXPECT_EQ(d->fileMode(), c.mode);
            EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(d->nameFilters(), QStringList{QStringLiteral("PDF (*.pdf)")});
            d->setDirectory(dir.path());
            // As a user types the name and presses Open.
            auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("a.pdf"));
            // Accepting with the typed name returns that one file in both modes.
            static_cast<QDialog *>(d)->accept();
        });
        EXPECT_EQ(real.OpenFiles(QStringLiteral("附件"), QStringLiteral("PDF|*.pdf"), c.multiSelect),
                  QStringList{dir.filePath(QStringLiteral("a.pdf"))});
    }
    {
        auto modal = probe::whenModal([](QDialog *shown) { shown->reject(); });
        // A rejected dialog returns an empty list.
        EXPECT_TRUE(real.OpenFiles(QString(), QString(), true).isEmpty());
    }
}

// The file list writes its dates as "yyyy/MM/dd HH:mm", sizes and types in Chinese: each column
// is wide enough for the widest of them, so that none shows cut.
TEST(MessageHelpers, TheFileListShowsEveryDateWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("平面圖.pdf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 1023 bytes keeps the size column to a plain byte count.
        file.write(QByteArray(1023, 'x'));
        file.flush();
        // A fixed modification time makes the date text predictable.
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(9, 13)), QFileDevice::FileModificationTime));
    }
    // Qt gives the columns widths of its own, whatever the font: on a desktop with a larger
    // Chinese font the texts need more.
    const QFont desktopFont = QApplication::font();
    // A larger Chinese font makes the texts wider than Qt's own column widths allow for. Restore
    // puts the desktop font back when the test leaves, whether or not an assertion fails.
    QApplication::setFont(QFont(QStringLiteral("新細明體"), 12));
    struct Restore {
        QFont font;
        ~Restore() { QApplication::setFont(font); }
    } restore{desktopFont};
    EvDialogMessages real;
    QStringList shown;
    auto modal = probe::whenModal([&](QDialog *d) {
        qobject_cast<QFileDialog *>(d)->setDirectory(dir.path());
        auto *list = d->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(list, nullptr);
        QAbstractItemModel *files = list->model();
        QModelIndex name;
        (void)QTest::qWaitFor([&] {
            const QModelIndex folder = list->rootIndex();
            for (int r = 0; r < files->rowCount(folder); ++r)
                if (files->index(r, 0, folder).data().toString() == QStringLiteral("平面圖.pdf"))
                    name = files->index(r, 0, folder);
            return name.isValid();
        });
        ASSERT_TRUE(name.isValid());
        // The text width plus twice (focus frame margin + 1) is the room a cell needs; columns 1
        // to 3 hold the size, type and date.
        const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        for (int column : {1, 2, 3}) {
            const QString text = name.siblingAtColumn(column).data().toString();
            shown << text;
            EXPECT_LE(list->fontMetrics().horizontalAdvance(text) + margin, list->columnWidth(column))
                << text.toStdString() << " is cut";
        }
        // Rejecting makes OpenFiles return empty, which is checked after the callback.
        d->reject();
    });
    EXPECT_TRUE(real.OpenFiles(QStringLiteral("附件"), QStringLiteral("PDF|*.pdf"), false).isEmpty());
    EXPECT_EQ(
        shown.join(u'|').toStdString(),
        QStringList({QStringLiteral("1023 位元組"), QStringLiteral("PDF 檔案"), QStringLiteral("2026/12/13 09:13")})
            .join(u'|')
            .toStdString());
}

// The save dialog opens in the folder it is given with the proposed name, and a name typed
// without extension gets the default extension (the declaration window proposes
// "檢修申報書.pdf" in the program's folder).
TEST(MessageHelpers, RealSaveDialogProposesFolderNameAndExtension)
{
    QTemporaryDir dir;
    EvDialogMessages real;
    const struct {
        const char *name;
        const char *typed; // nullptr: keep the proposed name
        const char *expected;
    } cases[] = {
        {"proposed name kept", nullptr, "檢修申報書.pdf"},
        {"typed without extension", "受理單", "受理單.pdf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto modal = probe::whenModal([&](QDialog *shown) {
            auto *d = qobject_cast<QFileDialog *>(shown);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
            // Canonical paths compare equal even when the temporary path goes through a symbolic
            // link.
            EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
            EXPECT_EQ(d->defaultSuffix(), QStringLiteral("pdf"));
            EXPECT_EQ(d->nameFilters(), QStringList{QStringLiteral("PDF檔 (*.pdf)")});
            auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), QStringLiteral("檢修申報書.pdf"));
            // With no typed text, the proposed name is accepted as shown.
            if (c.typed)
                name->setText(QString::fromUtf8(c.typed));
            static_cast<QDialog *>(d)->accept();
        });
        // The default suffix adds ".pdf" to a name typed without one.
        EXPECT_EQ(real.SaveFileName(QStringLiteral("pdf"), QStringLiteral("PDF檔 (*.pdf)|*.pdf"), dir.path(),
                                    QStringLiteral("檢修申報書.pdf")),
                  dir.filePath(QString::fromUtf8(c.expected)));
    }
    auto modal = probe::whenModal([](QDialog *shown) { shown->reject(); });
    // A rejected save dialog returns an empty name.
    EXPECT_TRUE(real.SaveFileName(QStringLiteral("pdf"), QString(), dir.path(), QString()).isEmpty());
}

TEST(MessageHelpers, AskYesNoTwiceAsksAgainWithSecondConfirm)
{
    // Yes then yes confirms, a first no stops after one question, and yes then no declines.
    const struct {
        std::vector<bool> answers;
        bool result;
    } cases[] = {{{true, true}, true}, {{false}, false}, {{true, false}, false}};
    for (const auto &c : cases) {
        probe::DialogScript script;
        for (bool a : c.answers)
            script.answer(a);
        EXPECT_EQ(AskYesNoTwice(QStringLiteral("確定撤銷申報?")), c.result);
        const QList<probe::Call> calls = script.calls();
        // There is one recorded call per queued answer, so the second question is asked only after
        // a first yes.
        ASSERT_EQ(calls.size(), qsizetype(c.answers.size()));
        EXPECT_EQ(calls[0].message, QStringLiteral("確定撤銷申報?"));
        EXPECT_EQ(calls[0].caption, QStringLiteral("請確認"));
        // The first question asks with focusOnConfirm false under a fixed caption; the second
        // repeats the message behind a fixed prefix.
        EXPECT_FALSE(calls[0].focusOnConfirm);
        if (calls.size() == 2) {
            EXPECT_EQ(calls[1].message, QStringLiteral("再次確認確定撤銷申報?"));
        }
    }
}

TEST(MessageHelpers, FileFilters)
{
    // selectFileFilter builds a label and pattern pair from the extension alone.
    EXPECT_EQ(evmessages::selectFileFilter(QStringLiteral("xls")), QStringLiteral("xlsS檔(*.xls)|*.xls"));
    const struct {
        QString filter, qt;
    } cases[] = {
        {QStringLiteral("xlsS檔(*.xls)|*.xls"), QStringLiteral("xlsS檔(*.xls)")},
        {QStringLiteral("xls files (*.xls)|*.xls"), QStringLiteral("xls files (*.xls)")},
        {QStringLiteral("圖檔|*.jpg;*.png|全部|*.*"), QStringLiteral("圖檔 (*.jpg *.png);;全部 (*.*)")},
    };
    // qtFileFilter turns each "label|patterns" pair into "label (patterns)", joins pairs with ";;"
    // and patterns with spaces, and keeps a label that already holds its pattern in parentheses.
    for (const auto &c : cases)
        EXPECT_EQ(evmessages::qtFileFilter(c.filter), c.qt);
}

TEST(Probe, ScriptFailsOnUnexpectedAndUnusedAnswers)
{
    // The script reports a call with no queued answer, an answer left unused when it ends, and a
    // call of a different kind from the next answer.
    EXPECT_NONFATAL_FAILURE(
        {
            probe::DialogScript script;
            AskYesNo(QStringLiteral("是否上傳"));
        },
        "unexpected AskYesNo");
    EXPECT_NONFATAL_FAILURE(
        {
            probe::DialogScript script;
            script.answer(true);
        },
        "never asked for");
    EXPECT_NONFATAL_FAILURE(
        {
            probe::DialogScript script;
            script.answer(true);
            ShowMessageDialog(QStringLiteral("完成"));
            AskYesNo(QStringLiteral("是否上傳"));
        },
        "unexpected ShowMessageDialog");
    probe::DialogScript lenient;
    // allowMessages lets message dialogs through without queued answers. messages() records their
    // texts, and SelectFileByExt records its extension in the same list.
    lenient.allowMessages().file(QStringLiteral("/tmp/a.xls"));
    EXPECT_TRUE(ShowMessageDialog(QStringLiteral("完成")));
    EXPECT_EQ(SelectFileByExt(QStringLiteral("xls")), QStringLiteral("/tmp/a.xls"));
    EXPECT_EQ(lenient.messages(), (QStringList{QStringLiteral("完成"), QStringLiteral("xls")}));
}

TEST(Probe, ScriptAnswersAndRecordsOpenFiles)
{
    // A single-file answer is not a choice of files: the kinds never stand in for each other.
    EXPECT_NONFATAL_FAILURE(
        {
            probe::DialogScript script;
            script.file(QStringLiteral("/tmp/a.pdf"));
            EXPECT_TRUE(OpenFiles(QString(), QString(), true).isEmpty());
            EXPECT_EQ(SelectFileByExt(QStringLiteral("pdf")), QStringLiteral("/tmp/a.pdf"));
        },
        "unexpected OpenFiles");
    probe::DialogScript script;
    // An empty list is a valid queued answer and acts as a cancel.
    script.files({QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.pdf")}).files({});
    EXPECT_EQ(OpenFiles(QStringLiteral("附件"), QStringLiteral("PDF|*.pdf"), true),
              (QStringList{QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.pdf")}));
    EXPECT_TRUE(OpenFiles(QString(), QString(), false).isEmpty()) << "an empty answer cancels";
    const QList<probe::Call> calls = script.calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].kind, QStringLiteral("OpenFiles"));
    EXPECT_EQ(calls[0].caption, QStringLiteral("附件"));
    // For OpenFiles, the filter is recorded in the message field and the title in caption.
    EXPECT_EQ(calls[0].message, QStringLiteral("PDF|*.pdf"));
    EXPECT_TRUE(calls[0].multiSelect);
    EXPECT_FALSE(calls[1].multiSelect);
}

TEST(Probe, ModalThatStaysOpenFailsInsteadOfHanging)
{
    // With a 200 ms limit, a dialog left open fails the test and Execute returns false instead of
    // blocking.
    EXPECT_NONFATAL_FAILURE(
        {
            auto d = EvNew<TConfirmDialog>();
            auto modal = probe::whenModal([](QDialog *) {}, 200);
            EXPECT_FALSE(d->Execute());
        },
        "still open after 200 ms");
    // Without any dialog, a 50 ms watcher reports that none appeared.
    EXPECT_NONFATAL_FAILURE({ auto modal = probe::whenModal([](QDialog *) {}, 50); }, "no modal dialog appeared");
}

} // namespace
