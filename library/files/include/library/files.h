#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUuid>

#include <chrono>
#include <functional>

namespace platform::data {
class Field;
}

// Keys, file names the server and the file system accept, and temporary copies of attachments.
// "ANSI form" below means the text passed through code page 950, where a character the code page
// lacks becomes "?".

// A new random GUID.
void NewGuid(QUuid &aGuid);

// A new key text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case, 38 characters.
QString NewGuidString();

// A new GUID as 32 upper-case hexadecimal digits, without braces and hyphens.
QString NewGuidHex();

// Removes from aText every character that occurs in aSet. Only characters up to U+00FF take
// part: those above are always kept, even when aSet holds them.
void RemoveChars(QString &aText, QStringView aSet);

// aName in ANSI form without the nine characters \ / : * " < > | ? (so a character the code
// page lacks disappears too).
QString SafeFileName(const QString &aName);

// The file name of aPath without its folder and without its extension (from the last "." on).
// Folders end at "\", ":" or "/".
QString FileNameNoExt(const QString &aPath);

// The extension of aPath without its dot, or "" when the file name has no dot.
QString FileExtNoDot(const QString &aPath);

// A file name of at most nMax ANSI bytes that keeps its extension: the name without folder and
// without every occurrence of the extension text, cut at a character boundary and made safe,
// then the extension.
QString ShortenFileName(const QString &aFileName, int nMax);

// Where temporary copies go: TEMP, else TMPDIR, else /tmp, read when called.
QString TempFolderRoot();

// The path of a temporary copy named aName: in this process's private folder (mode 0700, an
// unpredictable name under TempFolderRoot(), made on first use), named SafeFileName(aName).
// A name that comes out empty, "." or ".." gets a generated one instead.
QString TempFilePath(const QString &aName);

// Opens a path with the user's program; true when the file stays where it is for the user.
using TempFileOpener = std::function<bool(const QString &path)>;

// Replaces the opener (the desktop's by default; an empty opener restores it) and the pause after
// a successful open, which lets the started program take the file before the client goes on.
void SetTempFileOpener(TempFileOpener opener, std::chrono::milliseconds pause = std::chrono::milliseconds(1000));

// Saves aContents as TempFilePath(aFileName), replacing a file of that name, and opens it. When
// the opener reports success the path is listed for deletion at exit; otherwise the file is
// deleted at once. Returns the opener's result; false, with nothing opened, when the file cannot
// be written.
bool OpenBlobAsTempFile(const QByteArray &aContents, const QString &aFileName);

// The same for the contents of a blob field (an attachment's file row).
bool OpenBlobAsTempFile(const platform::data::Field *aField, const QString &aFileName);

// What a window says instead of opening an attachment or notice that has no file.
inline const QString kNoFileUploaded = QStringLiteral("未有檔案上傳");

// Copies the whole contents of the blob field aSource into the blob field aTarget. The target's
// row must be in edit or insert state; otherwise the engine's "not editing" error is raised and
// nothing changes.
void CopyBlobField(platform::data::Field *aTarget, const platform::data::Field *aSource);

// The temporary copies listed so far, first to last (a path opened twice is listed twice).
QStringList TempFileList();

// Deletes every listed copy, first to last, and the private folder when it is empty. Files that
// cannot be deleted (still open in their program) stay, silently. Runs by itself at program end.
void DeleteTempFiles();
