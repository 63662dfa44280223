#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "library/data/memdataset.h"
#include "library/ui/evdialog.h"

class TevCheckBox;
class TevGrid;
class TevImageComboBox;
class TevLabel;
class TevRecordGridEdit;
class OpenFilesDialog;
class TevEditRepositoryImageComboBoxItem;

namespace platform::dataqt {
class DataSource;
}

// The filing modules' upload dialog: files chosen by the user are checked, pictures reduced and
// re-encoded, and each is kept with its contents as a row of cdFiles. After a confirmed Execute the
// caller reads the rows, names each attachment with GetFileName and copies BLOBFILE with
// CopyBlobField. Make it with EvNew<T>(...) so subclasses can adjust FMaxFileSize and the hint in
// their constructor before the dialog is built.
class TFileUploadDialog : public TAskConfirmDialog
{
    Q_OBJECT
public:
    // Bytes in one unit of FMaxFileSize.
    static constexpr qint64 kMebibyte = 1'048'576;

    explicit TFileUploadDialog(QWidget *AOwner = nullptr);
    ~TFileUploadDialog() override;

    void AfterConstruction() override;
    void AddBottomControls() override;
    void PrepareExecute() override;
    bool Execute() override;
    bool CanFinish() override;

    // Hooks for the kind variants, in the order the dialog calls them.
    virtual void AfterAddFile() {}
    virtual void AddFileFields() {}
    virtual void AddFileButtons() {}
    virtual QString GetUploadHint();

    void DisableMaxFileOption();
    // FILENAME + "." + FILE_EXT of the current row, shortened to MaxFileNameLength bytes.
    QString GetFileName() const;
    QString GetFileNameExt() const;
    QString GetFileNameNoExt() const;

    // Runs the open-file dialog and adds every chosen file in the dialog's order.
    void SelectFiles();
    // Adds one file. Throws EvException for a forbidden extension (and so ends the selection);
    // a file over the limit is dropped with a message.
    void AddFile(const QString &aPath);

    platform::dataqt::DataSource *dsMem = nullptr;
    TevGrid *Grid = nullptr;
    TevLayoutGroup *HintGroup = nullptr;
    TevLabel *HintLabel = nullptr;
    QStringList ExcludeExt;
    int FMaxFileSize = 8;
    bool OnlyOneFile = false;
    int MaxFileNameLength = 60;
    TevCheckBox *cbMaxWidth = nullptr;
    platform::data::Field *fFileName = nullptr;
    platform::data::Field *FFile_Ext = nullptr;
    platform::data::Field *fBlobFile = nullptr;
    TMemDataSet *cdFiles = nullptr;
    TevRecordGridEdit *GridView = nullptr;
    OpenFilesDialog *OpenDialog = nullptr;
    // "刪除" (first item of the button group) and "新增", for subclasses that rearrange them.
    TevAction *AcDelete = nullptr;
    TevAction *AcAdd = nullptr;
    TevButton *bnDelete = nullptr;
    TevButton *bnAdd = nullptr;
};

// Shared by the two kind variants: a KINDNAME column right after the record number, a kind
// selector "附件類別" whose value new files take, and a finish that needs a kind on every row.
class TFileUploadKindDialog : public TFileUploadDialog
{
    Q_OBJECT
public:
    using TFileUploadDialog::TFileUploadDialog;

    void PrepareExecute() override;
    bool DoFinish() override;
    void AddFileFields() override;
    void AddFileButtons() override;
    void AfterAddFile() override;

    TevImageComboBox *edKind = nullptr;
    TevEditRepositoryImageComboBoxItem *erKind = nullptr;
    platform::data::Field *fKindName = nullptr;

protected:
    virtual int KindNameSize() const = 0;
    virtual bool KindHidden() const { return false; }
};

// Kinds filled by the caller into erKind (owned by the dialog) after construction; KINDNAME 14.
class TFileUploadWithCodeDialog : public TFileUploadKindDialog
{
    Q_OBJECT
public:
    explicit TFileUploadWithCodeDialog(QWidget *AOwner = nullptr);

protected:
    int KindNameSize() const override { return 14; }
};

// Kinds given to the constructor (not owned); without them, or with FHideKind set, neither the
// column nor the selector shows and every file is handed over without a kind.
class TFileUploadWithImageComboDialog : public TFileUploadKindDialog
{
    Q_OBJECT
public:
    explicit TFileUploadWithImageComboDialog(TevEditRepositoryImageComboBoxItem *aKind);

    void PrepareExecute() override;
    bool DoFinish() override;

    int FWidth = 0;
    bool FHideKind = false;

protected:
    int KindNameSize() const override;
    bool KindHidden() const override { return FHideKind; }
};
