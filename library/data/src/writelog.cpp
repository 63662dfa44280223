/*
 * Appends lines of UTF-16LE text to log files, one process-wide mutex serializing each write.
 * setFolder and setClock replace the folder and the timestamp source under that same lock; empty
 * values fall back to the application folder and the current time.
 */
#include "library/data/writelog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Function-local statics are built on first call, so the lock exists whenever any caller first
// needs it.
QMutex &logLock()
{
    static QMutex lock;
    return lock;
}

QString &folderOverride()
{
    static QString folder;
    return folder;
}

std::function<QDateTime()> &logClock()
{
    static std::function<QDateTime()> c;
    return c;
}

QByteArray utf16le(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        // Low byte first gives little-endian UTF-16. Surrogate pairs pass through as their two
        // units.
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

} // namespace

void writelog::setFolder(const QString &folder)
{
    QMutexLocker guard(&logLock());
    folderOverride() = folder;
}

void writelog::setClock(std::function<QDateTime()> c)
{
    QMutexLocker guard(&logLock());
    logClock() = std::move(c);
}

void WriteLog(const QString &aFileName, const QString &aText, bool aWithTime)
{
    if (aText.isEmpty())
        return;
    QMutexLocker guard(&logLock());
    const QString folder = folderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : folderOverride();
    QFile file(QDir(folder).filePath(aFileName));
    // ReadWrite creates a missing file and keeps an existing one. A file that cannot be opened
    // loses the line silently.
    if (!file.open(QIODevice::ReadWrite))
        return;
    QByteArray line;
    // The byte-order mark is written only into a new, empty file.
    if (file.size() == 0)
        line.append("\xff\xfe", 2);
    if (aWithTime) {
        const QDateTime now = logClock() ? logClock()() : QDateTime::currentDateTime();
        // The text follows the trailing colon directly, with no blank between.
        line.append(utf16le(now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss:"))));
    }
    line.append(utf16le(aText));
    line.append(utf16le(QStringLiteral("\r\n")));
    // Seeking to the end makes the write an append.
    file.seek(file.size());
    file.write(line);
}
