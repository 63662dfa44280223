/*
 * Routes every desktop request through one replaceable ShellOpener, held in a function-local
 * static that starts as the desktop one. The free functions wrap its calls and turn any exception
 * into false. They also add the user dialogs for when nothing takes a file or an address.
 * ShellOpenFile chains ShellOpen, a yes/no question, the save dialog and MoveFileReplacing.
 */
#include "library/window/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "library/ui/evmessages.h"
#include "platform/files/replace.h"

bool DesktopShellOpener::openDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopShellOpener::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopShellOpener::startProgram(const QString &program, const QStringList &arguments)
{
    // The started program is detached from this process; the result only says whether it started,
    // not how it ended.
    return QProcess::startDetached(program, arguments);
}

namespace {

std::unique_ptr<ShellOpener> &opener()
{
    static std::unique_ptr<ShellOpener> current = std::make_unique<DesktopShellOpener>();
    return current;
}

} // namespace

ShellOpener &CurrentShellOpener()
{
    return *opener();
}

std::unique_ptr<ShellOpener> SetShellOpener(std::unique_ptr<ShellOpener> replacement)
{
    // The returned pointer hands the caller ownership of the replaced opener, which may be the
    // desktop one.
    std::unique_ptr<ShellOpener> previous = std::move(opener());
    opener() = replacement ? std::move(replacement) : std::make_unique<DesktopShellOpener>();
    return previous;
}

bool ShellOpen(const QString &aFile, const QStringList &)
{
    // A document goes to the program the desktop associates with it, whatever its permission
    // bits say: a downloaded or attached file is never started as a program here.
    try {
        return CurrentShellOpener().openDocument(aFile);
    } catch (...) {
        return false; // shell failures are reported through the result only
    }
}

bool StartProgram(const QString &aProgram, const QStringList &aParams)
{
    try {
        // A relative program path is resolved against the current working directory before the
        // opener sees it.
        return CurrentShellOpener().startProgram(QFileInfo(aProgram).absoluteFilePath(), aParams);
    } catch (...) {
        return false;
    }
}

bool MoveFileReplacing(const QString &from, const QString &to)
{
    try {
        // encodeName gives each path in the local 8-bit encoding the file system uses; a failure
        // raised as std::exception becomes false.
        platform::files::moveFileReplacing(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString());
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool ShellOpenFile(const QString &aFile)
{
    if (ShellOpen(aFile))
        return true;
    if (!AskYesNo(kCannotOpenQuestion))
        return false;
    const QFileInfo info(aFile);
    const QString ext = info.suffix();
    // For example, "report.pdf" gives the extension "pdf" and the filter ".pdf files|*.pdf"; a
    // name without an extension gets "files|*".
    const QString filter = ext.isEmpty() ? QStringLiteral("files|*") : QStringLiteral(".%1 files|*.%1").arg(ext);
    const QString target = SaveFileName(ext, filter, QString(), info.fileName());
    // An empty name means the dialog was cancelled, so the file stays where it was.
    if (target.isEmpty())
        return true;
    if (!MoveFileReplacing(aFile, target)) {
        ShowMessageDialog(QStringLiteral("檔案無法存至 %1, 原檔保留於 %2").arg(target, aFile));
        return true; // the caller must not delete the only copy
    }
    // The file now lives only at the target, so the caller's path no longer holds it.
    return false;
}

bool OpenUrl(const QString &aUrl)
{
    const QUrl url(aUrl, QUrl::TolerantMode);
    // Text that does not parse, or is empty, returns false without asking the opener, so
    // OpenUrlOrTell then shows the address to the user.
    if (!url.isValid() || url.isEmpty())
        return false;
    try {
        return CurrentShellOpener().openUrl(url);
    } catch (...) {
        return false;
    }
}

bool OpenUrlOrTell(const QString &aUrl)
{
    if (OpenUrl(aUrl))
        return true;
    ShowMessageDialog(kNoBrowserMessage.arg(aUrl));
    return false;
}

bool ShellOpenOrTell(const QString &aFile)
{
    if (ShellOpen(aFile))
        return true;
    // The path is shown with the platform's separators, for example backslashes on Windows.
    ShowMessageDialog(kNoProgramMessage.arg(QDir::toNativeSeparators(aFile)));
    return false;
}
