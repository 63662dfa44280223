/*
 * Maps the Windows names the update uses to this platform's local names, and builds the
 * update-service address.
 */
#include "frame/update/core/filenames.h"

#include <array>
#include <utility>

QString LocalFileName(const QString &windowsName)
{
    static const std::array<std::pair<QString, QString>, 3> table = {{
        {QStringLiteral("UpdateCln.exe"), kUpdaterFile},
        {QStringLiteral("HiSecure.dll"), kSigningLibraryFile},
        {QStringLiteral("HiCOSPKCS11.dll"), kPkcs11ModuleFile},
    }};
    for (const auto &[windows, local] : table) {
        if (windows == windowsName)
            return local;
    }
    return windowsName;
}

QString UpdateServiceUrl(const QString &aHttp)
{
    return aHttp + (aHttp.contains(QStringLiteral("https")) ? kEncryptedUpdatePath : kPlainUpdatePath);
}
