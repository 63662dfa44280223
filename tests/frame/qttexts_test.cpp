// Qt's own dialogs speak Chinese whatever the system's locale: these tests run under
// LANG=C.UTF-8 (see frame_main.cpp), where Qt on its own lists "Folder" and English dates.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <functional>

#include "library/ui/editors/evedits.h"
#include "library/ui/evmessages.h"
#include "tests/support/probe.h"

namespace {

// Every text of a window a user reads, and every cell of its lists but the file names.
QStringList visibleTexts(QWidget *root)
{
    // Starts with the window title and walks every descendant, not only direct children, taking
    // each button's tooltip as well as its text.
    QStringList texts{root->windowTitle()};
    for (QLabel *l : root->findChildren<QLabel *>())
        texts << l->text();
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        texts << b->text() << b->toolTip();
    for (QComboBox *c : root->findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
    for (QTreeView *v : root->findChildren<QTreeView *>()) {
        QAbstractItemModel *m = v->model();
        for (int c = 0; c < m->columnCount(v->rootIndex()); ++c)
            texts << m->headerData(c, Qt::Horizontal).toString();
        // Cells start from column 1 because column 0 holds the entry names, which may be Latin,
        // while every header cell, that column's included, is still checked.
        for (int r = 0; r < m->rowCount(v->rootIndex()); ++r)
            for (int c = 1; c < m->columnCount(v->rootIndex()); ++c)
                texts << m->index(r, c, v->rootIndex()).data().toString();
    }
    return texts;
}

// Latin words that are not file names, patterns or size units.
QStringList english(const QStringList &texts, const QStringList &allowed)
{
    // Two or more Latin letters in a row make a word, so a lone letter or plain digits pass; any
    // text still holding such a run is returned whole.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList found;
    for (QString t : texts) {
        // Allowed strings are cut out in list order, so a longer one must come before any it
        // contains: with "report.pdf" listed before "pdf", the file name goes whole instead of
        // leaving "report." behind to be flagged.
        for (const QString &a : allowed)
            t.remove(a);
        // Size units as whole words are dropped, so "2.9 KB" shrinks to "2.9 " and passes.
        t.remove(QRegularExpression(QStringLiteral("\\b[KMGT]B\\b")));
        if (t.contains(word))
            found << t;
    }
    return found;
}

TEST(ChineseDialogs, FileDialogsListAndLabelInChinese)
{
    // Under another locale Qt could show Chinese by itself and the test would prove nothing, so it
    // fails here instead.
    ASSERT_EQ(qgetenv("LANG"), QByteArray("C.UTF-8"));
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    for (const char *name : {"report.pdf", "table.xls"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 3000 bytes is 3000 / 1024 ≈ 2.93 KiB, which must show as "2.9 KB" in the size column.
        file.write(QByteArray(3000, 'x'));
    }
    // What may stay Latin: the folder's path, file names, extensions and filter patterns.
    const QStringList names{dir.path(),
                            QStringLiteral("folder"),
                            QStringLiteral("report.pdf"),
                            QStringLiteral("table.xls"),
                            QStringLiteral("PDF"),
                            QStringLiteral("pdf"),
                            QStringLiteral("XLS"),
                            QStringLiteral("xlsS"),
                            QStringLiteral("xls")};

    struct Case {
        const char *name;
        std::function<void()> open;
    };
    EvDialogMessages dialogs;
    // Each case opens a different file dialog through EvDialogMessages; the modal hook below
    // inspects it and closes it.
    const Case cases[] = {
        {"save",
         [&] { dialogs.SaveFileName(QStringLiteral("pdf"), QStringLiteral("PDF檔 (*.pdf)|*.pdf"), dir.path(), {}); }},
        {"open several", [&] { dialogs.OpenFiles(QStringLiteral("上傳檔案"), QString(), true); }},
        {"open by extension", [&] { dialogs.SelectFileByExt(QStringLiteral("xls")); }},
    };
    for (const Case &c : cases) {
        QStringList texts;
        QString date;
        // Runs while the dialog is modal: it points the dialog at the temporary folder and
        // switches to the detail view so that the size, type and date columns are filled.
        auto guard = probe::whenModal([&](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            ASSERT_NE(fd, nullptr);
            fd->setDirectory(dir.path());
            fd->setViewMode(QFileDialog::Detail);
            QTreeView *view = fd->findChild<QTreeView *>(QStringLiteral("treeView"));
            ASSERT_NE(view, nullptr);
            // The folder is read in the background: the subfolder and at least one file.
            for (int i = 0; i < 300 && view->model()->rowCount(view->rootIndex()) < 2; ++i)
                QTest::qWait(10);
            // The wait above gives up after 300 × 10 ms, about three seconds, and then this check
            // fails.
            EXPECT_GE(view->model()->rowCount(view->rootIndex()), 2) << c.name;
            texts = visibleTexts(fd);
            // Column 3 of the file system model is the modification date; row 0 is whichever entry
            // sorts first.
            date = view->model()->index(0, 3, view->rootIndex()).data().toString();
            // Rejecting closes the dialog, which lets c.open() return.
            fd->reject();
        });
        c.open();
        guard.reset();
        EXPECT_EQ(english(texts, names), QStringList()) << c.name;
        EXPECT_TRUE(texts.contains(QStringLiteral("資料夾"))) << c.name;
        // Only one of the two type texts is required, since a dialog may filter its listing down
        // to PDF or to XLS files.
        EXPECT_TRUE(texts.contains(QStringLiteral("PDF 檔案")) || texts.contains(QStringLiteral("XLS 檔案"))) << c.name;
        EXPECT_TRUE(texts.contains(QStringLiteral("2.9 KB"))) << c.name;
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d$")).match(date).hasMatch())
            << date.toStdString();
    }
}

TEST(ChineseDialogs, SizesTypesAndTimesOfFiles)
{
    // Each size is paired with its text: 5 MiB plus 300 KiB is 5 549 056 bytes, 5.29 MiB, shown as
    // "5.3 MB"; 1023 still counts in bytes while 1024 switches to KB; 5 << 50 bytes stays in TB as
    // 5120.0, TB being the largest unit.
    const struct {
        qint64 bytes;
        const char *text;
    } sizes[] = {{0, "0 位元組"},
                 {1023, "1023 位元組"},
                 {1024, "1.0 KB"},
                 {1536, "1.5 KB"},
                 {5 * 1024 * 1024 + 300 * 1024, "5.3 MB"},
                 {3LL << 40, "3.0 TB"},
                 {5LL << 50, "5120.0 TB"}};
    for (const auto &s : sizes)
        EXPECT_EQ(evmessages::fileSizeText(s.bytes), QString::fromUtf8(s.text)) << s.bytes;
    // Month, day, hour and minute are zero-padded to two digits.
    EXPECT_EQ(evmessages::fileTimeText(QDateTime(QDate(2026, 1, 5), QTime(9, 7))), QStringLiteral("2026/01/05 09:07"));
    EXPECT_EQ(evmessages::fileTimeText(QDateTime()), QString());
}

// The file dialog leaves no QtProject.conf in the user's configuration folder (the client's
// application object keeps Qt from writing one): the client keeps no settings file.
TEST(ChineseDialogs, AFileDialogLeavesNoSettingsFile)
{
    QTemporaryDir config, dir;
    // Qt is pointed at an empty temporary configuration folder, so anything the dialog writes
    // shows up there; the old value is kept for restoring.
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    EvDialogMessages dialogs;
    for (const bool accept : {false, true}) {
        auto guard = probe::whenModal([&](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            ASSERT_NE(fd, nullptr);
            if (!accept) {
                fd->reject();
                return;
            }
            auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("檢修申報書.pdf"));
            static_cast<QDialog *>(fd)->accept();
        });
        dialogs.SaveFileName(QStringLiteral("pdf"), QStringLiteral("PDF檔 (*.pdf)|*.pdf"), dir.path(), {});
    }
    // A null value means the variable was unset before, so it is unset again rather than set to an
    // empty string.
    before.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", before);
    // Hidden entries are listed too, so a dot folder left behind would also fail the check.
    const QStringList written = QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_TRUE(written.isEmpty()) << written.join(u' ').toStdString();
}

// The calendar a date edit drops down names its months and days in Chinese.
TEST(ChineseDialogs, TheDateEditsCalendarIsChinese)
{
    QWidget window;
    auto *date = new TevDateEdit(&window);
    window.show();
    // Opens the drop-down calendar, which is then looked up by its object name.
    date->DropDown();
    auto *calendar = date->findChild<QCalendarWidget *>(QStringLiteral("calendar"));
    ASSERT_NE(calendar, nullptr);
    calendar->setSelectedDate(QDate(2026, 1, 5));
    // Showing January 2026 makes "1月" the month name the checks expect.
    calendar->setCurrentPage(2026, 1);
    probe::settle();
    QStringList texts = visibleTexts(calendar);
    // The day names come from the first row of the calendar's table model, since they are not
    // labels or buttons.
    QAbstractItemModel *days = calendar->findChild<QTableView *>()->model();
    for (int c = 0; c < days->columnCount(); ++c)
        texts << days->index(0, c).data().toString(); // the row of day names
    EXPECT_EQ(english(texts, {}), QStringList());
    EXPECT_TRUE(texts.contains(QStringLiteral("1月"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("週一"))) << texts.join(u'|').toStdString();
    calendar->close();
}

} // namespace
