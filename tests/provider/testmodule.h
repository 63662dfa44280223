/*
 * Declares the server-side providers for a small test database and the client data sets that read
 * them. declare() first runs the schema script through the server's locked database. It then adds
 * four providers to the module: a case list, a single case chosen by a CASEID parameter with two
 * nested sets, attachment contents chosen by ATTSGUID, and notices. Each client class names its
 * provider and adds fields in the same order, types and sizes as the server columns, and flags the
 * same key fields. TStaffCDS and TAttsCDS name no provider and only describe the layout of the
 * nested rows, so a column change has to be made on both sides.
 */
#pragma once

// A small remote data module for the tests, declared in the provider framework, and the
// client data sets that read it: a case list with conditions, a case with two nested sets,
// attachment contents opened through a master link, and notices keyed by a time stamp.

#include <QString>

#include "library/remotedata/basegencds.h"
#include "server/core/server.h"
#include "server/providers/module.h"

namespace testmodule {

using namespace fireserver::providers;

// Tables for the four providers plus the squads lookup table. Only squads gets seed rows, so a
// test must insert its own cases, staff, attachments, files and notices. OWNER is NOT NULL in
// exactly the three tables whose providers set ownerColumn. staff and atts rows are declared to
// cascade from their case.
inline constexpr const char *kSchema = R"(
CREATE TABLE squads (S203 TEXT PRIMARY KEY, S203NAME TEXT);
CREATE TABLE cases (CASEID TEXT PRIMARY KEY, CASENAME TEXT, STATUS TEXT NOT NULL, ADATE TEXT, AREA TEXT,
                    FLOORS INTEGER, MEMO TEXT, S203 TEXT, FLAG TEXT, OWNER TEXT NOT NULL);
CREATE TABLE staff (CASEID TEXT NOT NULL REFERENCES cases(CASEID) ON DELETE CASCADE, NAME TEXT, PASSID TEXT);
CREATE TABLE atts (ATTSID TEXT PRIMARY KEY, CASEID TEXT NOT NULL REFERENCES cases(CASEID) ON DELETE CASCADE,
                   FILENAME TEXT);
CREATE TABLE files (ATTSGUID TEXT PRIMARY KEY, CONTENT BLOB, OWNER TEXT NOT NULL);
CREATE TABLE notices (CASEID TEXT NOT NULL, ADATE TEXT NOT NULL, RNDATE TEXT, OWNER TEXT NOT NULL,
                      PRIMARY KEY (CASEID, ADATE));
INSERT INTO squads VALUES ('101', '第一分隊'), ('102', '第二分隊');
)";

// Builds a Column and sets only its name, type and size, so every other field keeps the Column
// default. Size 0 is used for the types that carry no length: timestamps, integers, BCD, memos and
// blobs.
inline Column col(std::string name, ColumnType type, int size = 0)
{
    Column c;
    c.name = std::move(name);
    c.type = type;
    c.size = size;
    return c;
}

// Takes the column by value and returns the changed copy, so it can wrap a call directly, as in
// cond(col(...)).
inline Column cond(Column c)
{
    c.condition = true;
    return c;
}

// Clears writable on a copy, in the same nesting style as cond().
inline Column readOnly(Column c)
{
    c.writable = false;
    return c;
}

// The order, types and sizes here must match caseFields() on the client. MEMO and S203NAME are the
// only columns not marked as conditions, and OWNER is the only read-only one.
inline std::vector<Column> caseColumns()
{
    Column area = col("AREA", ColumnType::Bcd);
    // Precision 10 and scale 2 match the client's setPrecision(10).setScale(2) on AREA.
    area.precision = 10;
    area.scale = 2;
    Column squadName = col("S203NAME", ColumnType::String, 10);
    // The expression reads alias S, which exists only through the join set in caseTable(). Any
    // table set that uses these columns therefore needs that join.
    squadName.expr = "S.S203NAME";
    return {cond(col("CASEID", ColumnType::String, 38)),
            cond(col("CASENAME", ColumnType::String, 40)),
            cond(col("STATUS", ColumnType::String, 10)),
            cond(col("ADATE", ColumnType::TimeStamp)),
            cond(area),
            cond(col("FLOORS", ColumnType::Integer)),
            col("MEMO", ColumnType::Memo),
            cond(col("S203", ColumnType::String, 3)),
            squadName,
            cond(col("FLAG", ColumnType::String, 1)),
            readOnly(col("OWNER", ColumnType::String, 12))};
}

