#pragma once

#include "filings/family/caseshape.h"
#include "filings/family/filingsets.h"
#include "library/remotedata/basegencds.h"
#include "library/remotedata/connection.h"

// The data sets of the remote data module "ICHMRM": one class per provider or nested set,
// each describing its provider, parameters and fields in DefineDataSet, and the extended
// classes with the calculated fields of the list, the editor and its attachment grid.
//
// Fields are members under their own names, in the provider's column order.

// Public hazardous materials: the connection to "ICHMRM" and the base of its data sets.
class TCHMRMDataSnapConnection : public TRemoteModuleConnection<"ICHMRM">
{
public:
    using TRemoteModuleConnection::TRemoteModuleConnection;
};
using TBaseCHMRMCDS = TBaseModuleRMCDS<"ICHMRM">;

// The module's base with the family's way of adding fields.
using TCHMFilingCDS = filings::TFilingCDS<TBaseCHMRMCDS>;

class TCHMListCDS : public TCHMFilingCDS
{
public:
    using TCHMFilingCDS::TCHMFilingCDS;
    Field *CHMID = nullptr, *CHMSTATUS = nullptr, *CHMKIND = nullptr, *CHADATE = nullptr, *CHMNAME = nullptr,
          *CHMADDR = nullptr, *CHMMAN = nullptr, *CHRDATE = nullptr, *CHMMEMO = nullptr, *CDCUSERID = nullptr,
          *CHMRESULT = nullptr;

protected:
    void DefineDataSet() override;
};

// The contents of one current attachment.
class TCHMFilesCDS : public TCHMFilingCDS
{
public:
    using TCHMFilingCDS::TCHMFilingCDS;
    platform::data::Param *ParamCHMATTSGUID = nullptr;
    Field *CHMATTSGUID = nullptr, *CHMFILE = nullptr;

protected:
    void DefineDataSet() override;
};

// One case with its security supervisor, attachment and security inspector rows.
class TCHMCDS : public TCHMFilingCDS
{
public:
    using TCHMFilingCDS::TCHMFilingCDS;
    platform::data::Param *ParamCHMID = nullptr;
    Field *CHMID = nullptr, *CHMSTATUS = nullptr, *CHMKIND = nullptr, *CHADATE = nullptr, *CHMNAME = nullptr,
          *CHMADDR = nullptr, *CHMMAN = nullptr, *S203 = nullptr, *S203NAME = nullptr, *CHRDATE = nullptr,
          *CHMMEMO = nullptr, *CDCUSERID = nullptr, *FDATE = nullptr, *LYEAR = nullptr, *TDATE = nullptr,
          *LSEQ = nullptr, *SDATE = nullptr, *LMONTH = nullptr, *ISHISTORY = nullptr, *XPYEAR = nullptr,
          *XPSEQ = nullptr, *XPDATE = nullptr, *PDATE = nullptr, *RDATE = nullptr, *RDCOMP = nullptr, *BDATE = nullptr,
          *LDATE = nullptr, *qCHMMan = nullptr, *qCHMAtts = nullptr, *qCHMMa2 = nullptr;

protected:
    void DefineDataSet() override;
};

// The security supervisor (保安監督人; nested qCHMMan).
class TCHMManCDS : public TCHMFilingCDS
{
public:
    using TCHMFilingCDS::TCHMFilingCDS;
    Field *CHMID = nullptr, *UDATE = nullptr, *CHMMANID = nullptr, *UNAME = nullptr, *UJOBS = nullptr, *TEL = nullptr,
          *EMAIL = nullptr, *PASSDATE = nullptr, *PASSID = nullptr;

protected:
    void DefineDataSet() override;
};

// One row per attachment (nested qCHMAtts); the contents lie in "pCHMFiles" under its key.
class TCHMAttsCDS : public TCHMFilingCDS
{
public:
    using TCHMFilingCDS::TCHMFilingCDS;
    Field *CHMATTSGUID = nullptr, *CHMID = nullptr, *CHMATTSKIND = nullptr, *CHMATTSKINDNAME = nullptr,
          *CHMATTSNAME = nullptr, *XSIZE = nullptr, *YSIZE = nullptr;

protected:
    void DefineDataSet() override;
};

