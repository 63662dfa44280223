/*
 * Routes the program's yes/no questions, message boxes and file pickers through one replaceable
 * EvMessages service, whose default EvDialogMessages builds the dialogs. The free functions all go
 * through EvMessages::current(), which creates the default service on first use; install swaps in
 * another and hands back the one it replaced. SaveFileName remembers the folder of the last saved
 * file for the rest of the run. File dialogs are Qt's own widget over a proxy model that writes
 * sizes, types and times in fixed formats, and filters written as pipe-separated description and
 * pattern pairs are turned into Qt's form.
 */
#include "library/ui/evmessages.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStandardPaths>
#include <QStringList>
#include <QStyle>
#include <QTreeView>

#include <iterator>

#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/evdialog.h"
#include "library/ui/eveditors.h"
#include "library/ui/evlayoutcontrol.h"
#include "library/ui/evlayoutgroup.h"

namespace {

std::unique_ptr<EvMessages> &slot()
{
    // The one service of the run; empty until current() or install() fills it.
    static std::unique_ptr<EvMessages> service;
    return service;
}

// The folder the user last saved a file into in this run; kept in memory only.
QString &lastSaveFolder()
{
    static QString folder;
    return folder;
}

// The file list of a file dialog with its sizes, types and dates written the Taiwanese way whatever the
// system's locale (the file system model writes them in the system's language).
class FileListTexts : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        // Only display texts of columns 1 to 3 are replaced, and only over a file system model;
        // column 1 keeps Qt's text for folders, and every other role or column passes through.
        if (role == Qt::DisplayRole && files && index.isValid()) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == 1 && !files->isDir(source))
                return evmessages::fileSizeText(files->size(source));
            if (index.column() == 2)
                return evmessages::fileTypeText(files->fileInfo(source));
            if (index.column() == 3)
                return evmessages::fileTimeText(files->lastModified(source));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt sizes the file list's columns for its own texts ("10/29/81 02:02PM"): ours are wider in our
// fonts, and each column is made as wide as the widest text FileListTexts writes in it and its
// caption, so that none is cut.
void fitFileListColumns(QFileDialog &dialog)
{
    // The list is found by its object name inside the Qt dialog; when it or its model is missing
    // the columns stay as Qt sized them.
    auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!list || !list->model())
        return;
    QHeaderView *header = list->header();
    const QFontMetrics cells(list->font());
    const QFontMetrics captions(header->font());
    // An item keeps a margin each side of its text; a header section its padding and sort mark.
    const int cellMargin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 4;
    const int captionMargin = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header)
        + list->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + 4;
    // Sample texts stand for the widest each column can show: 1023 bytes, and a size just over
    // 1023 TB, which the unit loop leaves in TB as "1023.0 TB"; a long suffix type and the folder
    // word; a time with two-digit month, day and hour.
    const struct {
        int column;
        QStringList widest;
    } columns[] = {
        {1, {evmessages::fileSizeText(1023), evmessages::fileSizeText(1023LL * 1024 * 1024 * 1024 + 1)}},
        {2, {QStringLiteral("XLSX 檔案"), evmessages::fileTypeText(QFileInfo(QStringLiteral(".")))}},
        {3, {evmessages::fileTimeText(QDateTime(QDate(2026, 12, 28), QTime(20, 28)))}},
    };
    for (const auto &c : columns) {
        if (c.column >= header->count())
            continue;
        const QString caption = list->model()->headerData(c.column, Qt::Horizontal).toString();
        int need = captions.horizontalAdvance(caption) + captionMargin;
        for (const QString &text : c.widest)
            need = std::max(need, cells.horizontalAdvance(text) + cellMargin);
        // Sections are only widened, never narrowed, so a wider width Qt already gave stays.
        if (header->sectionSize(c.column) < need)
            header->resizeSection(c.column, need);
    }
}