// Shared by pCaseList and pCase. The main table is aliased M in the join and the ordering. Because
// the join is a LEFT JOIN, a case whose S203 has no squad still appears, with S203NAME empty.
inline TableSet caseTable()
{
    TableSet t;
    t.table = "cases";
    t.columns = caseColumns();
    t.key = {"CASEID"};
    t.ownerColumn = "OWNER";
    t.joins = "LEFT JOIN squads S ON S.S203 = M.S203";
    t.orderBy = "M.CASEID";
    return t;
}

inline void declare(fireserver::Server &server, DataModule &module)
{
    // The schema must exist before any provider is added, and it runs while the database lock is
    // held.
    server.database().lock().exec(kSchema);

    // No parameter map, so this provider reads every case in CASEID order. It is the only provider
    // here built with true as its last argument.
    Provider list{"pCaseList", caseTable(), {}, true};
    module.add(list);

    // Maps the CASEID parameter onto the CASEID column. TCaseCDS creates a parameter with the same
    // name.
    Provider one{"pCase", caseTable(), {{"CASEID", "CASEID"}}, false};
    NestedSet staff;
    staff.name = "qStaff";
    staff.link = {{"CASEID", "CASEID"}};
    staff.set.table = "staff";
    staff.set.columns = {col("CASEID", ColumnType::String, 38), col("NAME", ColumnType::String, 20),
                         col("PASSID", ColumnType::String, 10)};
    staff.set.key = {"CASEID"}; // many rows per case: located by their row tokens
    NestedSet atts;
    atts.name = "qAtts";
    atts.link = {{"CASEID", "CASEID"}};
    atts.set.table = "atts";
    atts.set.columns = {col("ATTSID", ColumnType::String, 38), col("CASEID", ColumnType::String, 38),
                        col("FILENAME", ColumnType::String, 60)};
    atts.set.key = {"ATTSID"};
    // Nested sets are ordered through alias N, not M.
    atts.set.orderBy = "N.FILENAME";
    // Staff comes before attachments, the same order in which TCaseCDS adds qStaff and qAtts.
    one.root.nested = {staff, atts};
    module.add(one);

    TableSet files;
    files.table = "files";
    files.columns = {col("ATTSGUID", ColumnType::String, 38), col("CONTENT", ColumnType::Blob)};
    files.key = {"ATTSGUID"};
    files.ownerColumn = "OWNER";
    // Fetches one attachment's content by its ATTSGUID parameter, filtered by owner like the case
    // tables.
    module.add(Provider{"pFiles", files, {{"ATTSGUID", "ATTSGUID"}}, false});

    TableSet notices;
    notices.table = "notices";
    notices.columns = {col("CASEID", ColumnType::String, 38), col("ADATE", ColumnType::TimeStamp),
                       col("RNDATE", ColumnType::TimeStamp)};
    // Two-part key, matching the table's PRIMARY KEY and the two key-flagged fields in TNoticeCDS.
    notices.key = {"CASEID", "ADATE"};
    notices.ownerColumn = "OWNER";
    module.add(Provider{"pNotice", notices, {}, false});
}

// ------------------------------------------------------------------ client side

class TTestRMConnection : public TBaseGenRODataSnapConnection
{
public:
    using TBaseGenRODataSnapConnection::TBaseGenRODataSnapConnection;

protected:
    // The server name the connection is registered under on the client side.
    void DefineServerName() override { SetServerName(QStringLiteral("ITestRM")); }
};

using platform::data::FieldType;
using platform::data::KeyProviderFlags;

