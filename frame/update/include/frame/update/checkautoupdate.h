#pragma once

#include <QString>

// The update step of the program start, against the application server's base address aHttp.
// programPath is the client's own file (the first command-line entry). When the service
// holds a newer client, the updater is brought up to date and started with the update
// address and the client's file name, and the result is false: the client ends and the
// updater replaces it. Any failure shows kUpdateFailedMessage and gives false.
bool CheckAutoUpdate(const QString &aHttp, const QString &programPath);
// The same without catching: errors pass to the caller.
bool ExecAutoUpdate(const QString &aHttp, const QString &programPath);

// Brings the card libraries of the program folder up to the versions the login needs. Errors
// pass to the caller.
void UpdateCardLibraries(const QString &aHttp, const QString &programFolder);
// The encrypted connection's libraries need no update here: the HTTP channel (cpp-httplib)
// uses the system's OpenSSL and its trusted certificates, which the system keeps current.
// Kept as the step the start runs for "https".
void UpdateSSLLibraries(const QString &aHttp, const QString &programFolder);

inline const QString kUpdateFailedMessage = QStringLiteral("系統無法執行,可能原因如下\n"
                                                           "1.無法更新系統(請重試以管理者身份執行)\n"
                                                           "2.無法連線網路(請檢查是否可上網)\n"
                                                           "3.伺服器停機或維護");
