/*
 * The start-up update step. ExecAutoUpdate checks the client's own file against the service. When
 * a newer one exists, it first refreshes the updater program, then starts it with the update
 * address and the client's file name. It returns false so that the caller ends. CheckAutoUpdate
 * wraps it and turns any exception into the failure message.
 */
#include "frame/update/checkautoupdate.h"

#include <QFileInfo>

#include "frame/update/autoupdateprogress.h"
#include "frame/update/core/filenames.h"
#include "frame/update/core/version.h"
#include "library/ui/evmessages.h"
#include "library/window/shell.h"

bool CheckAutoUpdate(const QString &aHttp, const QString &programPath)
{
    try {
        return ExecAutoUpdate(aHttp, programPath);
    } catch (...) {
        ShowMessageDialog(kUpdateFailedMessage);
        return false;
    }
}

bool ExecAutoUpdate(const QString &aHttp, const QString &programPath)
{
    const QFileInfo program(programPath);
    const QString folder = program.absolutePath();
    TAutoUpdateProgress update(aHttp, folder);
    // The same case-sensitive "https" test as UpdateServiceUrl.
    if (aHttp.contains(QStringLiteral("https")))
        UpdateSSLLibraries(aHttp, folder);
    // True means the client is current and may go on.
    if (!update.IsNewer(programPath))
        return true;
    const QString updater = folder + QLatin1Char('/') + LocalFileName(QStringLiteral("UpdateCln.exe"));
    // The updater is downloaded only when the service holds a newer one; a current local updater
    // is used as it is.
    update.CheckUpdate(updater);
    // Unlike a shell that cannot tell, a failed start is reported: the user would otherwise
    // see the program vanish.
    if (!StartProgram(updater, {UpdateServiceUrl(aHttp), program.fileName()}))
        throw UpdateError(QStringLiteral("無法啟動更新程式 %1").arg(updater));
    return false;
}

void UpdateCardLibraries(const QString &aHttp, const QString &programFolder)
{
    TAutoUpdateProgress update(aHttp, programFolder);
    // Each library is compared locally with its least version; a missing file is downloaded.
    update.UpdateToVersion(kSigningLibraryFile, kSigningLibraryVersion);
    update.UpdateToVersion(kPkcs11ModuleFile, kPkcs11ModuleVersion);
}

void UpdateSSLLibraries(const QString &, const QString &) {}
