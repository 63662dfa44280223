/*
 * Builds the CGM providers from the family's column helpers: caseProviders joins the list columns,
 * the case columns and three row sets (managers, trainings, attachments) under the CGMSTATUS
 * rules, and lookups gives the read-only training institutions, districts and notices. Every
 * stored column named here matches a CGM, CGMMAN, CGMFIRE2, FIRETRAINOFFICE, A02 or PCBORAD column
 * of schema.cpp; S203NAME alone is computed.
 */
#include "internal.h"
#include "server/filings/cgm.h"

namespace fireserver::filings::cgm {
namespace {

using providers::Column;
using providers::Match;
using providers::NestedSet;
using providers::Provider;
using providers::TableSet;

// Unlike the case columns, the list leaves out the squads, FDATE, the archive flag and the notice
// e-mail, but carries the return reason.
std::vector<Column> listColumns()
{
    const CaseTables &t = CgmModule::tables();
    std::vector<Column> columns = {guid(t.key), text(t.status, 6), bcd(t.kind, 3), stamp(t.applyDate), text(t.name, 60),
                                   text("A02", 6), text(t.address, 60), text(t.manager, 8),
                                   serverOnly(stamp(t.receiptDate)), memo(t.memo), text(t.owner, 12),
                                   // The department's reason of a return, which a resubmission leaves as it is.
                                   serverOnly(memo(t.result))};
    // The window's conditions may name every plain column but the owner.
    for (Column &c : columns)
        c.condition = c.name != t.owner;
    return columns;
}

std::vector<Column> caseColumns()
{
    const CaseTables &t = CgmModule::tables();
    // CGM has no S203NAME column; its value comes from the expression S.S203NAME. S204 and the
    // archive flag are server-only like the squad.
    return {guid(t.key), text(t.status, 6), bcd(t.kind, 3), stamp(t.applyDate), text(t.name, 60), text("A02", 6),
            text(t.address, 60), text(t.manager, 8),
            // The squads are the department's to set here.
            serverOnly(text(t.squad, 3)), computed(text("S203NAME", 10), "S.S203NAME"), serverOnly(text("S204", 3)),
            serverOnly(stamp(t.receiptDate)), memo(t.memo), text(t.owner, 12), stamp("FDATE"),
            serverOnly(bcd(t.archived, 1)), text("NOTEEMAIL", 60)};
}

NestedSet managers()
{
    // CGMMAN has CGMID as its primary key, so a case holds at most one manager row; CGMFIRE2 is
    // keyed the same way.
    return caseRows(CgmModule::tables(), "qCGMMan", "CGMMAN",
                    {text("CGMID", 38), stamp("UDATE"), text("CGMMANID", 10), text("UNAME", 8), text("UJOBS", 10),
                     text("TEL", 14), text("PASSID", 25), stamp("PASSDATE"), stamp("TDATE"), text("TOFFICE", 50)});
}

NestedSet trainings()
{
    return caseRows(CgmModule::tables(), "qCGMFire2", "CGMFIRE2",
                    {text("CGMID", 38), text("FIREMAN", 8), bcd("TYEAR", 4), text("TSEQ", 6), stamp("TDATE"),
                     text("TKIND", 12), text("MKIND", 14), bcd("MANS", 3), bcd("MANSUP", 1), bcd("CARSUP", 1)});
}

// Read-only list keyed by its first column and ordered by SEQ, so the seeded order 1, 2, 3... is
// the order offered; it takes no match conditions.
Provider lookup(const char *name, const char *table, std::vector<Column> columns)
{
    TableSet t;
    t.table = table;
    t.columns = std::move(columns);
    t.key = {t.columns.front().name};
    t.orderBy = "M.SEQ";
    return Provider{name, readOnly(t), {}, false};
}

Provider notices()
{
    TableSet t;
    t.table = "PCBORAD";
    t.columns = {text("PCBGUID", 38), stamp("PCBDATE"),    memo("PCBSUBJECT"),
                 bcd("PCBTOP", 1),    text("PCBNAME", 80), blob("PCBBLOB")};
    t.key = {"PCBGUID"};
    // Pinned notices first, then the newest.
    t.orderBy = "CAST(M.PCBTOP AS INTEGER) DESC, M.PCBDATE DESC";
    // PCBTOP is stored as TEXT, hence the CAST in the order. BDATE and EDATE bound PCBDATE as a
    // half-open range: a notice dated exactly EDATE is left out.
    return Provider{
        "pPCBorad", readOnly(t), {{"BDATE", "PCBDATE", Match::AtLeast}, {"EDATE", "PCBDATE", Match::Below}}, false};
}

} // namespace

CaseProviders caseProviders()
{
    // Cases with the same apply date fall back to their name.
    CaseProviders p;
    p.list = listColumns();
    // Cases being edited first, then the latest applications.
    p.listOrder = "M.CGADATE IS NOT NULL, M.CGADATE DESC, M.CGMNAME";
    p.caseColumns = caseColumns();
    p.nested = {managers(), trainings(), attachmentRows(CgmModule::tables())};
    p.rules = {.column = "CGMSTATUS"};
    return p;
}

std::vector<Provider> lookups()
{
    return {lookup("pFireTrainOffice", "FIRETRAINOFFICE", {text("FIRETRAINOFFICE", 50)}),
            lookup("pA02", "A02", {text("REGIONNAME", 6)}), notices()};
}

} // namespace fireserver::filings::cgm
