#pragma once

#include <QString>

#include <memory>

#include "frame/main/core/config.h"

class SingleInstance;
class QWidget;
class TMainForm;

// The steps of the start that other parts of the frame supply: the update check and the
// login sequence.
class StartupSteps
{
public:
    virtual ~StartupSteps() = default;
    // False ends the program (an update was started, or the check failed and said so).
    virtual bool CheckAutoUpdate(const QString &baseUrl) = 0;
    // The login with the window's QorService; fills its UserInfo. False: cancelled or refused.
    // May throw; the main window then shows the message and the program ends.
    virtual bool ExecuteLogin(TMainForm &form) = 0;
};

// Exit codes of the program; only the normal end is 0.
enum ClientExit : int {
    ExitNormal = 0,
    ExitOtherInstance = 3,
    ExitNoUpdate = 4, // an update was started or the update check failed
    ExitLoginFailed = 5,
};

struct ClientStart {
    int exitCode = ExitNormal;
    std::unique_ptr<TMainForm> form; // set when the program goes on into the event loop
};

// The start order after the application object exists: single instance, update check,
// title, main window with its session and login. The caller runs the event loop when a
// form comes back and ends with exitCode otherwise.
ClientStart StartClient(const FrameConfig &config, StartupSteps &steps, SingleInstance &instance);

// Brings a window forward as a second start asks: restored when minimised, raised and
// activated, and its open modal dialog raised above it.
void BringForward(QWidget *window);
