#include "window/shell.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "ui/evmessages.h"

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
    std::unique_ptr<ShellOpener> previous = std::move(opener());
    opener() = replacement ? std::move(replacement) : std::make_unique<DesktopShellOpener>();
    return previous;
}

bool ShellOpen(const QString &aFile, const QStringList &aParams)
{
    try {
        const QFileInfo info(aFile);
        if (info.isFile() && info.isExecutable())
            return CurrentShellOpener().startProgram(info.absoluteFilePath(), aParams);
        return CurrentShellOpener().openDocument(aFile);
    } catch (...) {
        return false; // shell failures are reported through the result only
    }
}

bool MoveFileReplacing(const QString &from, const QString &to)
{
    if (QFileInfo(from).absoluteFilePath() == QFileInfo(to).absoluteFilePath())
        return true;
    // The user confirmed replacing the target in the save dialog.
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    if (QFile::rename(from, to))
        return true;
    // rename() cannot cross file systems (the temporary folder and the user's home often differ).
    if (!QFile::copy(from, to))
        return false;
    QFile::remove(from); // a copy left behind is deleted by the caller
    return true;
}

bool ShellOpenFile(const QString &aFile)
{
    if (ShellOpen(aFile))
        return true;
    if (!AskYesNo(kCannotOpenQuestion))
        return false;
    const QString ext = QFileInfo(aFile).suffix();
    const QString filter = ext.isEmpty() ? QStringLiteral("files|*")
                                         : QStringLiteral(".%1 files|*.%1").arg(ext);
    const QString target = SaveFileName(ext, filter);
    if (target.isEmpty())
        return true;
    if (!MoveFileReplacing(aFile, target)) {
        ShowMessageDialog(QStringLiteral("檔案無法存至 %1, 原檔保留於 %2").arg(target, aFile));
        return true; // the caller must not delete the only copy
    }
    return false;
}

bool OpenUrl(const QString &aUrl)
{
    const QUrl url(aUrl, QUrl::TolerantMode);
    if (!url.isValid() || url.isEmpty())
        return false;
    try {
        return CurrentShellOpener().openUrl(url);
    } catch (...) {
        return false;
    }
}
