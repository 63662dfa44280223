#pragma once

#include "library/remotedata/basegencds.h"

// The postal data of the address entry, read only, from the remote data module "IPostRM":
// counties and cities, the districts of a county, the streets of a district, and the
// villages of the district a condition text names.

// The connection to "IPostRM" and the base of its sets.
class TPostRMDataSnapConnection : public TRemoteModuleConnection<"IPostRM">
{
public:
    using TRemoteModuleConnection::TRemoteModuleConnection;
};
using TBasePostRMCDS = TBaseModuleRMCDS<"IPostRM">;

// Counties and cities: "pPost1".
class TPost1CDS : public TBasePostRMCDS
{
    Q_OBJECT
public:
    using TBasePostRMCDS::TBasePostRMCDS;

    Field *A1 = nullptr;

protected:
    void DefineDataSet() override;
};

// The districts of county A1: "pPost2".
class TPost2CDS : public TBasePostRMCDS
{
    Q_OBJECT
public:
    using TBasePostRMCDS::TBasePostRMCDS;

    platform::data::Param *ParamA1 = nullptr;
    Field *A2 = nullptr;

protected:
    void DefineDataSet() override;
};

// The streets and roads of district A2 in county A1: "pPost3".
class TPost3CDS : public TBasePostRMCDS
{
    Q_OBJECT
public:
    using TBasePostRMCDS::TBasePostRMCDS;

    platform::data::Param *ParamA1 = nullptr, *ParamA2 = nullptr;
    Field *A3 = nullptr;

protected:
    void DefineDataSet() override;
};

// The villages of the district named by the condition text "A2 = '...'": "pPostLi".
class TPostLiCDS : public TBasePostRMCDS
{
    Q_OBJECT
public:
    using TBasePostRMCDS::TBasePostRMCDS;

    Field *B3 = nullptr;

protected:
    void DefineDataSet() override;
};
