#pragma once

#include <QString>

// Files the update service delivers, under the names this platform gives them. The wire
// carries the local names.
inline const QString kUpdaterFile = QStringLiteral("UpdateCln");
inline const QString kSigningLibraryFile = QStringLiteral("HiSecure.dll");
inline const QString kPkcs11ModuleFile = QStringLiteral("HiCOSPKCS11.dll");

// The least versions of the card libraries the login needs.
inline const QString kSigningLibraryVersion = QStringLiteral("7.0.7.0");
inline const QString kPkcs11ModuleVersion = QStringLiteral("3.0.1.41495");

// The local name of a file the update names by its Windows name ("UpdateCln.exe" is our
// updater; the card libraries keep their names, the stand-in signing library and the link to
// the card's PKCS#11 module carry them). Unknown names pass unchanged.
QString LocalFileName(const QString &windowsName);

// Pieces of a download, and the progress step per piece.
inline constexpr int kUpdatePieceSize = 102400;

// Paths of the update service under the application server's base address: the encrypted
// one when the address contains "https" anywhere (case-sensitive).
inline const QString kPlainUpdatePath = QStringLiteral("/UpdateISAPI.dll/bin");
inline const QString kEncryptedUpdatePath = QStringLiteral("/UpdateSSLAPI.dll/Bin");
QString UpdateServiceUrl(const QString &aHttp);
