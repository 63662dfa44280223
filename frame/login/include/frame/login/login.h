#pragma once

#include <memory>

#include "frame/main/core/config.h"
#include "frame/main/startup.h"
#include "frame/services/QorLibrary_Intf.h"

class TMainForm;

// The login sequence: clears the window's user, brings the card libraries up to date, asks
// how to log in and runs that card's login against aService. True when a user is logged in;
// false when the user cancelled. Card, update and server failures raise.
bool ExecuteLogin(TMainForm &form, std::shared_ptr<IQorService> aService);
// The same for the program's main window.
bool ExecuteLogin(std::shared_ptr<IQorService> aService);

// The start's update check and login, as the client runs them.
class ClientStartupSteps : public StartupSteps
{
public:
    explicit ClientStartupSteps(FrameConfig config) : m_config(std::move(config)) {}
    bool CheckAutoUpdate(const QString &baseUrl) override;
    bool ExecuteLogin(TMainForm &form) override;

private:
    FrameConfig m_config;
};
