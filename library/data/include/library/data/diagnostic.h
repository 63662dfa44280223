#pragma once

#include <QString>

// The diagnostic mode: true while the marker file exists (links followed). Checked at every
// call, never cached, so it can be switched on and off while the program runs. The main window
// shows its hidden menu entry in this mode; data sets log cancelled reconcile errors.
bool HasDebugMarker();
// A fixed path that only an administrator can create.
inline const QString kDefaultDebugMarkerPath = QStringLiteral("/etc/fire-client/diagnostic");
// Replaces the marker's path (tests); an empty path restores the default.
void SetDebugMarkerPath(const QString &path);
QString DebugMarkerPath();
