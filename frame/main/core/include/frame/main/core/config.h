#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>

// What the frame is started with. main() fills it from the build and the command line; tests
// build it directly.
struct FrameConfig {
    // Scheme, host and port of the application server, no trailing "/".
    QString baseUrl = defaultBaseUrl();
    // The command line as the program got it (program name first).
    QStringList arguments;
    // Where the program and its libraries lie.
    QString programDir;
    // The diagnostic marker's path; empty: the fixed default.
    QString markerPath;

    static QString defaultBaseUrl(); // compiled in
};

inline const QString kBusinessPath = QStringLiteral("/VeltraQorSvrISAPI.dll/bin");
inline const QString kApplicationTitle = QStringLiteral("霽嶺市防火管理申報系統");

// Given as the first parameter, it becomes the session's client identifier and lets the login
// skip the PIN. That also means whoever holds someone's card can log in as them without the
// PIN; the server's operators rely on it for acceptance tests, so it stays.
inline const QString kTestAccessCode = QStringLiteral("{5A2E7C91-3D4B-4F60-8B1A-2C9D0E7F6A35}");

// Whether this build accepts the code at all (the CMake option FIRE_TEST_ACCESS_CODE).
inline constexpr bool kTestAccessCodeAccepted = FIRE_TEST_ACCESS_CODE;

// Whether the command line (program name first) starts with the test access code.
bool HasTestAccessCode(const QStringList &arguments);
// The session's client identifier: the test access code when given, else a new one.
QUuid SessionClientId(const QStringList &arguments);
// The base address without trailing slashes.
QString NormalizedBaseUrl(const QString &url);
