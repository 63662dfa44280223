#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include "frame/services/UpdateLibrary_Intf.h"
#include "platform/net/binmessage.h"
#include "platform/net/httpchannel.h"

// Compares files of the program folder with what the update service holds and downloads
// what is newer or missing. It talks to the update service on a message and channel of its
// own, in a session without login. Each step makes one and lets it go when done.
class TAutoUpdate
{
public:
    // The update service under the application server's base address aHttp.
    explicit TAutoUpdate(const QString &aHttp, const QString &programFolder = QString());
    // A service of the caller's (a test's misbehaving server, say).
    TAutoUpdate(std::shared_ptr<IUpdateService> service, const QString &programFolder);
    virtual ~TAutoUpdate();

    TAutoUpdate(const TAutoUpdate &) = delete;
    TAutoUpdate &operator=(const TAutoUpdate &) = delete;

    // Whether the service holds a newer version of the file (full path) than the file's own.
    bool IsNewer(const QString &cFile);
    // Downloads the file when the service holds a newer one.
    void CheckUpdate(const QString &cFile);
    // Downloads the file into the program folder when it is not there.
    void UpdateNotExist(const QString &cFile);
    // Downloads the file of the program folder when it is missing or older than cVer; the
    // decision is local, the service is not asked for a version.
    void UpdateToVersion(const QString &cFile, const QString &cVer);
    // Downloads the service's file of cFile's name into cFile. An empty download leaves the
    // file as it is; otherwise the file is replaced whole, never written in place.
    virtual void UpdateFile(const QString &cFile);

    const QString &ProgramFolder() const { return FProgramFolder; }
    IUpdateService &Service() { return *FSvr; }

    // Fetches every piece of the named file from StartPos 0 until the service answers 0,
    // calling beforePiece before and afterPiece after each. Raises UpdateError when the
    // service neither advances nor ends, which would otherwise never end.
    QByteArray DownloadPieces(const QString &name, const std::function<void()> &beforePiece = {},
                              const std::function<void(const QByteArray &)> &afterPiece = {});

protected:
    std::unique_ptr<platform::BinMessage> FMessage;
    std::unique_ptr<platform::HttpChannel> FChannel;
    std::shared_ptr<IUpdateService> FSvr;
    QString FProgramFolder;
};

// Replaces path by content: written to a temporary file in the same folder, flushed to disk,
// made executable and renamed over the old file, so that nobody ever sees a half-written file
// (a library loaded by another program keeps its old pages). A link at path is replaced, not
// written through. Raises UpdateError and leaves the old file when any step fails.
void SaveFileReplacing(const QString &path, const QByteArray &content);

// Sets the wait cursor while it lives, when there is a screen to show it on.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_set = false;
};
