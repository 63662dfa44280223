/*
 * Runs the login from start to finish: it clears the user, updates the card libraries, asks for a
 * login kind, then hands the service and window to that kind's dialog and returns its result.
 */
#include "frame/login/login.h"

#include <QCoreApplication>

#include "frame/login/logindialogs.h"
#include "frame/main/mainform.h"
#include "frame/update/checkautoupdate.h"
#include "library/ui/everror.h"

bool ExecuteLogin(TMainForm &form, std::shared_ptr<IQorService> aService)
{
    // Cleared first, so a cancelled or failed login leaves no earlier user on the window.
    form.UserInfo = {};
    const QString baseUrl = NormalizedBaseUrl(form.Config().baseUrl);
    UpdateCardLibraries(baseUrl, form.Config().programDir);
    // If the application began shutting down during the update, no dialog is shown.
    if (QCoreApplication::closingDown())
        return false;
    const auto choice = EvNew<TLoginChoDlg>(baseUrl);
    if (!choice->Execute())
        return false;
    switch (choice->LoginKind) {
    case LkCDC: {
        const auto dialog = EvNew<TCDCLoginDlg>();
        dialog->FQorService = std::move(aService);
        dialog->FMainForm = &form;
        return dialog->DoLogin();
    }
    case LkNHI: {
        const auto dialog = EvNew<TNHILoginDlg>();
        dialog->FQorService = std::move(aService);
        dialog->FMainForm = &form;
        return dialog->DoLogin();
    }
    // LkMDC and any unlisted value fall through to false, as a cancel does.
    case LkMDC:
        break;
    }
    return false;
}

bool ExecuteLogin(std::shared_ptr<IQorService> aService)
{
    TMainForm *form = MainForm();
    if (!form)
        throw EvException(QStringLiteral("登入時沒有主視窗"));
    return ExecuteLogin(*form, std::move(aService));
}

bool ClientStartupSteps::CheckAutoUpdate(const QString &baseUrl)
{
    return ::CheckAutoUpdate(baseUrl, m_config.arguments.value(0));
}

bool ClientStartupSteps::ExecuteLogin(TMainForm &form)
{
    return ::ExecuteLogin(form, form.QorService);
}
