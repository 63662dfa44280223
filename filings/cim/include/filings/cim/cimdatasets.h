#pragma once

#include "filings/family/caseshape.h"
#include "filings/family/filingsets.h"
#include "library/remotedata/basegencds.h"
#include "library/remotedata/connection.h"

// The data sets of the remote data module "ICIMRM": one class per provider or nested set,
// each describing its provider, parameters and fields in DefineDataSet, and the extended
// classes with the calculated fields of the list, the editor and its attachment grid.
//
// Fields are members under their own names, in the provider's column order.

// Flammable high-pressure gas: the connection to "ICIMRM" and the base of its data sets.
class TCIMRMDataSnapConnection : public TRemoteModuleConnection<"ICIMRM">
{
public:
    using TRemoteModuleConnection::TRemoteModuleConnection;
};
using TBaseCIMRMCDS = TBaseModuleRMCDS<"ICIMRM">;

// The module's base with the family's way of adding fields.
using TCIMFilingCDS = filings::TFilingCDS<TBaseCIMRMCDS>;

class TCIMListCDS : public TCIMFilingCDS
{
public:
    using TCIMFilingCDS::TCIMFilingCDS;
    Field *CIMID = nullptr, *CIMSTATUS = nullptr, *CIMKIND = nullptr, *CIADATE = nullptr, *CIMNAME = nullptr,
          *CIMADDR = nullptr, *CIMMAN = nullptr, *CIRDATE = nullptr, *CIMMEMO = nullptr, *CDCUSERID = nullptr,
          *CIMRESULT = nullptr;

protected:
    void DefineDataSet() override;
};

// The contents of one current attachment.
class TCIMFilesCDS : public TCIMFilingCDS
{
public:
    using TCIMFilingCDS::TCIMFilingCDS;
    platform::data::Param *ParamCIMATTSGUID = nullptr;
    Field *CIMATTSGUID = nullptr, *CIMFILE = nullptr;

protected:
    void DefineDataSet() override;
};

// One case with its technicians, attachments, storage places and installers.
class TCIMCDS : public TCIMFilingCDS
{
public:
    using TCIMFilingCDS::TCIMFilingCDS;
    platform::data::Param *ParamCIMID = nullptr;
    Field *CIMID = nullptr, *CIMSTATUS = nullptr, *CIMKIND = nullptr, *CIADATE = nullptr, *CIMNAME = nullptr,
          *CIMADDR = nullptr, *CIMMAN = nullptr, *S203 = nullptr, *S203NAME = nullptr, *CIRDATE = nullptr,
          *CIMMEMO = nullptr, *CDCUSERID = nullptr, *PDATE = nullptr, *ISHISTORY = nullptr, *qCIMMan = nullptr,
          *qCIMAtts = nullptr, *qCIMStore = nullptr, *qCIMIns = nullptr;

protected:
    void DefineDataSet() override;
};

// The safety technicians (安全技術人員; nested qCIMMan, any number of rows).
class TCIMManCDS : public TCIMFilingCDS
{
public:
    using TCIMFilingCDS::TCIMFilingCDS;
    Field *CIMID = nullptr, *PASSID = nullptr, *UDATE = nullptr, *CIMMANID = nullptr, *UNAME = nullptr,
          *UJOBS = nullptr, *TEL = nullptr, *EMAIL = nullptr, *PASSDATE = nullptr;

protected:
    void DefineDataSet() override;
};

// One row per attachment (nested qCIMAtts); the contents lie in "pCIMFiles" under its key.
class TCIMAttsCDS : public TCIMFilingCDS
{
public:
    using TCIMFilingCDS::TCIMFilingCDS;
    Field *CIMATTSGUID = nullptr, *CIMID = nullptr, *CIMATTSKIND = nullptr, *CIMATTSKINDNAME = nullptr,
          *CIMATTSNAME = nullptr, *XSIZE = nullptr, *YSIZE = nullptr;

protected:
    void DefineDataSet() override;
};

