#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The open-file dialog of the upload dialogs. Execute goes through one replaceable chooser, so
// the application shows Qt's file dialog while tests pick files without a screen.
class TOpenDialog : public QObject
{
    Q_OBJECT
public:
    explicit TOpenDialog(QObject *owner = nullptr) : QObject(owner) {}

    QString Title;
    QString Filter;           // Qt notation ("圖檔 (*.jpg *.png)"); empty: every file
    bool MultiSelect = true;  // several files at once
    bool HideReadOnly = false;

    // The chosen paths, in the order the dialog gave them; one at most without MultiSelect.
    QStringList Files;

    // Runs the chooser; true when the user confirmed at least one existing file.
    bool Execute();
};

namespace upload {

// Answers one Execute: the paths chosen, empty when cancelled.
using OpenFilesChooser = std::function<QStringList(const TOpenDialog &dialog)>;

// Replaces the chooser; an empty one restores Qt's file dialog. Returns the one it replaces.
OpenFilesChooser setOpenFilesChooser(OpenFilesChooser chooser);

} // namespace upload
