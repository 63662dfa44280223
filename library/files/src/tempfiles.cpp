#include "library/files.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "platform/files/replace.h"

namespace {

// Linux allows 255 bytes per file name; 160 code-page-950 bytes stay under it in UTF-8.
constexpr int kLongestTempName = 160;

// The copies handed to programs, deleted when the client ends.
class TempFiles
{
public:
    ~TempFiles() { deleteAll(); }

    QString folder()
    {
        std::lock_guard lock(m_mutex);
        if (m_folder.isEmpty())
            m_folder = makePrivateFolder();
        return m_folder;
    }

    void add(const QString &path)
    {
        std::lock_guard lock(m_mutex);
        m_paths.append(path);
    }

    QStringList paths()
    {
        std::lock_guard lock(m_mutex);
        return m_paths;
    }

    void deleteAll()
    {
        std::lock_guard lock(m_mutex);
        for (const QString &path : std::as_const(m_paths))
            QFile::remove(path);
        m_paths.clear();
        // Only when empty: a file that could not be deleted keeps its folder.
        if (!m_folder.isEmpty() && QDir().rmdir(m_folder))
            m_folder.clear();
    }

    void setOpener(TempFileOpener opener, std::chrono::milliseconds pause)
    {
        std::lock_guard lock(m_mutex);
        m_opener = opener ? std::move(opener) : TempFileOpener(desktopOpener);
        m_pause = pause;
    }

    std::pair<TempFileOpener, std::chrono::milliseconds> opener()
    {
        std::lock_guard lock(m_mutex);
        return {m_opener, m_pause};
    }

private:
    // mkdtemp makes the folder 0700 with a random name, atomically, so no other user can
    // pre-create it or plant links in it. Each root is tried in order until one works.
    static QString makePrivateFolder()
    {
        QStringList roots{TempFolderRoot()};
        if (roots.first() != QStringLiteral("/tmp"))
            roots.append(QStringLiteral("/tmp"));
        for (const QString &root : std::as_const(roots)) {
            QByteArray templ = QFile::encodeName(QDir(root).filePath(QStringLiteral("fire-client-XXXXXX")));
            if (::mkdtemp(templ.data()))
                return QFile::decodeName(templ);
        }
        return {};
    }

    std::mutex m_mutex;
    QString m_folder;
    QStringList m_paths;
    // The desktop's services need a GUI application; without one nothing can be shown anyway.
    static bool desktopOpener(const QString &path)
    {
        return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
            && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    TempFileOpener m_opener = desktopOpener;
    std::chrono::milliseconds m_pause{1000};
};

TempFiles &tempFiles()
{
    static TempFiles files;
    return files;
}

QString safeTempName(const QString &aName)
{
    QString name = SafeFileName(aName);
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    if (name.toUtf8().size() > 255)
        name = ShortenFileName(name, kLongestTempName);
    // Server data names the file: never let it name the folder itself or its parent.
    if (name.isEmpty() || name == u"." || name == u"..")
        name = NewGuidHex();
    return name;
}

} // namespace

QString TempFolderRoot()
{
    for (const char *variable : {"TEMP", "TMPDIR"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("/tmp");
}

QString TempFilePath(const QString &aName)
{
    const QString folder = tempFiles().folder();
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/') + safeTempName(aName);
}

void SetTempFileOpener(TempFileOpener opener, std::chrono::milliseconds pause)
{
    tempFiles().setOpener(std::move(opener), pause);
}

bool OpenBlobAsTempFile(const QByteArray &aContents, const QString &aFileName)
{
    const QString path = TempFilePath(aFileName);
    if (path.isEmpty())
        return false;
    // Written beside and renamed over: a program still showing the earlier copy keeps a whole file.
    try {
        platform::files::writeFileReplacing(QFile::encodeName(path).toStdString(),
                                            std::string_view(aContents.constData(), std::size_t(aContents.size())),
                                            platform::files::kPrivateFile);
    } catch (const std::system_error &) {
        return false;
    }

    const auto [opener, pause] = tempFiles().opener();
    const bool opened = opener(path);
    if (opened) {
        tempFiles().add(path);
        QThread::msleep(static_cast<unsigned long>(pause.count()));
    } else {
        QFile::remove(path);
    }
    return opened;
}

QStringList TempFileList()
{
    return tempFiles().paths();
}

void DeleteTempFiles()
{
    tempFiles().deleteAll();
}
