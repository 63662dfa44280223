#pragma once

#include <functional>

#include <QDateTime>
#include <QString>

// What the card classes take from their surroundings, so tests can supply their own.
struct CardEnvironment {
    // The folder holding the card libraries; empty means the client's program folder.
    QString programFolder;
    // The current time (in any time zone); empty means the system clock.
    std::function<QDateTime()> clock;
    // Shows a message to the user (a message box in the client); empty means none is shown.
    std::function<void(const QString &)> showMessage;
};
