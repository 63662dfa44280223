#pragma once

#include <QByteArray>
#include <QDialog>
#include <QStringList>

class QListWidget;
class TevAction;
class TevButton;
class TevCheckBox;
class TevLayOutControl;
class TevMemoEdit;
class OpenFilesDialog;

// The declaration editor's upload dialog: the user lists files by name; after the dialog has
// closed, the caller runs ProcessFile on each name to get the contents to store.
class TUploadFileDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TUploadFileDialog(QWidget *AOwner = nullptr);
    ~TUploadFileDialog() override;

    // Shows the dialog modally; true when it closed with "確認上傳".
    virtual bool Execute();

    // The contents to upload for cFile: bitmaps always re-encoded, pictures over 1 MiB halved
    // while "自動降低解析度" is ticked; cFile's extension follows the picture's class. An empty
    // result means the file was refused as too large (the user has been told). A picture that
    // cannot be decoded throws platform::image::ImageError; an unreadable file throws EvException.
    QByteArray ProcessFile(QString &cFile);

    // The listed paths, in the list's (sorted) order.
    QStringList Files() const;

    TevLayOutControl *lcDialog = nullptr;
    TevButton *bnCancel = nullptr;
    TevButton *bnOK = nullptr;
    OpenFilesDialog *OpenDialog1 = nullptr;
    TevAction *AcApply = nullptr;
    QListWidget *lbFiles = nullptr;
    TevAction *AcNew = nullptr;
    TevAction *AcDel = nullptr;
    TevCheckBox *cbAutoSize = nullptr;
    TevMemoEdit *edMemo = nullptr;

    QStringList ExcludeExt;
    int AllowMaxSizeM = 8;
    bool AllowAnySize = false;
    bool AllowAnyFile = false;

private:
    void AfterConstruction();
    void AddFiles();
    void DeleteSelected();
};
