#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// Appends one line to aFileName in the program's folder: UTF-16 little-endian, the mark
// FF FE only when the file is empty, then (when aWithTime) the local time stamp
// "yyyy/mm/dd hh:nn:ss:", the text and CR LF. One lock for the process keeps lines whole.
// Never reports a failure: a file that cannot be opened loses the line. An empty text
// writes nothing at all.
void WriteLog(const QString &aFileName, const QString &aText, bool aWithTime);

namespace writelog {
// The folder WriteLog writes into (default: the program's folder) and its clock; for tests.
void setFolder(const QString &folder);
void setClock(std::function<QDateTime()> clock);
} // namespace writelog