// The security inspector (保安檢查員; nested qCHMMa2): the supervisor's columns in another order,
// CID in place of CHMMANID.
class TCHMMa2CDS : public TCHMFilingCDS
{
public:
    using TCHMFilingCDS::TCHMFilingCDS;
    Field *CHMID = nullptr, *UDATE = nullptr, *CID = nullptr, *UNAME = nullptr, *UJOBS = nullptr, *PASSDATE = nullptr,
          *PASSID = nullptr, *EMAIL = nullptr, *TEL = nullptr;

protected:
    void DefineDataSet() override;
};

class TCHMAttsKindCDS : public TCHMFilingCDS
{
public:
    using TCHMFilingCDS::TCHMFilingCDS;
    Field *CHMATTSKIND = nullptr, *CHMATTSKINDNAME = nullptr, *CHMKIND = nullptr, *CHMMUST = nullptr;

protected:
    void DefineDataSet() override;
};

namespace filings::chm {
// The fire squads ("pS203") of this module's data unit.
using TS203CDS = filings::TS203CDSOf<TBaseCHMRMCDS>;
} // namespace filings::chm

// The department's acceptance record of one case.
class TCHRCDS : public TCHMFilingCDS
{
public:
    using TCHMFilingCDS::TCHMFilingCDS;
    platform::data::Param *ParamCHMID = nullptr;
    Field *CHRNO = nullptr, *USERNAME = nullptr, *CHADATE = nullptr, *CHRDATE = nullptr, *S203NAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The stored contents of an archived case's attachment: the current contents' fields on the
// archive's provider, "pH_CHMFiles".
class TH_CHMFilesCDS : public TCHMFilesCDS
{
public:
    using TCHMFilesCDS::TCHMFilesCDS;

protected:
    void DefineDataSet() override;
};

// The list with the requested items' names: CHMKINDNAME in place of the hidden CHMKIND.
class TCHMListCDSEx : public TCHMListCDS
{
public:
    using TCHMListCDS::TCHMListCDS;
    Field *CHMKINDNAME = nullptr;

    void AfterConstruction() override;
};

// The case with the requested items' names: CHMKINDNAME in place of the hidden CHMKIND.
class TCHMCDSEx : public TCHMCDS
{
public:
    using TCHMCDS::TCHMCDS;
    Field *CHMKINDNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The attachments with their size: CHMFILESIZE is XSIZE when above 0, else YSIZE. The kind's
// name shows, its code does not.
class TCHMAttsCDSEx : public TCHMAttsCDS
{
public:
    using TCHMAttsCDS::TCHMAttsCDS;
    Field *CHMFILESIZE = nullptr;

protected:
    void DefineDataSet() override;
};

namespace filings::chm {

// The shape of a case, declared once: what the editor, the check of a stored case, the receipt
// and the tests make of it (filings/family/caseshape.h).
struct CaseShape {
    using Connection = TCHMRMDataSnapConnection;
    using Base = TBaseCHMRMCDS;
    using ListPlain = TCHMListCDS;
    using List = TCHMListCDSEx;
    using CasePlain = TCHMCDS;
    using Case = TCHMCDSEx;
    using AttsPlain = TCHMAttsCDS;
    using Atts = TCHMAttsCDSEx;
    using Files = TCHMFilesCDS;
    using ArchivedFiles = TH_CHMFilesCDS;
    using Kinds = TCHMAttsKindCDS;
    using Record = TCHRCDS;
    using Squads = TS203CDS;
    static constexpr auto attachments = &TCHMCDS::qCHMAtts;
    // The nested sets besides the attachments.
    using Nested = filings::NestedSets<filings::Nested<&TCHMCDS::qCHMMan, TCHMManCDS>,
                                       filings::Nested<&TCHMCDS::qCHMMa2, TCHMMa2CDS>>;
};

} // namespace filings::chm
