#pragma once

#include <QString>

#include "library/data/connection.h"

class QObject;
class TStatusBar;

namespace platform {
class BinMessage;
class HttpChannel;
} // namespace platform

// The logged-in user; empty until a login succeeds.
struct TUserInfo {
    QString UserID;
    QString UserName;
};

// What a module window needs of the running client: the one server session (message and
// channel) that every connection shares, the logged-in user, the status bar, and where the
// program lies. The main window is the one implementation; module windows reach it through
// ClientSession() and know nothing else of the frame.
class TClientSession
{
public:
    // Each throws an EvException while the session is not yet built.
    virtual platform::BinMessage &Message() = 0;
    virtual platform::HttpChannel &Channel() = 0;

    virtual const TUserInfo &User() const = 0;
    // Null while the main window has none.
    virtual TStatusBar *SessionStatusBar() const = 0;
    virtual QString ProgramDir() const = 0;

    // A new connection of type T on the session, owned by anOwner.
    template <class T>
    T *NewConnection(QObject *anOwner)
    {
        return TBaseGenRODataSnapConnection::CreateByChannel<T>(anOwner, Message(), Channel());
    }

protected:
    TClientSession() = default;
    ~TClientSession() = default;
    TClientSession(const TClientSession &) = delete;
    TClientSession &operator=(const TClientSession &) = delete;
};

// The running client's session; nullptr before the main window is made and after it has gone.
TClientSession *CurrentClientSession();
// The running client's session; throws an EvException "主視窗尚未建立" when there is none.
TClientSession &ClientSession();
// The main window installs itself when made and clears itself when it goes; the last one made
// is the current one.
void SetClientSession(TClientSession *session);
// Clears the session only when it is still the current one.
void ClearClientSession(const TClientSession *session);
// The text thrown when the session is missing.
QString NoClientSessionText();
