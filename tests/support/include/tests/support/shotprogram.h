#pragma once

// What the programs that take pictures of windows for a person to look at share: the client's
// start (its look and the data sets' dialogs), the folder the pictures go to, a main window on
// the in-process reference server logged in as the demo user with the program's own menu
// openers, and the small steps between pictures.

#include <QDir>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

#include "frame/main/mainform.h"
#include "frame/main/startup.h"

class TevAction;
namespace fireserver {
class Server;
}

namespace shots {

// Starts as the client starts, its application already made: the builder's look, the data sets'
// dialogs, windows that stay when the last one closes. The output folder is the first argument,
// made when missing; without it the usage is printed and there is none.
std::optional<QDir> start(int argc, char *argv[], const char *usage = "OUTDIR");

// Logs in as the demo user through the window's own service, as the card login ends.
class DemoLogin : public StartupSteps
{
public:
    bool CheckAutoUpdate(const QString &) override { return true; }
    bool ExecuteLogin(TMainForm &form) override;
};

// A main window on `server`, logged in as the demo user with the program's module openers and
// shown; none when it could not start. `markerPath` is the diagnostic marker's path (the mode is
// on when the file exists), `programDir` the program's folder.
std::unique_ptr<TMainForm> openMain(const fireserver::Server &server, StartupSteps &login, const QString &programDir,
                                    const QString &markerPath);

// Lets the windows paint and answer what they were sent.
void settle();
// Writes the picture as PNG and prints its path, or says that it could not.
void save(const QImage &image, const QString &path);
// The action of `root` with this caption; none when there is none.
TevAction *action(QWidget *root, const QString &caption);

} // namespace shots
