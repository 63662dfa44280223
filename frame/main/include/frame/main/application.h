#pragma once

#include <QApplication>
#include <QIcon>

// The client's application object. Qt has no application-wide exception event: slots catch
// at their boundary (everror::guard), and this is the net for whatever still escapes an
// event handler, so that no exception unwinds through the event loop. It speaks Traditional
// Chinese in Qt's own dialogs and carries the client's icon.
class TFireApplication : public QApplication
{
    Q_OBJECT
public:
    TFireApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Loads Qt's own Traditional Chinese texts (Debian's qt6-translations-l10n), so that file
// dialogs, the print preview, context menus, the MDI window menu and standard buttons are not
// in English, whatever the system's locale. False when the catalogue is not installed (Qt then
// speaks English).
bool InstallQtTranslations();

// The client keeps no settings file, and Qt keeps none for it: Qt's file dialog would write its
// last folder, its view and its side bar to QtProject.conf in the user's configuration folder
// each time it closes. Run before any dialog, this sends what Qt keeps for the user to a place
// where no file can be made (the client's save dialogs start where the client tells them:
// SaveFolder()).
void KeepNoQtSettings();

// The client's window icon, drawn by the program itself.
QIcon ApplicationIcon();
