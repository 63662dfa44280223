#pragma once

#include "filings/family/caseshape.h"
#include "filings/family/filingsets.h"
#include "library/remotedata/basegencds.h"
#include "library/remotedata/connection.h"

// The data sets of the remote data module "ICGMRM": one class per provider or nested set,
// each describing its provider, parameters and fields in DefineDataSet, and the extended
// classes with the calculated fields of the list, the editor and its attachment grid. The
// bulletin board's notices are read from the same module.
//
// Fields are members under their own names, in the provider's column order.

// Fire-prevention management and the bulletin board: the connection to "ICGMRM" and the base of its data sets.
class TCGMRMDataSnapConnection : public TRemoteModuleConnection<"ICGMRM">
{
public:
    using TRemoteModuleConnection::TRemoteModuleConnection;
};
using TBaseCGMRMCDS = TBaseModuleRMCDS<"ICGMRM", TCGMRMDataSnapConnection>;
// The module's base with the family's way of adding fields.
using TCGMFilingCDS = filings::TFilingCDS<TBaseCGMRMCDS>;

class TCGMListCDS : public TCGMFilingCDS
{
public:
    using TCGMFilingCDS::TCGMFilingCDS;
    Field *CGMID = nullptr, *CGMSTATUS = nullptr, *CGMKIND = nullptr, *CGADATE = nullptr, *CGMNAME = nullptr,
          *A02 = nullptr, *CGMADDR = nullptr, *CGMMAN = nullptr, *CGRDATE = nullptr, *CGMMEMO = nullptr,
          *CDCUSERID = nullptr, *CGMRESULT = nullptr;

protected:
    void DefineDataSet() override;
};

class TCGMFilesCDS : public TBaseCGMRMCDS
{
public:
    using TBaseCGMRMCDS::TBaseCGMRMCDS;
    platform::data::Param *ParamCGMATTSGUID = nullptr;
    Field *CGMATTSGUID = nullptr, *CGMFILE = nullptr;

protected:
    void DefineDataSet() override;
};

class TCGMCDS : public TCGMFilingCDS
{
public:
    using TCGMFilingCDS::TCGMFilingCDS;
    platform::data::Param *ParamCGMID = nullptr;
    Field *CGMID = nullptr, *CGMSTATUS = nullptr, *CGMKIND = nullptr, *CGADATE = nullptr, *CGMNAME = nullptr,
          *A02 = nullptr, *CGMADDR = nullptr, *CGMMAN = nullptr, *S203 = nullptr, *S203NAME = nullptr, *S204 = nullptr,
          *CGRDATE = nullptr, *CGMMEMO = nullptr, *CDCUSERID = nullptr, *FDATE = nullptr, *ISHISTORY = nullptr,
          *NOTEEMAIL = nullptr, *qCGMMan = nullptr, *qCGMFire2 = nullptr, *qCGMAtts = nullptr;

protected:
    void DefineDataSet() override;
};

// The fire-prevention manager (nested qCGMMan).
class TCGMManCDS : public TBaseCGMRMCDS
{
public:
    using TBaseCGMRMCDS::TBaseCGMRMCDS;
    Field *CGMID = nullptr, *UDATE = nullptr, *CGMMANID = nullptr, *UNAME = nullptr, *UJOBS = nullptr, *TEL = nullptr,
          *PASSID = nullptr, *PASSDATE = nullptr, *TDATE = nullptr, *TOFFICE = nullptr;

protected:
    void DefineDataSet() override;
};

// The self-defence fire brigade training (nested qCGMFire2).
class TCGMFire2CDS : public TBaseCGMRMCDS
{
public:
    using TBaseCGMRMCDS::TBaseCGMRMCDS;
    Field *CGMID = nullptr, *FIREMAN = nullptr, *TYEAR = nullptr, *TSEQ = nullptr, *TDATE = nullptr, *TKIND = nullptr,
          *MKIND = nullptr, *MANS = nullptr, *MANSUP = nullptr, *CARSUP = nullptr;

protected:
    void DefineDataSet() override;
};

// One row per attachment (nested qCGMAtts); the contents lie in "pCGMFiles" under its key.
class TCGMAttsCDS : public TBaseCGMRMCDS
{
public:
    using TBaseCGMRMCDS::TBaseCGMRMCDS;
    Field *CGMATTSGUID = nullptr, *CGMID = nullptr, *CGMATTSKIND = nullptr, *CGMATTSKINDNAME = nullptr,
          *CGMATTSNAME = nullptr, *XSIZE = nullptr, *YSIZE = nullptr;

protected:
    void DefineDataSet() override;
};