// The storage places of liquefied petroleum gas (nested qCIMStore, any number of rows).
class TCIMStoreCDS : public TCIMFilingCDS
{
public:
    using TCIMFilingCDS::TCIMFilingCDS;
    Field *CIMID = nullptr, *GSID = nullptr, *GSNAME = nullptr, *GSADDR = nullptr, *GSISOFFICE = nullptr,
          *GSDATE = nullptr, *GSIDNO = nullptr;

protected:
    void DefineDataSet() override;
};

// The licensed gas water-heater installers (nested qCIMIns, any number of rows).
class TCIMInsCDS : public TCIMFilingCDS
{
public:
    using TCIMFilingCDS::TCIMFilingCDS;
    Field *CIMID = nullptr, *GINO = nullptr, *GINAME = nullptr, *GIADATE = nullptr, *GIUDATE = nullptr,
          *GITDATE = nullptr, *GIMEMO = nullptr;

protected:
    void DefineDataSet() override;
};

class TCIMAttsKindCDS : public TCIMFilingCDS
{
public:
    using TCIMFilingCDS::TCIMFilingCDS;
    Field *CIMATTSKIND = nullptr, *CIMATTSKINDNAME = nullptr, *CIMKIND = nullptr, *CIMMUST = nullptr;

protected:
    void DefineDataSet() override;
};

namespace filings::cim {
// The fire squads ("pS203") of this module's data unit.
using TS203CDS = filings::TS203CDSOf<TBaseCIMRMCDS>;
} // namespace filings::cim

// The department's acceptance record of one case.
class TCIRCDS : public TCIMFilingCDS
{
public:
    using TCIMFilingCDS::TCIMFilingCDS;
    platform::data::Param *ParamCIMID = nullptr;
    Field *CIRNO = nullptr, *USERNAME = nullptr, *CIADATE = nullptr, *CIRDATE = nullptr, *S203NAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The stored contents of an archived case's attachment: the current contents' fields on the
// archive's provider, "pH_CIMFiles".
class TH_CIMFilesCDS : public TCIMFilesCDS
{
public:
    using TCIMFilesCDS::TCIMFilesCDS;

protected:
    void DefineDataSet() override;
};

// The list with the requested items' names: CIMKINDNAME in place of the hidden CIMKIND.
class TCIMListCDSEx : public TCIMListCDS
{
public:
    using TCIMListCDS::TCIMListCDS;
    Field *CIMKINDNAME = nullptr;

    void AfterConstruction() override;
};

// The case with the requested items' names: CIMKINDNAME in place of the hidden CIMKIND.
class TCIMCDSEx : public TCIMCDS
{
public:
    using TCIMCDS::TCIMCDS;
    Field *CIMKINDNAME = nullptr;

protected:
    void DefineDataSet() override;
};

// The attachments with their size: CIMFILESIZE is XSIZE when above 0, else YSIZE.
class TCIMAttsCDSEx : public TCIMAttsCDS
{
public:
    using TCIMAttsCDS::TCIMAttsCDS;
    Field *CIMFILESIZE = nullptr;

protected:
    void DefineDataSet() override;
};

namespace filings::cim {

// The shape of a case, declared once: what the editor, the check of a stored case, the receipt
// and the tests make of it (filings/family/caseshape.h).
struct CaseShape {
    using Connection = TCIMRMDataSnapConnection;
    using Base = TBaseCIMRMCDS;
    using ListPlain = TCIMListCDS;
    using List = TCIMListCDSEx;
    using CasePlain = TCIMCDS;
    using Case = TCIMCDSEx;
    using AttsPlain = TCIMAttsCDS;
    using Atts = TCIMAttsCDSEx;
    using Files = TCIMFilesCDS;
    using ArchivedFiles = TH_CIMFilesCDS;
    using Kinds = TCIMAttsKindCDS;
    using Record = TCIRCDS;
    using Squads = TS203CDS;
    static constexpr auto attachments = &TCIMCDS::qCIMAtts;
    // The nested sets besides the attachments.
    using Nested = filings::NestedSets<filings::Nested<&TCIMCDS::qCIMMan, TCIMManCDS>,
                                       filings::Nested<&TCIMCDS::qCIMStore, TCIMStoreCDS>,
                                       filings::Nested<&TCIMCDS::qCIMIns, TCIMInsCDS>>;
};

} // namespace filings::cim
