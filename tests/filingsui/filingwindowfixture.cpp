/*
 * Implements the filing-window fixture's helpers and recorders. The constructor installs recorders
 * for the prompts, the report viewer, the shell opener and the temporary-file opener, keeping the
 * ones they replace. The destructor closes the form, lets events settle, then puts those back in
 * reverse order. The free helpers drive windows through probe, and the lookups turn a probe::Error
 * into false. RecordingViewer flattens each shown report into millimetre memo views appended to
 * the fixture's reports.
 */
#include "filingwindowfixture.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "app/openers/moduleopeners.h"
#include "library/files.h"
#include "library/reports/core/coderep.h"
#include "library/reports/core/reportunits.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/everror.h"
#include "library/ui/grids/evgrid.h"
#include "library/upload/fileupload.h"
#include "tests/support/recorders.h"
#include "tests/support/utf8.h"

namespace filingui {

QStringList expectShownCells(const QList<ShownText> &shown, const filings::ReceiptCells &cells)
{
    QStringList texts;
    // A size mismatch is reported, and the loop still compares the common prefix; width is not
    // compared.
    EXPECT_EQ(std::size_t(shown.size()), cells.size());
    for (std::size_t i = 0; i < cells.size() && i < std::size_t(shown.size()); ++i) {
        SCOPED_TRACE(cells[i].text.toStdString());
        EXPECT_EQ(shown[int(i)].text, cells[i].text);
        EXPECT_NEAR(shown[int(i)].top, cells[i].top, 1e-6);
        EXPECT_NEAR(shown[int(i)].left, cells[i].left, 1e-6);
        EXPECT_NEAR(shown[int(i)].height, cells[i].height, 1e-6);
        texts << cells[i].text;
    }
    return texts;
}

QStringList submitCurrentCase(QWidget *window, bool confirm)
{
    probe::DialogScript script;
    script.allowMessages();
    if (confirm) // a case with problems is not asked about
        script.answer(true);
    probe::trigger(window, QStringLiteral("案件申請"));
    QStringList out;
    // Every scripted call's message is kept in order, so allowed messages appear alongside the
    // question.
    for (const probe::Call &c : script.calls())
        out << c.message;
    return out;
}

bool enabled(QWidget *root, const char *caption)
{
    probe::settle();
    return probe::action(root, u(caption))->isEnabled();
}

QStringList columnCaptions(TevRecordGridView *view)
{
    QStringList captions;
    for (const TevVisibleColumn &c : view->VisibleColumns())
        captions << c.caption;
    return captions;
}

bool has(QWidget *root, const QString &path)
{
    // Only probe::Error, raised when nothing is at the path, becomes false; any other exception
    // propagates.
    try {
        return probe::shown(probe::item(root, path));
    } catch (const probe::Error &) {
        return false;
    }
}

bool hasGroup(QWidget *root, const QString &path)
{
    try {
        return probe::shown(probe::group(root, path));
    } catch (const probe::Error &) {
        return false;
    }
}

bool hasButton(QWidget *root, const QString &caption)
{
    try {
        return probe::shown(probe::button(root, caption));
    } catch (const probe::Error &) {
        return false;
    }
}

void attachWithKinds(QWidget *editor, const QList<std::pair<QString, QString>> &files)
{
    probe::DialogScript script;
    // Queues one file choice per entry, in the order of files.
    for (const auto &file : files)
        script.files({file.first});
    script.allowMessages();
    // The handler runs when the upload dialog opens modally from the trigger below, so guard must
    // stay alive past it; a failed ASSERT only leaves the lambda.
    auto guard = probe::whenModal([&](QDialog *shown) {
        auto *dialog = qobject_cast<TFileUploadWithCodeDialog *>(shown);
        ASSERT_NE(dialog, nullptr);
        for (const auto &file : files) {
            probe::choose(dialog->edKind, file.second);
            probe::trigger(shown, u("新增"));
        }
        probe::trigger(shown, u("確認上傳"));
    });
    probe::trigger(editor, u("附件/新增"));
}

QStringList texts(const QList<ShownText> &shown)
{
    QStringList out;
    for (const ShownText &t : shown)
        out << t.text;
    return out;
}

QString Scratch::write(const QString &name, const QByteArray &bytes)
{
    QFile file(m_dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

QString Scratch::picture(const QString &name)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    const QString path = m_dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

namespace {

class RecordingViewer : public ReportViewer
{
public:
    explicit RecordingViewer(QList<QList<ShownText>> &shown) : m_shown(shown) {}
    // The parent is ignored; each Show appends exactly one list, so reports counts the reports
    // shown.
    void Show(const TCodeRep &report, QWidget *) override
    {
        QList<ShownText> texts;
        for (const auto &page : report.Pages())
            for (const auto &band : page->Bands())
                for (const auto &memo : band->Memos())
                    texts.append({reports::mmFromUnits(memo->Top), reports::mmFromUnits(memo->Left),
                                  reports::mmFromUnits(memo->Width), reports::mmFromUnits(memo->Height), memo->Text,
                                  memo->Style, int(memo->HAlign), int(memo->VAlign)});
        m_shown.append(texts);
    }

private:
    QList<QList<ShownText>> &m_shown;
};

// Drops milliseconds so the fixed clock holds whole seconds, e.g. 10:15:30.742 becomes 10:15:30.
QDateTime wholeSeconds(QDateTime t)
{
    const QTime time = t.time();
    t.setTime(QTime(time.hour(), time.minute(), time.second()));
    return t;
}

} // namespace

FilingWindowTest::FilingWindowTest() : clock(wholeSeconds(QDateTime::currentDateTime()))
{
    // Each install returns the previous object, which is kept for the destructor to restore.
    m_prompts = DataSetPrompts::install(recorders::windowPrompts(refusals));
    m_viewer = ReportViewer::install(std::make_unique<RecordingViewer>(reports));
    m_shell = SetShellOpener(std::make_unique<recorders::ShellRecorder>(nullptr, &openedUrls));
    // The file is read when it is opened, recording its name, contents and path, and the open
    // always reports success with no delay.
    SetTempFileOpener(
        [this](const QString &path) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            openedFiles.append({QFileInfo(path).fileName(), file.readAll(), path});
            return true;
        },
        std::chrono::milliseconds(0));
}

FilingWindowTest::~FilingWindowTest()
{
    // The window goes first and its pending events are handled while the recorders are still
    // installed.
    form.reset();
    probe::settle();
    // Restores an opener that calls ShellOpenFile, not whatever opener was set before the fixture.
    SetTempFileOpener([](const QString &path) { return ShellOpenFile(path); });
    SetShellOpener(std::move(m_shell));
    ReportViewer::install(std::move(m_viewer));
    DataSetPrompts::install(std::move(m_prompts));
}

TMainForm &FilingWindowTest::main()
{
    // Openers are installed only when the form is first opened, so later calls return it
    // unchanged.
    if (form)
        return *form;
    TMainForm &m = open();
    InstallModuleOpeners(m);
    return m;
}

} // namespace filingui
