#pragma once

class QObject;
class TCCMForm;
class TCCMRMDataSnapConnection;
class TMainForm;

// What the window, the history dialog and the filing step share of the session. Each throws an
// EvException when what it needs is not there.
namespace ccmsession {

// The main window: the session's message and channel, the user, the status bar.
TMainForm &Main();
// A connection of its own to "ICCMRM" on the session, owned by aOwner.
TCCMRMDataSnapConnection *NewConnection(QObject *aOwner);
// The open declarations window, whose list's current case the dialogs work on.
TCCMForm &Window();

} // namespace ccmsession
