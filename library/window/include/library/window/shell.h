#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

// What the desktop offers for opening things. The real one asks the desktop (documents and
// web addresses) or starts the program itself; tests install a recorder.
class ShellOpener
{
public:
    virtual ~ShellOpener() = default;
    // Opens a document with the program the desktop associates with it.
    virtual bool openDocument(const QString &path) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts a program with an argument list (no shell, no quoting).
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
};

class DesktopShellOpener : public ShellOpener
{
public:
    bool openDocument(const QString &path) override;
    bool openUrl(const QUrl &url) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
};

ShellOpener &CurrentShellOpener();
// Installs an opener; nullptr restores the desktop's. Returns the one it replaces.
std::unique_ptr<ShellOpener> SetShellOpener(std::unique_ptr<ShellOpener> opener);

// Opens aFile with the program the desktop associates with it (a document takes no
// parameters). Never starts aFile itself, whatever its permission bits. True when the shell
// reports success. Never throws.
bool ShellOpen(const QString &aFile, const QStringList &aParams = {});

// Starts a program of our own (the updater) with an argument list. True when it started.
// Never throws.
bool StartProgram(const QString &aProgram, const QStringList &aParams);

inline const QString kCannotOpenQuestion = QStringLiteral("無法執行預設程式, 是否存檔 ?");

// Opens a document with its program; when none takes it, offers to save it elsewhere (the
// save dialog proposes the file's name in SaveFolder() of evmessages.h, its extension as
// default extension and the type text ".ext files").
// Returns whether the file stays where it is for the user: true when opened, when the save
// was cancelled, or when the move to the chosen place failed (that failure is shown, and the
// file must then be kept); false when the user declined or the file was moved away.
bool ShellOpenFile(const QString &aFile);

// Opens a web address in the default browser.
bool OpenUrl(const QString &aUrl);

// What a window says when the desktop has no program for what the user asked to see.
inline const QString kNoBrowserMessage = QStringLiteral("無法開啟網頁瀏覽器, 請自行以瀏覽器開啟下列網址:\n%1");
inline const QString kNoProgramMessage = QStringLiteral("檔案已存於 %1\n但找不到可開啟此檔案的程式, 請自行開啟");

// OpenUrl for a user's click: when no browser takes the address, the user is told the address
// (kNoBrowserMessage). The result is OpenUrl's.
bool OpenUrlOrTell(const QString &aUrl);
// ShellOpen for a document the user just saved: when no program takes it, the user is told
// where the file is (kNoProgramMessage). The result is ShellOpen's.
bool ShellOpenOrTell(const QString &aFile);

// Moves a file, also across file systems, replacing a file at the target only once the new
// one is whole and on disk (platform/files). False when the move failed; both files are then
// as they were.
bool MoveFileReplacing(const QString &from, const QString &to);

