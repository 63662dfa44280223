// The declaration's preview and the acceptance receipt saved as PDF files, and the return
// history with its printout.
#include "ccmwindowfixture.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPrintPreviewDialog>

#include "declarations/window/historydialog.h"
#include "library/reports/core/coderep.h"
#include "library/reports/core/prepared.h"
#include "library/reports/preview.h"
#include "library/ui/evaction.h"
#include "library/ui/eveditors.h"
#include "library/ui/evlayoutgroup.h"
#include "library/ui/evmessages.h"
#include "library/ui/grids/evgrid.h"
#include "library/window/statusbar.h"
#include "tests/pdf/pdftext.h"

namespace ccmwindow {
namespace {

// Copies the bytes into the vector form that pdftext::File is given.
std::vector<std::uint8_t> bytes(const QByteArray &a)
{
    return std::vector<std::uint8_t>(a.begin(), a.end());
}

// An unreadable file gives the marker "<missing>", so a comparison with it fails visibly instead
// of matching an empty array.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Puts known contents at a path, so a test can tell whether saving replaced the file or left it
// alone.
void writeFile(const QString &path, const QByteArray &contents)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(contents);
}

// Fixture shared by the two documents, the declaration preview and the acceptance receipt, which
// run through the same save-and-open path.
class DocumentsTest : public CcmWindowTest
{
protected:
    // Describes one document: the button that asks for it and the case it needs. It also holds the
    // file name the save dialog suggests, the service call that fetches the same PDF directly, and
    // the department call that makes the next answer empty. The last two fields are the message
    // shown in that case and the texts the PDF must contain.
    struct Document {
        const char *button;
        QString key;
        const char *fileName;
        QByteArray (IQorService::*operation)(const QString &);
        void (fireserver::declarations::Department::*empty)();
        const char *missing;
        std::vector<const char *> shows;
    };
    // The preview needs a case still being edited, and the receipt needs an accepted one.
    std::vector<Document> documents() const
    {
        return {{"申報書預覽",
                 kEditingCase,
                 "檢修申報書.pdf",
                 &IQorService::PreViewCCM,
                 &fireserver::declarations::Department::failNextPreview,
                 "檢修申報書未產生",
                 {"預覽", "霽光商行"}},
                {"受理單",
                 kAcceptedCase,
                 "檢修申報受理單.pdf",
                 &IQorService::PrintAcceptCCM,
                 &fireserver::declarations::Department::failNextReceipt,
                 "檢修申報受理單未產生",
                 {"檢修申報受理單", "松濤補習班"}}};
    }
    // Lists every case of the user, accepted ones included.
    TCCMForm &listAll()
    {
        TCCMForm &w = window();
        probe::type(w.edSBMName, QStringLiteral("%"));
        probe::trigger(&w, u("重新讀取"));
        return w;
    }
    // The status bar's hint text; each test expects it empty once the action is over.
    QString hint() { return main().StatusBar->HintPanel()->text(); }
};

TEST_F(DocumentsTest, SavedUnderTheChosenNameWithTheServersBytesAndOpenedOnce)
{
    TCCMForm &w = listAll();
    // The first dialog starts in the documents folder (or where the user last saved in this run),
    // not in the program's folder; the next where the user saved.
    QString startsIn = SaveFolder();
    EXPECT_NE(startsIn, folder.path());
    for (const Document &d : documents()) {
        opened.clear();
        locate(d.key);
        const QString path = scratchPath(u("存放") + u(d.fileName));
        // The path already holds other contents, so the %PDF- check below shows that saving
        // replaced them.
        writeFile(path, "an older file");
        probe::DialogScript script;
        script.file(path);
        probe::trigger(&w, u(d.button));
        // Exactly one dialog is expected, the save dialog, asked for a .pdf file with "pdf" as its
        // default extension.
        ASSERT_EQ(script.calls().size(), 1) << d.button;
        const probe::Call save = script.calls().at(0);
        EXPECT_EQ(save.kind, QStringLiteral("SaveFileName"));
        EXPECT_EQ(save.caption, u("PDF檔 (*.pdf)|*.pdf"));
        EXPECT_EQ(save.message, QStringLiteral("pdf"));
        EXPECT_EQ(save.folder, startsIn);
        // The next document's dialog is expected to open in the folder this file was saved to.
        startsIn = QFileInfo(path).absolutePath();
        EXPECT_EQ(save.fileName, u(d.fileName));

        const QByteArray saved = readFile(path);
        ASSERT_TRUE(saved.startsWith("%PDF-")) << d.button;
        const std::string text = pdftext::File(bytes(saved)).text();
        // The saved file is compared, by its text, with the PDF fetched straight from the service
        // through the member pointer for the same key.
        EXPECT_EQ(text, pdftext::File(bytes((*main().QorService.*d.operation)(d.key))).text()) << d.button;
        for (const char *s : d.shows)
            EXPECT_NE(pdftext::squeezed(text).find(s), std::string::npos) << s;
        // The saved file is opened exactly once, with the saved path and the same bytes.
        ASSERT_EQ(opened.size(), 1) << d.button;
        EXPECT_EQ(opened.at(0).path, path);
        EXPECT_EQ(opened.at(0).contents, saved);
        EXPECT_TRUE(hint().isEmpty());
    }
}

// Without a program for PDF files the document is saved all the same, and the user is told
// where it is.
TEST_F(DocumentsTest, WithoutAProgramTheUserIsToldWhereTheFileIs)
{
    TCCMForm &w = listAll();
    for (const Document &d : documents()) {
        locate(d.key);
        const QString path = scratchPath(u("無程式") + u(d.fileName));
        // While `bare` exists, no desktop program is found for the file. The save still happens,
        // and a second call, a message dialog, gives kNoProgramMessage filled in with the path.
        recorders::NoDesktopPrograms bare;
        probe::DialogScript script;
        script.file(path).acknowledge();
        probe::trigger(&w, u(d.button));
        ASSERT_EQ(script.calls().size(), 2) << d.button;
        EXPECT_EQ(script.calls().at(1).kind, QStringLiteral("ShowMessageDialog")) << d.button;
        EXPECT_EQ(script.messages().last(), kNoProgramMessage.arg(path)) << d.button;
        EXPECT_TRUE(readFile(path).startsWith("%PDF-")) << d.button;
        EXPECT_TRUE(hint().isEmpty());
    }
}

TEST_F(DocumentsTest, AnEmptyAnswerLeavesNoFileAndSaysSo)
{
    TCCMForm &w = listAll();
    for (const Document &d : documents()) {
        opened.clear();
        locate(d.key);
        const QString path = scratchPath(u(d.fileName));
        writeFile(path, "kept");
        (department().*d.empty)();
        probe::DialogScript script;
        script.file(path).acknowledge();
        probe::trigger(&w, u(d.button));
        EXPECT_EQ(script.messages().last(), u(d.missing));
        // An empty answer leaves the existing file as it was, "kept", and nothing is opened.
        EXPECT_EQ(readFile(path), QByteArray("kept"));
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(hint().isEmpty());
    }
}

TEST_F(DocumentsTest, ACancelledDialogAsksTheServerNothing)
{
    TCCMForm &w = listAll();
    locate(kEditingCase);
    department().failNextPreview();
    {
        probe::DialogScript script;
        // An empty file name answers the save dialog as a cancel.
        script.file(QString());
        probe::trigger(&w, u("申報書預覽"));
    }
    EXPECT_TRUE(opened.isEmpty());
    // The empty answer the server holds is still there for the next call: none was made.
    const QString path = scratchPath(QStringLiteral("p.pdf"));
    probe::DialogScript script;
    script.file(path).acknowledge();
    // This second request gets the empty answer prepared before the first, which shows the
    // cancelled request never reached the server.
    probe::trigger(&w, u("申報書預覽"));
    EXPECT_EQ(script.messages().last(), u("檢修申報書未產生"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DocumentsTest, AFailingCallIsShownAndTheHintCleared)
{
    TCCMForm &w = listAll();
    locate(kAcceptedCase);
    // The case is marked returned on the server while the list still shows it accepted, so asking
    // for its receipt fails. The failure ends in a message dialog, with no file written and
    // nothing opened.
    sql("UPDATE ccm_case SET IBSTATUS = '已退件' WHERE CCMID = '" + kAcceptedCase.toStdString() + "'");
    const QString path = scratchPath(QStringLiteral("r.pdf"));
    probe::DialogScript script;
    script.file(path).acknowledge();
    probe::trigger(&w, u("受理單"));
    EXPECT_EQ(script.calls().last().kind, QStringLiteral("ShowMessageDialog"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(hint().isEmpty());
}

// ---------------------------------------------------------------- return history

class HistoryTest : public DocumentsTest
{
protected:
    const QString longMemo = u("平面圖不清楚，請重新上傳；另請補附滅火器現場照片、緊急照明設備檢查照片及各樓層避難方向"
                               "指示燈位置圖，並確認樓地板面積與使用執照所載相符後再行申報，謝謝配合。");

    // Adds a second return to kReturnedCase, dated 2026-02-03. Its memo is long enough to wrap in
    // the printout.
    void addLongReturn()
    {
        sql("INSERT INTO ccm_history (CCMID, BACKDATE, SENDDATE, BACKUSER, BACKMEMO) VALUES ('"
            + kReturnedCase.toStdString() + "', '2026-02-03 09:00:00.000', '2026-02-01 10:00:00.000', '林承辦', '"
            + longMemo.toStdString() + "')");
    }
};

TEST_F(HistoryTest, TheDialogShowsTheCasesReturnsAndPrintsThem)
{
    addLongReturn();
    TCCMForm &w = window();
    locate(kReturnedCase);
    QStringList columns;
    int records = -1;
    bool printEnabled = false;
    bool previewShown = false;
    QSize size;
    // The handler runs when the history dialog comes up modally. It records what the test checks
    // and then rejects the dialog so the trigger below returns.
    auto guard = probe::whenModal([&](QDialog *dialog) {
        size = dialog->size();
        auto *view = probe::inGroup<TevRecordGridView>(dialog, u("退件記錄"));
        for (const TevVisibleColumn &c : view->VisibleColumns())
            columns << c.caption;
        records = view->RecordCount();
        // Action states are brought up to date before print's enabled state is read.
        TevAction::updateAll();
        printEnabled = probe::action(dialog, u("印表"))->isEnabled();
        // The call fails with probe::Error unless the dialog has this button.
        probe::button(dialog, u("存檔(xls)"));
        // A second handler catches the preview that printing opens and closes it; it is reset
        // before the outer dialog is rejected.
        auto preview = probe::whenModal([&](QDialog *shown) {
            previewShown = qobject_cast<QPrintPreviewDialog *>(shown) != nullptr;
            shown->reject();
        });
        probe::trigger(dialog, u("印表"));
        preview.reset();
        dialog->reject();
    });
    probe::trigger(&w, u("退件記錄"));
    // The guard is dropped once the dialog has closed, so later modal dialogs are not handled by
    // it.
    guard.reset();
    const QSize screen = evdialog::screenSize();
    // The dialog is 1024 by 800, but no larger than the screen.
    EXPECT_EQ(size, QSize(qMin(1024, screen.width()), qMin(800, screen.height())));
    EXPECT_EQ(columns, (QStringList{u("退件日期"), u("申報日期"), u("退件人員"), u("退件理由")}));
    EXPECT_EQ(records, 2);
    EXPECT_TRUE(printEnabled);
    EXPECT_TRUE(previewShown);
}

TEST_F(HistoryTest, NoReturnsNothingToPrint)
{
    TCCMForm &w = window();
    locate(kEditingCase);
    // Starts true, so the test also fails if the handler never runs.
    bool printEnabled = true;
    auto guard = probe::whenModal([&](QDialog *dialog) {
        TevAction::updateAll();
        printEnabled = probe::action(dialog, u("印表"))->isEnabled();
        dialog->reject();
    });
    probe::trigger(&w, u("退件記錄"));
    guard.reset();
    EXPECT_FALSE(printEnabled);
}

TEST_F(HistoryTest, ThePrintoutReadsTheHeadingsAndEveryReasonALongOneStretchingItsRow)
{
    addLongReturn();
    window();
    locate(kReturnedCase);
    // The dialog is made directly, without being shown, to build its report for export.
    auto dialog = EvNew<THistoryDialog>(main(), CCMForm.data());
    const std::unique_ptr<TCodeRep> report = dialog->NewReport();

    const QString pdf = scratchPath(QStringLiteral("history.pdf"));
    ASSERT_TRUE(ExportReportToPdf(*report, pdf));
    const std::string text = pdftext::squeezed(pdftext::File(bytes(readFile(pdf))).text());
    for (const QString &s : {u("退件日期"), u("申報日期"), u("退件人員"), u("退件理由"), u("陳承辦"), u("林承辦"),
                             u("平面圖不清楚，請重新上傳"), u("2026/02/03")})
        EXPECT_NE(text.find(s.toStdString()), std::string::npos) << s.toStdString() << " in " << text;
    // The long reason wraps inside its column; its whole text is printed.
    QString memo = longMemo;
    // The same punctuation is removed from the memo and from the printed text, so only the
    // characters are compared; the first 20 must appear.
    memo.remove(u'，').remove(u'；').remove(u'。').remove(u'、');
    QString printed = QString::fromStdString(text);
    printed.remove(u'，').remove(u'；').remove(u'。').remove(u'、');
    EXPECT_TRUE(printed.contains(memo.left(20)));

    // Laid out: the row of the long reason is as high as its wrapped text, every cell of it.
    const reports::PreparedReport pages = reports::prepareReport(*report);
    ASSERT_EQ(pages.pages.size(), 1u);
    std::vector<QRectF> longRow;
    // Collects the rects of the cells holding 林承辦 and the memo's end. Exactly two are expected:
    // the user cell and the wrapped reason cell of the same row.
    for (const reports::PreparedText &t : pages.pages[0].texts)
        if (t.lines.join(QString()).contains(u("林承辦")) || t.lines.join(QString()).contains(u("謝謝配合")))
            longRow.push_back(t.rect);
    ASSERT_EQ(longRow.size(), 2u);
    // The wrapped memo makes its cell taller than 5.5. The user cell next to it must match that
    // height and top, so the whole row stretches.
    EXPECT_GT(longRow[1].height(), 5.5);
    EXPECT_DOUBLE_EQ(longRow[0].height(), longRow[1].height());
    EXPECT_DOUBLE_EQ(longRow[0].top(), longRow[1].top());
}

} // namespace
} // namespace ccmwindow
