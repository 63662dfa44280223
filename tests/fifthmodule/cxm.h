#pragma once

// A fifth filing module that exists only for the tests: "ICXMRM", one requested item, a nested
// list of the case's responsible persons, an attachment kind the item requires and one for
// every case. It is what a new module writes, and nothing more: its description, captions,
// field lists and case shape, and its own rules (the family's premises lines, then at least one
// responsible person). Everything else is the family's.

#include <QString>

#include "filings/family/caseshape.h"
#include "filings/family/filingsets.h"
#include "filings/family/hazardcheck.h"
#include "filings/family/hazardreceipt.h"
#include "filings/family/kinds.h"
#include "filings/family/module.h"
#include "library/remotedata/basegencds.h"
#include "library/remotedata/connection.h"

namespace filings::cxm {

const KindTable &kinds();
const ModuleDescription &module();
// The name of the requested item of `kind`.
QString kindNames(qint64 kind);

namespace text {
inline const QString WindowCaption = QStringLiteral("測試模組申請");
inline const QString MenuEntry = QStringLiteral("dxBarButtonTest");
inline const QString ReceiptTitle = QStringLiteral("測試模組申請受理單");
inline const QString PersonGroup = QStringLiteral("負責人員");
inline const QString NoPerson = QStringLiteral("未輸入負責人員");
} // namespace text

// What the check reads of a case: the report-date snapshot and the rows of its nested list.
struct CaseSnapshot : hazard::ReportDateCase {
    int persons = 0; // rows of qCXMMan
};

// The family's premises lines (the squad, the name, the address), "未輸入負責人員" when the
// case lists no responsible person, then the attachments and the required kinds.
QStringList submissionProblems(const CaseSnapshot &c);
ReceiptCells receiptCells(const hazard::ReportDateReceipt &r);

} // namespace filings::cxm

class TCXMRMDataSnapConnection : public TRemoteModuleConnection<"ICXMRM">
{
public:
    using TRemoteModuleConnection::TRemoteModuleConnection;
};
using TBaseCXMRMCDS = TBaseModuleRMCDS<"ICXMRM">;
using TCXMFilingCDS = filings::TFilingCDS<TBaseCXMRMCDS>;

// The list with the requested item's name in place of its bits.
class TCXMListCDS : public TCXMFilingCDS
{
public:
    using TCXMFilingCDS::TCXMFilingCDS;
    Field *CXMID = nullptr, *CXMSTATUS = nullptr, *CXMKIND = nullptr, *CXADATE = nullptr, *CXMNAME = nullptr,
          *CXMADDR = nullptr, *CXMMAN = nullptr, *CXRDATE = nullptr, *CXMMEMO = nullptr, *CDCUSERID = nullptr,
          *CXMRESULT = nullptr, *CXMKINDNAME = nullptr;

    void AfterConstruction() override;

protected:
    void DefineDataSet() override;
};

// The contents of an attachment, current ("pCXMFiles") or archived ("pH_CXMFiles").
class TCXMFilesCDS : public TCXMFilingCDS
{
public:
    explicit TCXMFilesCDS(QObject *owner = nullptr, bool archived = false);
    Field *CXMATTSGUID = nullptr, *CXMFILE = nullptr;

protected:
    void DefineDataSet() override;

private:
    bool m_archived;
};
class TH_CXMFilesCDS : public TCXMFilesCDS
{
public:
    explicit TH_CXMFilesCDS(QObject *owner = nullptr) : TCXMFilesCDS(owner, true) {}
};

// One case with its attachment rows and the requested item's name.
class TCXMCDS : public TCXMFilingCDS
{
public:
    using TCXMFilingCDS::TCXMFilingCDS;
    Field *CXMID = nullptr, *CXMSTATUS = nullptr, *CXMKIND = nullptr, *CXADATE = nullptr, *CXMNAME = nullptr,
          *CXMADDR = nullptr, *CXMMAN = nullptr, *S203 = nullptr, *S203NAME = nullptr, *CXRDATE = nullptr,
          *CXMMEMO = nullptr, *CDCUSERID = nullptr, *PDATE = nullptr, *ISHISTORY = nullptr, *qCXMMan = nullptr,
          *qCXMAtts = nullptr, *CXMKINDNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The case's responsible persons (nested qCXMMan).
class TCXMManCDS : public TCXMFilingCDS
{
public:
    using TCXMFilingCDS::TCXMFilingCDS;
    Field *CXMID = nullptr, *PASSID = nullptr, *UDATE = nullptr, *CXMMANID = nullptr, *UNAME = nullptr,
          *UJOBS = nullptr, *TEL = nullptr;

protected:
    void DefineDataSet() override;
};

class TCXMAttsCDS : public TCXMFilingCDS
{
public:
    using TCXMFilingCDS::TCXMFilingCDS;
    Field *CXMATTSGUID = nullptr, *CXMID = nullptr, *CXMATTSKIND = nullptr, *CXMATTSKINDNAME = nullptr,
          *CXMATTSNAME = nullptr, *XSIZE = nullptr, *YSIZE = nullptr, *CXMFILESIZE = nullptr;

protected:
    void DefineDataSet() override;
};

class TCXMAttsKindCDS : public TCXMFilingCDS
{
public:
    using TCXMFilingCDS::TCXMFilingCDS;
    Field *CXMATTSKIND = nullptr, *CXMATTSKINDNAME = nullptr, *CXMKIND = nullptr, *CXMMUST = nullptr;

protected:
    void DefineDataSet() override;
};

class TCXRCDS : public TCXMFilingCDS
{
public:
    using TCXMFilingCDS::TCXMFilingCDS;
    Field *CXRNO = nullptr, *USERNAME = nullptr, *CXADATE = nullptr, *CXRDATE = nullptr, *S203NAME = nullptr;

protected:
    void DefineDataSet() override;
};

namespace filings::cxm {

struct CaseShape {
    using Connection = TCXMRMDataSnapConnection;
    using Base = TBaseCXMRMCDS;
    using ListPlain = TCXMListCDS;
    using List = TCXMListCDS;
    using CasePlain = TCXMCDS;
    using Case = TCXMCDS;
    using AttsPlain = TCXMAttsCDS;
    using Atts = TCXMAttsCDS;
    using Files = TCXMFilesCDS;
    using ArchivedFiles = TH_CXMFilesCDS;
    using Kinds = TCXMAttsKindCDS;
    using Record = TCXRCDS;
    using Squads = TS203CDSOf<TBaseCXMRMCDS>;
    static constexpr auto attachments = &TCXMCDS::qCXMAtts;
    // Inside the module's namespace `Nested` alone names the shape's own member: write
    // `filings::Nested`.
    using Nested = NestedSets<filings::Nested<&TCXMCDS::qCXMMan, TCXMManCDS>>;
};

// The check's snapshot of the case's sets, read without moving any set's current row.
CaseSnapshot caseSnapshot(const CaseSetsOf<CaseShape> &sets, const TCXMAttsKindCDS &kinds);

} // namespace filings::cxm