// Qt's own file dialog (the desktop's may speak another language) over FileListTexts, owned by
// the active window so that it stays above the dialog that asked.
std::unique_ptr<QFileDialog> fileDialog(const QString &title, const QString &folder, const QString &filter)
{
    auto dialog =
        std::make_unique<QFileDialog>(QApplication::activeWindow(), title, folder, evmessages::qtFileFilter(filter));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The proxy is parented to the dialog and goes with it; the columns are fitted after it is
    // set, since the fit reads the list's model.
    dialog->setProxyModel(new FileListTexts(dialog.get()));
    fitFileListColumns(*dialog);
    return dialog;
}

} // namespace

EvMessages &EvMessages::current()
{
    // The default dialog service is created on first use, and again after install() has emptied
    // the slot.
    if (!slot())
        slot() = std::make_unique<EvDialogMessages>();
    return *slot();
}

std::unique_ptr<EvMessages> EvMessages::install(std::unique_ptr<EvMessages> service)
{
    // The replaced service, which may be empty, is returned so a caller can put it back later.
    std::unique_ptr<EvMessages> previous = std::move(slot());
    slot() = std::move(service);
    return previous;
}

bool EvDialogMessages::AskYesNo(const QString &message, bool focusOnConfirm, const QString &caption,
                                const QString &confirmText, const QString &cancelText)
{
    auto dialog = EvNew<TAskDialog>(caption, message);
    // Empty texts keep the dialog's own button captions.
    if (!confirmText.isEmpty())
        dialog->AcFinish->setText(confirmText);
    if (!cancelText.isEmpty())
        dialog->AcCancel->setText(cancelText);
    dialog->EscAsCancel = true;
    // The cast gives both branches of the choice one pointer type.
    dialog->SetActiveControl(focusOnConfirm ? static_cast<QWidget *>(dialog->bnFinish) : dialog->bnCancle);
    return dialog->Execute();
}

bool EvDialogMessages::ShowMessageDialog(const QString &message)
{
    auto dialog = EvNew<TConfirmDialog>();
    dialog->setWindowTitle(kConfirmCaption);
    dialog->EscAsCancel = true;
    // The message goes into a read-only memo filling the dialog's client area, so long texts can
    // scroll; the dialog's size is derived from the message and the screen size.
    TevLayoutGroup *group = dialog->lcDialog->NewGroup(avClient, ahClient, QString());
    TevMemoEdit *memo = group->NewMemoEdit(avClient, ahClient, QString());
    memo->setReadOnly(true);
    memo->setPlainText(message);
    dialog->resize(evdialog::messageBoxSize(message, evdialog::screenSize()));
    dialog->SetActiveControl(dialog->bnFinish);
    return dialog->Execute();
}

bool EvDialogMessages::AskDelete()
{
    auto dialog = EvNew<TAskDialog>(kConfirmCaption, kDeleteQuestion);
    dialog->EscAsCancel = true;
    // Focus starts on cancel, so Enter alone does not confirm the deletion.
    dialog->SetActiveControl(dialog->bnCancle);
    return dialog->Execute();
}

