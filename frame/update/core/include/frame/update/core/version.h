#pragma once

#include <QString>

#include <stdexcept>

// A failure of the automatic update (a bad version text, a download that cannot end, a file
// that cannot be written). The text is for the user.
class UpdateError : public std::runtime_error
{
public:
    explicit UpdateError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The version record a file carries, "a.b.c.d"; "" when the file is missing or carries none
// (a third-party library, say). Our binaries get theirs from fire_version_record in CMake.
QString GetFileVersion(const QString &aFile);

// Whether the version aVer is to be fetched over the local aLocal: equal texts no; an empty
// local version yes; otherwise the first four numeric parts decide from the left, and texts
// that differ only in form (leading zeros) count as newer. Raises UpdateError when either
// text has fewer than four integer parts.
bool VersionIsNewer(const QString &aVer, const QString &aLocal);
