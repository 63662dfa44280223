#pragma once

#include <QObject>
#include <memory>

#include "declarations/window/core/ccmfilingchecks.h"

class TCCMATTSCDS;
class TCCMCDS;
class TCCMFilesCDS;
class TCCMPageCDSEx;
class TCCMRMDataSnapConnection;
class TClientSession;

// Filing ("申報掛件") the declarations window's current case: the case is read afresh with its
// pages and attachments, checked, confirmed by the user, and filed with the declaration the
// server makes as its attachment 0:
//
//     auto filing = TCCMSignature::Create(session);
//     if (filing->DoCheckValid())
//         filing->Execute();
//
// The object lives for one filing, with its own connection.
class TCCMSignature : public QObject
{
    Q_OBJECT
public:
    // Made and loaded on `session`; throws when there is no declarations window or the case
    // cannot be read.
    static std::unique_ptr<TCCMSignature> Create(TClientSession &session);
    ~TCCMSignature() override;

    // True when the case passes every check and the user confirms. Every problem is shown at
    // once; a case that is no longer being edited or returned is refused first.
    bool DoCheckValid();
    // Files the case: its declaration as attachment 0, the status "申報中", the file stored
    // before the case. The window's list is read again however it ends.
    bool Execute();

    // The case as the checks see it.
    ccm::FilingCase Snapshot();

    TCCMRMDataSnapConnection *oCon = nullptr;
    TCCMPageCDSEx *cdCCMPage = nullptr;
    TCCMATTSCDS *cdCCMAtts = nullptr;
    TCCMFilesCDS *cdCCMFiles = nullptr;
    TCCMCDS *cdCCM = nullptr;

private:
    explicit TCCMSignature(TClientSession &session);
    void AfterConstruction();

    TClientSession &m_session;
};
