#pragma once

#include <memory>

#include "library/upload/fileupload.h"

class TCGMFrame;

// The fire-prevention attachments dialog: files of up to 15 MiB each, handed over without a
// kind, and a hint naming the kinds of document the case should upload.
class TCGMAttsDialog : public TFileUploadWithImageComboDialog
{
    Q_OBJECT
public:
    TCGMAttsDialog(TevEditRepositoryImageComboBoxItem *kinds, QString code);

    // The dialog for the case of `AOwner`: its kind items and the names of its kinds.
    static std::unique_ptr<TCGMAttsDialog> CreateByCGM(TCGMFrame *AOwner);

    void AfterConstruction() override;
    QString GetUploadHint() override;

    // The names of the kinds the case should upload ("" when none is named).
    QString FCode;
};