QString EvDialogMessages::SelectFileByExt(const QString &ext)
{
    const std::unique_ptr<QFileDialog> dialog = fileDialog(QString(), QString(), evmessages::selectFileFilter(ext));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog and an empty selection both give an empty string.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

QString EvDialogMessages::SaveFileName(const QString &defaultExt, const QString &filter, const QString &initialFolder,
                                       const QString &fileName)
{
    const std::unique_ptr<QFileDialog> dialog = fileDialog(QString(), initialFolder, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Qt wants the suffix without a dot, so ".xlsx" becomes "xlsx"; every dot in the text is
    // removed, not only a leading one.
    dialog->setDefaultSuffix(QString(defaultExt).remove(QLatin1Char('.')));
    if (!fileName.isEmpty())
        dialog->selectFile(fileName);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

QStringList EvDialogMessages::OpenFiles(const QString &title, const QString &filter, bool multiSelect)
{
    const std::unique_ptr<QFileDialog> dialog = fileDialog(title, QString(), filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // A cancelled dialog gives an empty list.
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles();
}

bool AskYesNo(const QString &message, bool focusOnConfirm, const QString &caption, const QString &confirmText,
              const QString &cancelText)
{
    return EvMessages::current().AskYesNo(message, focusOnConfirm, caption, confirmText, cancelText);
}

bool AskYesNoTwice(const QString &message)
{
    // The second question, the message behind a prefix, is asked only after the first is
    // confirmed; both start with focus on cancel.
    return AskYesNo(message, false, kConfirmCaption) && AskYesNo(kSecondConfirm + message, false, kConfirmCaption);
}

bool AskDelete()
{
    return EvMessages::current().AskDelete();
}

bool ShowMessageDialog(const QString &message)
{
    return EvMessages::current().ShowMessageDialog(message);
}

QString SelectFileByExt(const QString &ext)
{
    return EvMessages::current().SelectFileByExt(ext);
}

QString SaveFolder()
{
    // The remembered folder is used only while it still exists as a directory; otherwise the
    // documents folder, or the home folder when that is missing too.
    if (const QString &last = lastSaveFolder(); !last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString SaveFileName(const QString &defaultExt, const QString &filter, const QString &initialFolder,
                     const QString &fileName)
{
    // An empty initial folder falls back to SaveFolder(); only a chosen file updates the
    // remembered folder, so a cancel leaves it unchanged.
    const QString path = EvMessages::current().SaveFileName(
        defaultExt, filter, initialFolder.isEmpty() ? SaveFolder() : initialFolder, fileName);
    if (!path.isEmpty())
        lastSaveFolder() = QFileInfo(path).absolutePath();
    return path;
}

QStringList OpenFiles(const QString &title, const QString &filter, bool multiSelect)
{
    return EvMessages::current().OpenFiles(title, filter, multiSelect);
}

namespace evmessages {

QString selectFileFilter(const QString &ext)
{
    // For "xls" the filter reads "xlsS檔(*.xls)|*.xls", which qtFileFilter keeps as one entry
    // because its parentheses already hold the pattern.
    return ext + QStringLiteral("S檔(*.") + ext + QStringLiteral(")|*.") + ext;
}

QString qtFileFilter(const QString &filter)
{
    // Parts are read as description and pattern pairs; a trailing unpaired part is dropped.
    // Semicolons between patterns become spaces, so "Excel|*.xls;*.xlsx" becomes "Excel (*.xls
    // *.xlsx)", and entries are joined with ";;".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // A description already ending in parentheses that hold exactly the patterns is kept as it
        // is, so "X(*.x)|*.x" does not get its pattern twice.
        const QString description = parts.at(i);
        const QString patterns = QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses of each entry.
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('('))
            && description.mid(description.lastIndexOf(QLatin1Char('(')) + 1).chopped(1) == patterns)
            out << description;
        else
            out << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QString fileSizeText(qint64 bytes)
{
    // Below 1024 the count is written in bytes; above, each step divides by 1024 up to TB with one
    // decimal, so 1536 gives "1.5 KB" and anything past TB stays in TB.
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" 位元組");
    static constexpr const char *kUnits[] = {"KB", "MB", "GB", "TB"};
    double size = double(bytes) / 1024;
    std::size_t unit = 0;
    while (size >= 1024 && unit + 1 < std::size(kUnits)) {
        size /= 1024;
        ++unit;
    }
    return QString::number(size, 'f', 1) + QLatin1Char(' ') + QLatin1String(kUnits[unit]);
}

QString fileTypeText(const QFileInfo &info)
{
    if (info.isDir())
        return QStringLiteral("資料夾");
    // The type is the upper-cased suffix, so "a.xlsx" reads "XLSX 檔案"; a file with no suffix gets
    // the plain word.
    const QString suffix = info.suffix().toUpper();
    return suffix.isEmpty() ? QStringLiteral("檔案") : suffix + QStringLiteral(" 檔案");
}

QString fileTimeText(const QDateTime &time)
{
    // An invalid time gives an empty text; a valid one is shown in local time.
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")) : QString();
}

} // namespace evmessages
