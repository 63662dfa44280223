#pragma once

#include "filings/family/caseshape.h"
#include "filings/family/filingsets.h"
#include "library/remotedata/basegencds.h"
#include "library/remotedata/connection.h"

// The data sets of the remote data module "ICJMRM": one class per provider or nested set,
// each describing its provider, parameters and fields in DefineDataSet, and the extended
// classes with the calculated fields of the list, the editor and its attachment grid.
//
// Fields are members under their own names, in the provider's column order.

// Existing-legal hazardous materials: the connection to "ICJMRM" and the base of its data sets.
class TCJMRMDataSnapConnection : public TRemoteModuleConnection<"ICJMRM">
{
public:
    using TRemoteModuleConnection::TRemoteModuleConnection;
};
using TBaseCJMRMCDS = TBaseModuleRMCDS<"ICJMRM">;

// The module's base with the family's way of adding fields.
using TCJMFilingCDS = filings::TFilingCDS<TBaseCJMRMCDS>;

class TCJMListCDS : public TCJMFilingCDS
{
public:
    using TCJMFilingCDS::TCJMFilingCDS;
    Field *CJMID = nullptr, *CJMSTATUS = nullptr, *CJMKIND = nullptr, *CJADATE = nullptr, *CJMNAME = nullptr,
          *CJMADDR = nullptr, *CJMMAN = nullptr, *CJRDATE = nullptr, *CJMMEMO = nullptr, *CDCUSERID = nullptr,
          *CJMRESULT = nullptr;

protected:
    void DefineDataSet() override;
};

// The contents of one current attachment.
class TCJMFilesCDS : public TCJMFilingCDS
{
public:
    using TCJMFilingCDS::TCJMFilingCDS;
    platform::data::Param *ParamCJMATTSGUID = nullptr;
    Field *CJMATTSGUID = nullptr, *CJMFILE = nullptr;

protected:
    void DefineDataSet() override;
};

// One case with its attachment rows.
class TCJMCDS : public TCJMFilingCDS
{
public:
    using TCJMFilingCDS::TCJMFilingCDS;
    platform::data::Param *ParamCJMID = nullptr;
    Field *CJMID = nullptr, *CJMSTATUS = nullptr, *CJMKIND = nullptr, *CJADATE = nullptr, *CJMNAME = nullptr,
          *CJMADDR = nullptr, *CJMMAN = nullptr, *S203 = nullptr, *S203NAME = nullptr, *CJRDATE = nullptr,
          *CJMMEMO = nullptr, *CDCUSERID = nullptr, *PDATE = nullptr, *ISHISTORY = nullptr, *qCJMAtts = nullptr;

protected:
    void DefineDataSet() override;
};

// One row per attachment (nested qCJMAtts); the contents lie in "pCJMFiles" under its key.
class TCJMAttsCDS : public TCJMFilingCDS
{
public:
    using TCJMFilingCDS::TCJMFilingCDS;
    Field *CJMATTSGUID = nullptr, *CJMID = nullptr, *CJMATTSKIND = nullptr, *CJMATTSKINDNAME = nullptr,
          *CJMATTSNAME = nullptr, *XSIZE = nullptr, *YSIZE = nullptr;

protected:
    void DefineDataSet() override;
};

// The attachment kinds; their names hold 10 bytes here (14 in the attachment rows).
class TCJMAttsKindCDS : public TCJMFilingCDS
{
public:
    using TCJMFilingCDS::TCJMFilingCDS;
    Field *CJMATTSKIND = nullptr, *CJMATTSKINDNAME = nullptr, *CJMKIND = nullptr, *CJMMUST = nullptr;

protected:
    void DefineDataSet() override;
};

namespace filings::cjm {
// The fire squads ("pS203") of this module's data unit.
using TS203CDS = filings::TS203CDSOf<TBaseCJMRMCDS>;
} // namespace filings::cjm

// The department's acceptance record of one case.
class TCJRCDS : public TCJMFilingCDS
{
public:
    using TCJMFilingCDS::TCJMFilingCDS;
    platform::data::Param *ParamCJMID = nullptr;
    Field *CJRNO = nullptr, *USERNAME = nullptr, *CJADATE = nullptr, *CJRDATE = nullptr, *S203NAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The stored contents of an archived case's attachment: the current contents' fields on the
// archive's provider, "pH_CJMFiles".
class TH_CJMFilesCDS : public TCJMFilesCDS
{
public:
    using TCJMFilesCDS::TCJMFilesCDS;

protected:
    void DefineDataSet() override;
};

// The list with the requested item's name: CJMKINDNAME in place of the hidden CJMKIND.
class TCJMListCDSEx : public TCJMListCDS
{
public:
    using TCJMListCDS::TCJMListCDS;
    Field *CJMKINDNAME = nullptr;

    void AfterConstruction() override;
};

// The case with the requested item's name: CJMKINDNAME in place of the hidden CJMKIND.
class TCJMCDSEx : public TCJMCDS
{
public:
    using TCJMCDS::TCJMCDS;
    Field *CJMKINDNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The attachments with their size: CJMFILESIZE is XSIZE when above 0, else YSIZE. The kind's
// name stays visible, so the attachment grid shows the kind.
class TCJMAttsCDSEx : public TCJMAttsCDS
{
public:
    using TCJMAttsCDS::TCJMAttsCDS;
    Field *CJMFILESIZE = nullptr;

protected:
    void DefineDataSet() override;
};

namespace filings::cjm {

// The shape of a case, declared once: what the editor, the check of a stored case, the receipt
// and the tests make of it (filings/family/caseshape.h).
struct CaseShape {
    using Connection = TCJMRMDataSnapConnection;
    using Base = TBaseCJMRMCDS;
    using ListPlain = TCJMListCDS;
    using List = TCJMListCDSEx;
    using CasePlain = TCJMCDS;
    using Case = TCJMCDSEx;
    using AttsPlain = TCJMAttsCDS;
    using Atts = TCJMAttsCDSEx;
    using Files = TCJMFilesCDS;
    using ArchivedFiles = TH_CJMFilesCDS;
    using Kinds = TCJMAttsKindCDS;
    using Record = TCJRCDS;
    using Squads = TS203CDS;
    static constexpr auto attachments = &TCJMCDS::qCJMAtts;
    // The nested sets besides the attachments.
    using Nested = filings::NestedSets<>;
};

} // namespace filings::cjm
