/*
 * The update core. TAutoUpdate compares local file versions with the service and downloads whole
 * files piece by piece. Each download starts at position 0 and follows the position the service
 * returns until it answers 0. The pieces collect in memory before SaveFileReplacing writes them as
 * one replacement. WaitCursor shows the busy cursor only in a GUI application.
 */
#include "frame/update/core/autoupdate.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <string_view>
#include <system_error>

#include "frame/update/core/filenames.h"
#include "frame/update/core/version.h"
#include "platform/files/replace.h"

namespace {

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

WaitCursor::WaitCursor()
{
    // A plain QCoreApplication, as in tests or a console, has no cursor, so the override is
    // skipped and the destructor restores nothing.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_set = true;
    }
}

WaitCursor::~WaitCursor()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}

TAutoUpdate::TAutoUpdate(const QString &aHttp, const QString &programFolder)
    : FMessage(std::make_unique<platform::BinMessage>()),
      FChannel(std::make_unique<platform::HttpChannel>(UpdateServiceUrl(aHttp))),
      FProgramFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
    // The proxy refers to *FMessage and *FChannel, so it must not outlive them.
    FSvr = CoUpdateService::Create(*FMessage, *FChannel);
}

TAutoUpdate::TAutoUpdate(std::shared_ptr<IUpdateService> service, const QString &programFolder)
    : FSvr(std::move(service)), FProgramFolder(programFolder)
{}

TAutoUpdate::~TAutoUpdate()
{
    FSvr.reset(); // the proxy uses message and channel
}

bool TAutoUpdate::IsNewer(const QString &cFile)
{
    return FSvr->UpdateCheck(fileNameOf(cFile), GetFileVersion(cFile));
}

void TAutoUpdate::CheckUpdate(const QString &cFile)
{
    if (IsNewer(cFile))
        UpdateFile(cFile);
}

void TAutoUpdate::UpdateNotExist(const QString &cFile)
{
    // Only the name of cFile is kept, so the file lands in the program folder whatever folder
    // cFile names.
    const QString path = QDir(FProgramFolder).filePath(fileNameOf(cFile));
    if (!QFileInfo::exists(path))
        UpdateFile(path);
}

void TAutoUpdate::UpdateToVersion(const QString &cFile, const QString &cVer)
{
    const QString path = QDir(FProgramFolder).filePath(cFile);
    if (QFileInfo::exists(path) && !VersionIsNewer(cVer, GetFileVersion(path)))
        return;
    UpdateFile(path);
}

QByteArray TAutoUpdate::DownloadPieces(const QString &name, const std::function<void()> &beforePiece,
                                       const std::function<void(const QByteArray &)> &afterPiece)
{
    QByteArray content;
    int startPos = 0;
    do {
        if (beforePiece)
            beforePiece();
        const int asked = startPos;
        // UpdateChunk overwrites startPos with the next position to ask for.
        const QByteArray piece = FSvr->UpdateChunk(name, startPos, kUpdatePieceSize);
        content += piece;
        if (afterPiece)
            afterPiece(piece);
        // Example: asking at 204800 and getting back 204800, or 100, would loop forever, so it
        // raises; a returned 0 ends the loop normally.
        if (startPos != 0 && startPos <= asked)
            throw UpdateError(QStringLiteral("更新檔案下載中斷: %1 停在位置 %2").arg(name).arg(asked));
    } while (startPos != 0);
    return content;
}

void TAutoUpdate::UpdateFile(const QString &cFile)
{
    WaitCursor wait;
    const QByteArray content = DownloadPieces(fileNameOf(cFile));
    if (!content.isEmpty())
        SaveFileReplacing(cFile, content);
}

void SaveFileReplacing(const QString &path, const QByteArray &content)
{
    try {
        // encodeName gives the path in the file system's encoding.
        platform::files::writeFileReplacing(QFile::encodeName(path).toStdString(),
                                            std::string_view(content.constData(), std::size_t(content.size())),
                                            platform::files::kProgramFile);
    } catch (const std::system_error &e) {
        throw UpdateError(
            QStringLiteral("無法更新檔案 %1 (%2)").arg(path, QString::fromLocal8Bit(e.code().message().c_str())));
    }
}
