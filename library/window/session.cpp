/*
 * Holds the one current client session in a function-local static pointer. The main window sets
 * and clears it, and ClientSession() turns a missing session into an EvException.
 */
#include "window/session.h"

#include "ui/everror.h"

namespace {

TClientSession *&currentClientSession()
{
    static TClientSession *session = nullptr;
    return session;
}

} // namespace

TClientSession *CurrentClientSession()
{
    return currentClientSession();
}

TClientSession &ClientSession()
{
    TClientSession *session = currentClientSession();
    if (!session)
        throw EvException(NoClientSessionText());
    return *session;
}

void SetClientSession(TClientSession *session)
{
    currentClientSession() = session;
}

void ClearClientSession(const TClientSession *session)
{
    // A window that is no longer current leaves its successor's session in place.
    if (currentClientSession() == session)
        currentClientSession() = nullptr;
}

QString NoClientSessionText()
{
    return QStringLiteral("主視窗尚未建立");
}