class TFireTrainOfficeCDS : public TBaseCGMRMCDS
{
public:
    using TBaseCGMRMCDS::TBaseCGMRMCDS;
    Field *FIRETRAINOFFICE = nullptr;

protected:
    void DefineDataSet() override;
};

class TCGMAttsKindCDS : public TBaseCGMRMCDS
{
public:
    using TBaseCGMRMCDS::TBaseCGMRMCDS;
    Field *CGMATTSKIND = nullptr, *CGMATTSKINDNAME = nullptr, *CGMKIND = nullptr, *CGMMUST = nullptr;

protected:
    void DefineDataSet() override;
};

// The department's acceptance record of one case.
class TCGRCDS : public TBaseCGMRMCDS
{
public:
    using TBaseCGMRMCDS::TBaseCGMRMCDS;
    platform::data::Param *ParamCGMID = nullptr;
    Field *CGRNO = nullptr, *USERNAME = nullptr, *CGADATE = nullptr, *CGRDATE = nullptr, *S203NAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The stored contents of an archived case's attachment: the current contents' fields on the
// archive's provider, "pH_CGMFiles".
class TH_CGMFilesCDS : public TCGMFilesCDS
{
public:
    using TCGMFilesCDS::TCGMFilesCDS;

protected:
    void DefineDataSet() override;
};

class TA02CDS : public TBaseCGMRMCDS
{
public:
    using TBaseCGMRMCDS::TBaseCGMRMCDS;
    Field *REGIONNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The list with the requested items' names: CGMKINDNAME in place of the hidden CGMKIND.
class TCGMListCDSEx : public TCGMListCDS
{
public:
    using TCGMListCDS::TCGMListCDS;
    Field *CGMKINDNAME = nullptr;

    void AfterConstruction() override;
};

// The case with the requested items' names: CGMKINDNAME in place of the hidden CGMKIND.
class TCGMCDSEx : public TCGMCDS
{
public:
    using TCGMCDS::TCGMCDS;
    Field *CGMKINDNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The attachments with their size: CGMFILESIZE is XSIZE when above 0, else YSIZE. No kind
// column shows.
class TCGMAttsCDSEx : public TCGMAttsCDS
{
public:
    using TCGMAttsCDS::TCGMAttsCDS;
    Field *CGMFILESIZE = nullptr;

protected:
    void DefineDataSet() override;
};

// The bulletin board's notices with PCBDATE from BDATE (inclusive) to EDATE (exclusive).
class TPCBoradCDS : public TBaseCGMRMCDS
{
public:
    using TBaseCGMRMCDS::TBaseCGMRMCDS;
    platform::data::Param *ParamBDATE = nullptr, *ParamEDATE = nullptr;
    Field *PCBGUID = nullptr, *PCBDATE = nullptr, *PCBSUBJECT = nullptr, *PCBTOP = nullptr, *PCBNAME = nullptr,
          *PCBBLOB = nullptr;

protected:
    void DefineDataSet() override;
};

namespace filings::cgm {

// The shape of a case, declared once: what the editor, the check of a stored case, the receipt
// and the tests make of it (filings/family/caseshape.h).
struct CaseShape {
    using Connection = TCGMRMDataSnapConnection;
    using Base = TBaseCGMRMCDS;
    using ListPlain = TCGMListCDS;
    using List = TCGMListCDSEx;
    using CasePlain = TCGMCDS;
    using Case = TCGMCDSEx;
    using AttsPlain = TCGMAttsCDS;
    using Atts = TCGMAttsCDSEx;
    using Files = TCGMFilesCDS;
    using ArchivedFiles = TH_CGMFilesCDS;
    using Kinds = TCGMAttsKindCDS;
    using Record = TCGRCDS;
    static constexpr auto attachments = &TCGMCDS::qCGMAtts;
    // The nested sets besides the attachments.
    using Nested = filings::NestedSets<filings::Nested<&TCGMCDS::qCGMMan, TCGMManCDS>,
                                       filings::Nested<&TCGMCDS::qCGMFire2, TCGMFire2CDS>>;
};

} // namespace filings::cgm
