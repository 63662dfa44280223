#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The open-file dialog of the upload dialogs. Execute asks through OpenFiles (ui/evmessages.h), so
// the application shows Qt's file dialog while tests answer with probe::DialogScript.
class OpenFilesDialog : public QObject
{
    Q_OBJECT
public:
    explicit OpenFilesDialog(QObject *owner = nullptr) : QObject(owner) {}

    QString Title;
    QString Filter;          // "description|pattern" notation ("圖檔|*.jpg;*.png"); empty: every file
    bool MultiSelect = true; // several files at once
    // Qt's file dialog offers no "open read-only" box, so there is nothing to hide; kept for callers.
    bool HideReadOnly = false;

    // The chosen paths, in the order the dialog gave them; one at most without MultiSelect.
    QStringList Files;

    // Shows the dialog; true when the user confirmed at least one existing file.
    bool Execute();
};
