#include "server/filings/family/caseproviders.h"

#include <algorithm>

namespace fireserver::filings {

using providers::Cascade;
using providers::Column;
using providers::NestedSet;
using providers::Provider;
using providers::TableSet;

namespace {

// What goes with an attachment row: its contents, current (as stored by the case's owner,
// the only contents the row may name) and archived.
std::vector<Cascade> attachmentContents(const CaseTables &t)
{
    return {{t.files, {{t.attachmentKey, t.attachmentKey}}, {}, t.owner},
            {t.archivedFiles, {{t.attachmentKey, t.attachmentKey}}, {}}};
}

// "M.<key> IN (SELECT C.<key> FROM <cases> C WHERE C.<owner> = ?)": rows of the user's cases.
std::string ofOwnCases(const CaseTables &t, const std::string &column)
{
    return "M." + column + " IN (SELECT C." + t.key + " FROM " + t.cases + " C WHERE C." + t.owner + " = ?)";
}

Provider caseList(const CaseTables &t, const CaseProviders &p)
{
    TableSet set;
    set.table = t.cases;
    set.columns = p.list;
    set.key = {t.key};
    set.ownerColumn = t.owner;
    set.orderBy = p.listOrder;
    // The list has no nested sets: deleting a case from it takes everything of the case along.
    for (const NestedSet &n : p.nested)
        set.cascades.push_back({n.set.table, n.link, n.set.cascades});
    set.cascades.push_back({t.records, {{t.key, t.key}}, {}});
    Provider list{"p" + t.cases + "List", set, {}, true};
    list.guard = caseGuard(p.rules);
    return list;
}

Provider caseWithRows(const CaseTables &t, const CaseProviders &p)
{
    TableSet set;
    set.table = t.cases;
    set.columns = p.caseColumns;
    set.key = {t.key};
    set.ownerColumn = t.owner;
    set.joins = kSquadJoin;
    set.nested = p.nested;
    set.cascades = {{t.records, {{t.key, t.key}}, {}}};
    Provider one{"p" + t.cases, set, {{t.key, t.key}}, false};
    one.guard = caseGuard(p.rules);
    return one;
}

TableSet contents(const CaseTables &t, const std::string &table)
{
    TableSet set;
    set.table = table;
    set.columns = {guid(t.attachmentKey), blob(t.fileColumn)};
    set.key = {t.attachmentKey};
    return set;
}

// Current contents are uploaded by their owner, never changed or deleted by clients (they
// go with their attachment row). An upload comes before its attachment row, or for a row of
// the owner's case that the case's status lets change; never under another user's
// attachment, never for a case the department holds.
Provider currentContents(const CaseTables &t, const StatusRules &rules)
{
    TableSet set = contents(t, t.files);
    set.ownerColumn = t.owner;
    set.update = set.remove = false;
    Provider p{"p" + t.cases + "Files", set, {{t.attachmentKey, t.attachmentKey}}, false};
    const std::string sql = "SELECT C." + t.owner + ", C." + rules.column + " FROM " + t.attachments + " A JOIN "
        + t.cases + " C ON C." + t.key + " = A." + t.key + " WHERE A." + t.attachmentKey + " = ?";
    p.guard = [sql, key = t.attachmentKey, rules](const providers::GuardCheck &c) -> std::optional<std::string> {
        Statement s(c.db, sql);
        s.bind(1, c.after.text(key));
        if (!s.step())
            return std::nullopt;
        if (s.text(0) != c.user)
            return std::string(providers::kChangedByOtherUser);
        const std::string status = s.text(1);
        if (std::find(rules.editable.begin(), rules.editable.end(), status) == rules.editable.end())
            return "案件已送交消防局（" + status + "），不能修改";
        return std::nullopt;
    };
    return p;
}

// Archived contents are read for the owner's cases only.
Provider archivedContents(const CaseTables &t)
{
    TableSet set = contents(t, t.archivedFiles);
    set.ownerScope = "M." + t.attachmentKey + " IN (SELECT A." + t.attachmentKey + " FROM " + t.attachments + " A JOIN "
        + t.cases + " C ON C." + t.key + " = A." + t.key + " WHERE C." + t.owner + " = ?)";
    return Provider{"pH_" + t.cases + "Files", readOnly(set), {{t.attachmentKey, t.attachmentKey}}, false};
}

Provider record(const CaseTables &t)
{
    TableSet set;
    set.table = t.records;
    set.columns = {bcd(t.recordNo, 7), text(t.recordOfficer, 8), stamp(t.recordApplyDate), stamp(t.recordDate),
                   computed(text("S203NAME", 10), "S.S203NAME")};
    set.joins = kSquadJoin;
    set.ownerScope = ofOwnCases(t, t.key);
    return Provider{"p" + t.records, readOnly(set), {{t.key, t.key}}, false};
}

Provider attachmentKinds(const CaseTables &t, const CaseProviders &p)
{
    TableSet set;
    set.table = t.kinds;
    set.columns = {text(t.attachmentKind, 2), text(t.attachmentKindName, p.kindNameSize), bcd(t.kind, p.kindPrecision),
                   bcd(t.kindMust, 1)};
    set.key = {t.attachmentKind};
    set.orderBy = "M.SEQ";
    return Provider{"p" + t.cases + "AttsKind", readOnly(set), {}, false};
}

} // namespace

NestedSet caseRows(const CaseTables &t, std::string name, std::string table, std::vector<Column> columns)
{
    NestedSet n;
    n.name = std::move(name);
    n.link = {{t.key, t.key}};
    n.set.table = std::move(table);
    n.set.columns = std::move(columns);
    n.set.key = {t.key};
    return n;
}

NestedSet attachmentRows(const CaseTables &t)
{
    NestedSet n;
    n.name = "q" + t.cases + "Atts";
    n.link = {{t.key, t.key}};
    n.set.table = t.attachments;
    // The sizes are those of the contents stored under the row's key by the case's owner.
    const std::string owner =
        "(SELECT C." + t.owner + " FROM " + t.cases + " C WHERE C." + t.key + " = N." + t.key + ")";
    n.set.columns = {
        guid(t.attachmentKey),
        text(t.key, 38),
        text(t.attachmentKind, 2),
        computed(text(t.attachmentKindName, 14),
                 "(SELECT K." + t.attachmentKindName + " FROM " + t.kinds + " K WHERE K." + t.attachmentKind + " = N."
                     + t.attachmentKind + ")"),
        text(t.attachmentName, 60),
        computed(bcd("XSIZE", 32, 8),
                 "ifnull((SELECT length(F." + t.fileColumn + ") FROM " + t.files + " F WHERE F." + t.attachmentKey
                     + " = N." + t.attachmentKey + " AND F." + t.owner + " = " + owner + "), 0)"),
        computed(bcd("YSIZE", 32, 8),
                 "ifnull((SELECT length(H." + t.fileColumn + ") FROM " + t.archivedFiles + " H WHERE H."
                     + t.attachmentKey + " = N." + t.attachmentKey + "), 0)"),
    };
    n.set.key = {t.attachmentKey};
    n.set.cascades = attachmentContents(t);
    return n;
}

void declareCaseProviders(providers::DataModule &module, const CaseTables &t, const CaseProviders &p)
{
    module.add(caseList(t, p));
    module.add(caseWithRows(t, p));
    module.add(currentContents(t, p.rules));
    module.add(archivedContents(t));
    module.addOrphanRule({t.files, t.attachmentKey, t.attachments, t.attachmentKey, "STOREDAT"});
    module.add(attachmentKinds(t, p));
    module.add(record(t));
}

void createSharedTables(Server &server, const CaseTables &t)
{
    server.database().lock().exec(
        "CREATE TABLE IF NOT EXISTS " + t.attachments + " (" + t.attachmentKey + " TEXT PRIMARY KEY, " + t.key
        + " TEXT NOT NULL, " + t.attachmentKind + " TEXT, " + t.attachmentName
        + " TEXT);\n"
          "CREATE INDEX IF NOT EXISTS "
        + t.attachments + "_CASE ON " + t.attachments + " (" + t.key
        + ");\n"
          // Contents arrive before the attachment row that names them: kept by owner, with the
          // time they came, so that those whose row never came can be swept. The contents come
          // last, so that a large one is written in pieces without first being made whole in
          // memory (SQLite keeps only a trailing run of zeros unexpanded).
          "CREATE TABLE IF NOT EXISTS "
        + t.files + " (" + t.attachmentKey + " TEXT PRIMARY KEY, " + t.owner
        + " TEXT NOT NULL, STOREDAT TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP, " + t.fileColumn
        + " BLOB);\n"
          "CREATE TABLE IF NOT EXISTS "
        + t.archivedFiles + " (" + t.attachmentKey + " TEXT PRIMARY KEY, " + t.fileColumn
        + " BLOB);\n"
          "CREATE TABLE IF NOT EXISTS "
        + t.records + " (" + t.key + " TEXT PRIMARY KEY, " + t.recordNo + " TEXT NOT NULL, " + t.recordOfficer
        + " TEXT, " + t.recordApplyDate + " TEXT, " + t.recordDate + " TEXT, " + t.recordSquad
        + " TEXT);\n"
          // Attachment kinds: the requested items a kind is for, whether it is required, and the
          // order they are listed in.
          "CREATE TABLE IF NOT EXISTS "
        + t.kinds + " (" + t.attachmentKind + " TEXT PRIMARY KEY, " + t.attachmentKindName + " TEXT, " + t.kind
        + " TEXT, " + t.kindMust
        + " TEXT NOT NULL DEFAULT '0', "
          "SEQ INTEGER NOT NULL);\n");
}

std::vector<Column> hazardousList(const CaseTables &t, int kindPrecision)
{
    return {guid(t.key),
            condition(text(t.status, 6)),
            bcd(t.kind, kindPrecision),
            stamp(t.applyDate),
            condition(text(t.name, 60)),
            condition(text(t.address, 60)),
            text(t.manager, 8),
            condition(serverOnly(stamp(t.receiptDate))),
            memo(t.memo),
            text(t.owner, 12),
            memo(t.result)};
}

std::vector<Column> hazardousCaseHead(const CaseTables &t, int kindPrecision)
{
    return {guid(t.key),
            text(t.status, 6),
            bcd(t.kind, kindPrecision),
            stamp(t.applyDate),
            text(t.name, 60),
            text(t.address, 60),
            text(t.manager, 8),
            text(t.squad, 3),
            computed(text("S203NAME", 10), "S.S203NAME"),
            serverOnly(stamp(t.receiptDate)),
            memo(t.memo),
            text(t.owner, 12)};
}

CaseProviders hazardousProviders(const CaseTables &t, int kindPrecision)
{
    CaseProviders p;
    p.list = hazardousList(t, kindPrecision);
    p.listOrder = "M." + t.applyDate + " IS NOT NULL, M." + t.applyDate + " DESC, M." + t.name;
    p.caseColumns = hazardousCaseHead(t, kindPrecision);
    p.rules = {.column = t.status, .clearOnly = {t.result}};
    p.kindPrecision = kindPrecision;
    return p;
}

std::vector<Column> reportDateAndArchive(const CaseTables &t)
{
    return {stamp("PDATE"), serverOnly(bcd(t.archived, 1))};
}

} // namespace fireserver::filings
