#pragma once

#include <memory>

#include "filings/family/ui/attachments.h"
#include "filings/family/ui/filingframe.h"

class TA02CDS;
class TCGMAttsCDSEx;
class TCGMAttsKindCDS;
class TCGMCDSEx;
class TCGMFilesCDS;
class TCGMFire2CDS;
class TCGMManCDS;
class TCGMRMDataSnapConnection;
class TevDBCheckBox;
class TevEditRepositoryComboBoxItem;
class TevEditRepositoryImageComboBoxItem;
class TevLayOutControl;
class TevLayoutGroup;
class TFireTrainOfficeCDS;

// The editor of one fire-prevention case: the premises, the fire-prevention manager, the plan
// date and the brigade training, each shown for the case's requested items, the attachments,
// saving ("暫    存") and submitting ("送出申請") after the check.
class TCGMFrame : public TFilingFrame
{
    Q_OBJECT
public:
    TCGMFrame(QWidget *owner, const QString &caseKey, TClientSession &session);
    ~TCGMFrame() override;
    // Loads the case and builds the editor (throws when the case cannot be loaded).
    void Build();

    TCGMRMDataSnapConnection *oCon = nullptr;
    TA02CDS *cdA02 = nullptr;
    TCGMAttsKindCDS *cdCGMAttsKind = nullptr;
    TCGMCDSEx *cdCGM = nullptr;
    TCGMManCDS *cdCGMMan = nullptr;
    TCGMFire2CDS *cdCGMFire2 = nullptr;
    TCGMAttsCDSEx *cdCGMAtts = nullptr;
    TCGMFilesCDS *cdCGMFiles = nullptr;
    TFireTrainOfficeCDS *cdFireTrainOffice = nullptr; // only while the editor is built
    TevEditRepositoryComboBoxItem *erTOFFICE = nullptr;
    TevDBCheckBox *edCars = nullptr; // MANSUP
    TevDBCheckBox *edMans = nullptr; // CARSUP

    TBaseGenCDS *CaseSet() const override;

    // Saves, checks and, when confirmed, files the case ("申請中").
    void SubmitCase();
    void AddAttachments();
    void ViewAttachment();
    void DeleteAttachment();
    // The kinds the attachments dialog offers: every kind for all cases or sharing a bit with
    // the case, in the provider's order. Owned by the frame.
    TevEditRepositoryImageComboBoxItem *BuildKindItems();

private:
    void BuildLayout();
    void BuildCaseGroup(TevLayOutControl *lc, TevLayoutGroup *root);
    void BuildManagerGroup(TevLayOutControl *lc, TevLayoutGroup *root);
    void BuildPlanGroup(TevLayOutControl *lc, TevLayoutGroup *root);
    void BuildTrainingGroup(TevLayOutControl *lc, TevLayoutGroup *root);
    void BuildAttachmentsGroup(TevLayOutControl *lc, TevLayoutGroup *root);
    void BuildBottom(TevLayOutControl *lc, TevLayoutGroup *root);
    // Ticking a support box asks whether the squad was asked; declined unticks it.
    void AskSupport(TevDBCheckBox *box);

    std::unique_ptr<filings::ui::CaseAttachments> m_attachments;
    bool m_submitting = false;
    bool m_supportRowBefore = true;
};