// Adds the case fields through a callback, so TCaseListCDS and TCaseCDS share one list. It must
// stay in step with caseColumns().
inline void caseFields(TServerGenCDS &set,
                       const std::function<TServerGenCDS::Field *(const QString &, FieldType, int)> &add)
{
    // Only CASEID carries key flags, matching the server key {"CASEID"}.
    add(QStringLiteral("CASEID"), FieldType::String, 38)->setProviderFlags(KeyProviderFlags);
    add(QStringLiteral("CASENAME"), FieldType::String, 40);
    add(QStringLiteral("STATUS"), FieldType::String, 10);
    add(QStringLiteral("ADATE"), FieldType::TimeStamp, 0);
    add(QStringLiteral("AREA"), FieldType::Bcd, 0)->setPrecision(10).setScale(2);
    add(QStringLiteral("FLOORS"), FieldType::Integer, 0);
    add(QStringLiteral("MEMO"), FieldType::Memo, 0);
    add(QStringLiteral("S203"), FieldType::String, 3);
    // Provider flags are cleared, because on the server this column is a joined expression.
    add(QStringLiteral("S203NAME"), FieldType::String, 10)->setProviderFlags(0);
    add(QStringLiteral("FLAG"), FieldType::String, 1);
    add(QStringLiteral("OWNER"), FieldType::String, 12);
    (void)set;
}

class TCaseListCDS : public TBaseGenCDS
{
public:
    using TBaseGenCDS::TBaseGenCDS;

protected:
    void DefineDataSet() override
    {
        ClientDataSet()->setProviderName(QStringLiteral("pCaseList"));
        caseFields(*this, [this](const QString &n, FieldType t, int s) { return AddField(n, t, s); });
    }
};

class TCaseCDS : public TBaseGenCDS
{
public:
    using TBaseGenCDS::TBaseGenCDS;
    // Null until DefineDataSet runs.
    platform::data::Param *ParamCASEID = nullptr;
    Field *qStaff = nullptr;
    Field *qAtts = nullptr;

protected:
    void DefineDataSet() override
    {
        // The CASEID parameter is created right after the provider name, before any fields.
        ClientDataSet()->setProviderName(QStringLiteral("pCase"));
        ParamCASEID = CreateStringParam(QStringLiteral("CASEID"));
        caseFields(*this, [this](const QString &n, FieldType t, int s) { return AddField(n, t, s); });
        // The dataset fields come after the flat case fields, in the server's nested order: staff,
        // then attachments.
        qStaff = AddDataSetField(QStringLiteral("qStaff"));
        qAtts = AddDataSetField(QStringLiteral("qAtts"));
    }
};

class TStaffCDS : public TBaseGenCDS
{
public:
    using TBaseGenCDS::TBaseGenCDS;

protected:
    void DefineDataSet() override
    {
        // CASEID is flagged as the key, matching staff.set.key. Several staff rows can share one
        // value.
        AddField(QStringLiteral("CASEID"), FieldType::String, 38)->setProviderFlags(KeyProviderFlags);
        AddField(QStringLiteral("NAME"), FieldType::String, 20);
        AddField(QStringLiteral("PASSID"), FieldType::String, 10);
    }
};

class TAttsCDS : public TBaseGenCDS
{
public:
    using TBaseGenCDS::TBaseGenCDS;

protected:
    void DefineDataSet() override
    {
        AddField(QStringLiteral("ATTSID"), FieldType::String, 38)->setProviderFlags(KeyProviderFlags);
        AddField(QStringLiteral("CASEID"), FieldType::String, 38);
        AddField(QStringLiteral("FILENAME"), FieldType::String, 60);
    }
};

class TFilesCDS : public TBaseGenCDS
{
public:
    using TBaseGenCDS::TBaseGenCDS;

protected:
    void DefineDataSet() override
    {
        ClientDataSet()->setProviderName(QStringLiteral("pFiles"));
        AddField(QStringLiteral("ATTSGUID"), FieldType::String, 38)->setProviderFlags(KeyProviderFlags);
        AddField(QStringLiteral("CONTENT"), FieldType::Blob, 0);
    }
};

class TNoticeCDS : public TBaseGenCDS
{
public:
    using TBaseGenCDS::TBaseGenCDS;

protected:
    void DefineDataSet() override
    {
        ClientDataSet()->setProviderName(QStringLiteral("pNotice"));
        AddField(QStringLiteral("CASEID"), FieldType::String, 38)->setProviderFlags(KeyProviderFlags);
        // Both parts of the composite key are flagged, not just CASEID.
        AddField(QStringLiteral("ADATE"), FieldType::TimeStamp, 0)->setProviderFlags(KeyProviderFlags);
        AddField(QStringLiteral("RNDATE"), FieldType::TimeStamp, 0);
    }
};

} // namespace testmodule
