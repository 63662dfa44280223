#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <memory>

// Questions, messages and file choices shown to the user. Every window calls the plain functions
// below; they go through one replaceable service, so that tests answer them without a screen while
// the application shows the real dialogs.
class EvMessages
{
public:
    virtual ~EvMessages() = default;

    virtual bool AskYesNo(const QString &message, bool focusOnConfirm, const QString &caption,
                          const QString &confirmText, const QString &cancelText) = 0;
    virtual bool ShowMessageDialog(const QString &message) = 0;
    virtual bool AskDelete() = 0;
    // Open-file dialog for one extension ("xls"); empty when cancelled.
    virtual QString SelectFileByExt(const QString &ext) = 0;
    // Save-file dialog; default extension with or without its dot; filter in the
    // "description|pattern" notation ("xls files (*.xls)|*.xls"); it opens in initialFolder
    // (empty: the dialog's own choice) proposing fileName. The chosen path; empty when cancelled.
    virtual QString SaveFileName(const QString &defaultExt, const QString &filter, const QString &initialFolder,
                                 const QString &fileName) = 0;
    // Open-files dialog: existing files only, several when multiSelect; filter in the same notation
    // (empty: every file). The paths in the order chosen; empty when cancelled.
    virtual QStringList OpenFiles(const QString &title, const QString &filter, bool multiSelect) = 0;

    static EvMessages &current();
    // Installs a service; nullptr restores the real dialogs. Returns the one it replaces.
    static std::unique_ptr<EvMessages> install(std::unique_ptr<EvMessages> service);
};

// The real dialogs.
class EvDialogMessages : public EvMessages
{
public:
    bool AskYesNo(const QString &message, bool focusOnConfirm, const QString &caption, const QString &confirmText,
                  const QString &cancelText) override;
    bool ShowMessageDialog(const QString &message) override;
    bool AskDelete() override;
    QString SelectFileByExt(const QString &ext) override;
    QString SaveFileName(const QString &defaultExt, const QString &filter, const QString &initialFolder,
                         const QString &fileName) override;
    QStringList OpenFiles(const QString &title, const QString &filter, bool multiSelect) override;
};

inline const QString kConfirmCaption = QStringLiteral("請確認");
inline const QString kSecondConfirm = QStringLiteral("再次確認");
inline const QString kDeleteQuestion = QStringLiteral("刪除本筆資料 ?");

bool AskYesNo(const QString &message, bool focusOnConfirm = true, const QString &caption = kConfirmCaption,
              const QString &confirmText = QString(), const QString &cancelText = QString());
// For irreversible steps: asks twice, the second time with "再次確認" before the message.
bool AskYesNoTwice(const QString &message);
bool AskDelete();
bool ShowMessageDialog(const QString &message);
QString SelectFileByExt(const QString &ext);
// The save dialog of the service; without initialFolder it starts in SaveFolder(). The folder of
// the path chosen is where the next save dialog of this run starts.
QString SaveFileName(const QString &defaultExt, const QString &filter, const QString &initialFolder = QString(),
                     const QString &fileName = QString());
// The folder a save dialog starts in: the one the user last saved into in this run (kept in
// memory only) while it exists, else the user's documents folder, else the home folder.
QString SaveFolder();
QStringList OpenFiles(const QString &title, const QString &filter, bool multiSelect);

namespace evmessages {
// "xls" -> "xlsS檔(*.xls)|*.xls"
QString selectFileFilter(const QString &ext);
// "description|pattern|..." -> Qt's "description (pattern);;..."
QString qtFileFilter(const QString &filter);
// A file's size, type and time as the file dialogs list them, whatever the system's locale:
// "980 位元組", "1.5 KB", "2.3 MB"; "資料夾", "PDF 檔案", "檔案"; "2026/12/13 09:05".
QString fileSizeText(qint64 bytes);
QString fileTypeText(const QFileInfo &info);
QString fileTimeText(const QDateTime &time);
} // namespace evmessages
