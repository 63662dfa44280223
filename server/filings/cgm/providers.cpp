#include "fireserver/filings/cgm.h"
#include "fireserver/filings/guard.h"
#include "fireserver/providers/columns.h"
#include "internal.h"

namespace fireserver::filings::cgm {
namespace {

using providers::bcd;
using providers::Cascade;
using providers::Column;
using providers::ColumnType;
using providers::computed;
using providers::Match;
using providers::memo;
using providers::NestedSet;
using providers::Provider;
using providers::readOnly;
using providers::serverOnly;
using providers::stamp;
using providers::TableSet;
using providers::text;

// What goes with an attachment row: its contents, current and archived.
const std::vector<Cascade> &attachmentContents()
{
    static const std::vector<Cascade> c{{"CGMFILES", {{"CGMATTSGUID", "CGMATTSGUID"}}, {}},
                                        {"H_CGMFILES", {{"CGMATTSGUID", "CGMATTSGUID"}}, {}}};
    return c;
}

const char *kSquadJoin = "LEFT JOIN S203 S ON S.S203 = M.S203";

TableSet caseList()
{
    TableSet t;
    t.table = "CGM";
    t.columns = {text("CGMID", 38), text("CGMSTATUS", 6),        bcd("CGMKIND", 3),          stamp("CGADATE"),
                 text("CGMNAME", 60), text("A02", 6),           text("CGMADDR", 60),        text("CGMMAN", 8),
                 serverOnly(stamp("CGRDATE")), memo("CGMMEMO"), text("CDCUSERID", 12), serverOnly(memo("CGMRESULT"))};
    // The window's conditions may name every plain column but the owner.
    for (Column &c : t.columns)
        c.condition = c.name != "CDCUSERID";
    t.key = {"CGMID"};
    t.ownerColumn = "CDCUSERID";
    // Cases being edited first, then the latest applications.
    t.orderBy = "M.CGADATE IS NOT NULL, M.CGADATE DESC, M.CGMNAME";
    // The list has no nested sets: deleting a case from it takes everything of the case along.
    t.cascades = {{"CGMMAN", {{"CGMID", "CGMID"}}, {}},
                  {"CGMFIRE2", {{"CGMID", "CGMID"}}, {}},
                  {"CGMATTS", {{"CGMID", "CGMID"}}, attachmentContents()},
                  {"CGR", {{"CGMID", "CGMID"}}, {}}};
    return t;
}

NestedSet managers()
{
    NestedSet n;
    n.name = "qCGMMan";
    n.link = {{"CGMID", "CGMID"}};
    n.set.table = "CGMMAN";
    n.set.columns = {text("CGMID", 38),  stamp("UDATE"),       text("CGMMANID", 10), text("UNAME", 8),
                     text("UJOBS", 10),  text("TEL", 14),      text("PASSID", 25),   stamp("PASSDATE"),
                     stamp("TDATE"),     text("TOFFICE", 50)};
    n.set.key = {"CGMID"};
    return n;
}

NestedSet trainings()
{
    NestedSet n;
    n.name = "qCGMFire2";
    n.link = {{"CGMID", "CGMID"}};
    n.set.table = "CGMFIRE2";
    n.set.columns = {text("CGMID", 38), text("FIREMAN", 8), bcd("TYEAR", 4),   text("TSEQ", 6),   stamp("TDATE"),
                     text("TKIND", 12), text("MKIND", 14),  bcd("MANS", 3),    bcd("MANSUP", 1),  bcd("CARSUP", 1)};
    n.set.key = {"CGMID"};
    return n;
}

NestedSet attachments()
{
    NestedSet n;
    n.name = "qCGMAtts";
    n.link = {{"CGMID", "CGMID"}};
    n.set.table = "CGMATTS";
    // The sizes are those of the contents stored under the row's key by the case's owner.
    const std::string owner = "(SELECT C.CDCUSERID FROM CGM C WHERE C.CGMID = N.CGMID)";
    n.set.columns = {
        text("CGMATTSGUID", 38),
        text("CGMID", 38),
        text("CGMATTSKIND", 2),
        computed(text("CGMATTSKINDNAME", 14),
                 "(SELECT K.CGMATTSKINDNAME FROM CGMATTSKIND K WHERE K.CGMATTSKIND = N.CGMATTSKIND)"),
        text("CGMATTSNAME", 60),
        computed(bcd("XSIZE", 32, 8), "ifnull((SELECT length(F.CGMFILE) FROM CGMFILES F WHERE F.CGMATTSGUID = "
                                      "N.CGMATTSGUID AND F.CDCUSERID = " + owner + "), 0)"),
        computed(bcd("YSIZE", 32, 8),
                 "ifnull((SELECT length(H.CGMFILE) FROM H_CGMFILES H WHERE H.CGMATTSGUID = N.CGMATTSGUID), 0)"),
    };
    n.set.key = {"CGMATTSGUID"};
    n.set.cascades = attachmentContents();
    return n;
}

Provider caseWithRows()
{
    TableSet t;
    t.table = "CGM";
    t.columns = {text("CGMID", 38),
                 text("CGMSTATUS", 6),
                 bcd("CGMKIND", 3),
                 stamp("CGADATE"),
                 text("CGMNAME", 60),
                 text("A02", 6),
                 text("CGMADDR", 60),
                 text("CGMMAN", 8),
                 serverOnly(text("S203", 3)),
                 computed(text("S203NAME", 10), "S.S203NAME"),
                 serverOnly(text("S204", 3)),
                 serverOnly(stamp("CGRDATE")),
                 memo("CGMMEMO"),
                 text("CDCUSERID", 12),
                 stamp("FDATE"),
                 serverOnly(bcd("ISHISTORY", 1)),
                 text("NOTEEMAIL", 60)};
    t.key = {"CGMID"};
    t.ownerColumn = "CDCUSERID";
    t.joins = kSquadJoin;
    t.nested = {managers(), trainings(), attachments()};
    t.cascades = {{"CGR", {{"CGMID", "CGMID"}}, {}}};
    return Provider{"pCGM", t, {{"CGMID", "CGMID"}}, false};
}

// An attachment's contents under its key.
TableSet contents(const char *table)
{
    TableSet t;
    t.table = table;
    t.columns = {text("CGMATTSGUID", 38), column("CGMFILE", ColumnType::Blob)};
    t.key = {"CGMATTSGUID"};
    return t;
}

// Current contents are uploaded by their owner, never changed or deleted by clients (they
// go with their attachment row).
Provider currentContents()
{
    TableSet t = contents("CGMFILES");
    t.ownerColumn = "CDCUSERID";
    t.update = t.remove = false;
    return Provider{"pCGMFiles", t, {{"CGMATTSGUID", "CGMATTSGUID"}}, false};
}

// Archived contents are read for the owner's cases only.
Provider archivedContents()
{
    TableSet t = contents("H_CGMFILES");
    t.ownerScope = "M.CGMATTSGUID IN (SELECT A.CGMATTSGUID FROM CGMATTS A JOIN CGM C ON C.CGMID = A.CGMID "
                   "WHERE C.CDCUSERID = ?)";
    return Provider{"pH_CGMFiles", readOnly(t), {{"CGMATTSGUID", "CGMATTSGUID"}}, false};
}

Provider record()
{
    TableSet t;
    t.table = "CGR";
    t.columns = {bcd("CGRNO", 7), text("USERNAME", 8), stamp("CGADATE"), stamp("CGRDATE"),
                 computed(text("S203NAME", 10), "S.S203NAME")};
    t.joins = kSquadJoin;
    t.ownerScope = "M.CGMID IN (SELECT C.CGMID FROM CGM C WHERE C.CDCUSERID = ?)";
    return Provider{"pCGR", readOnly(t), {{"CGMID", "CGMID"}}, false};
}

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
    t.columns = {text("PCBGUID", 38), stamp("PCBDATE"), memo("PCBSUBJECT"), bcd("PCBTOP", 1), text("PCBNAME", 80),
                 column("PCBBLOB", ColumnType::Blob)};
    t.key = {"PCBGUID"};
    // Pinned notices first, then the newest.
    t.orderBy = "CAST(M.PCBTOP AS INTEGER) DESC, M.PCBDATE DESC";
    return Provider{"pPCBorad",
                    readOnly(t),
                    {{"BDATE", "PCBDATE", Match::AtLeast}, {"EDATE", "PCBDATE", Match::Below}},
                    false};
}

} // namespace

void declareProviders(providers::DataModule &module)
{
    const providers::Guard guard = caseGuard({.column = "CGMSTATUS"});

    Provider list{"pCGMList", caseList(), {}, true};
    list.guard = guard;
    module.add(list);

    Provider one = caseWithRows();
    one.guard = guard;
    module.add(one);

    module.add(currentContents());
    module.add(archivedContents());
    module.addOrphanRule({"CGMFILES", "CGMATTSGUID", "CGMATTS", "CGMATTSGUID", "STOREDAT"});
    module.add(lookup("pCGMAttsKind", "CGMATTSKIND",
                      {text("CGMATTSKIND", 2), text("CGMATTSKINDNAME", 14), bcd("CGMKIND", 3), bcd("CGMMUST", 1)}));
    module.add(record());
    module.add(lookup("pFireTrainOffice", "FIRETRAINOFFICE", {text("FIRETRAINOFFICE", 50)}));
    module.add(lookup("pA02", "A02", {text("REGIONNAME", 6)}));
    module.add(notices());
}

} // namespace fireserver::filings::cgm
