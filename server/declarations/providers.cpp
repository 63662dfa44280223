#include "internal.h"

#include <algorithm>

#include "server/providers/columns.h"

namespace fireserver::declarations {
namespace {

using namespace providers;

// ------------------------------------------------------------------ columns

// The name of a user ID made of the ID number's last four characters and the holder's name,
// as a card login makes it.
std::string nameOfUser(const char *column)
{
    return std::string("CASE WHEN length(") + column + ") > 4 THEN substr(" + column + ", 5) END";
}

// ------------------------------------------------------------------ case status

bool editable(const std::string &status)
{
    return status == kEditing || status == kReturned;
}

bool filed(const std::string &status)
{
    return status == kFiled || status == kSigning;
}

std::optional<std::string> locked(const std::string &status)
{
    return "案件狀態為" + status + "，不能修改";
}

bool writes(const GuardCheck &c, const char *column)
{
    return std::find(c.written.begin(), c.written.end(), column) != c.written.end();
}

bool writesOnly(const GuardCheck &c, std::initializer_list<const char *> columns)
{
    return std::all_of(c.written.begin(), c.written.end(), [&](const std::string &w) {
        return std::any_of(columns.begin(), columns.end(), [&](const char *a) { return w == a; });
    });
}

// What the client may do to a declaration, judged against the case as stored:
// - a new case is "編輯中" and made by this client (ISSIM3 1), not yet filed;
// - the user's own number USERCCMID changes in any status;
// - while "編輯中" or "已退件" the case, its pages and attachments change freely, and its
//   status only to "申報中" (filing); the department's remark only to null, and the filing
//   time is the server's;
// - while "申報中" or "待簽章" only the cancel filing: back to "編輯中", the filing time
//   cleared; nothing of the pages or attachments;
// - an accepted case does not change.
std::optional<std::string> guardCase(const GuardCheck &c)
{
    if (!c.set.empty()) {
        // A page or attachment: its case as stored (none while the apply makes the case).
        if (!c.rootBefore)
            return std::nullopt;
        const std::string status = c.rootBefore->text("IBSTATUS");
        return editable(status) ? std::nullopt : locked(status);
    }
    if (c.change == Change::Insert) {
        if (c.after.text("IBSTATUS") != kEditing || c.after.text("ISSIM3") != "1")
            return "新案件的狀態須為編輯中";
        if (!c.after.isNull("CDATE") || !c.after.isNull("IBRESULT"))
            return "新案件不能有申報日期或受理結果";
        return std::nullopt;
    }
    const std::string status = c.before->text("IBSTATUS");
    if (c.change == Change::Delete)
        return editable(status) ? std::nullopt : locked(status);
    if (writesOnly(c, {"USERCCMID"}))
        return std::nullopt;
    const std::string next = c.after.text("IBSTATUS");
    if (editable(status)) {
        if (next != status && next != kFiled)
            return "案件狀態不能由" + status + "改為" + next;
        if (writes(c, "IBRESULT") && !c.after.isNull("IBRESULT"))
            return std::string("受理結果由消防局填寫");
        if (writes(c, "CDATE"))
            return std::string("申報日期由伺服器填寫");
        return std::nullopt;
    }
    if (filed(status) && next == kEditing && writesOnly(c, {"USERCCMID", "IBSTATUS", "CDATE"})
        && c.after.isNull("CDATE"))
        return std::nullopt;
    return locked(status);
}

// A file may come before its attachment row (the client stores it first); once an
// attachment names it, it belongs to that attachment's case: the user's, and changeable
// only while the case is. The key a file is stored under never changes (the applier refuses
// that before it asks here), so the key it has is the one it keeps.
std::optional<std::string> guardFile(const GuardCheck &c)
{
    Statement s(c.db,
                "SELECT C.IBSTATUS, C.IBUSERID FROM ccm_atts A JOIN ccm_case C ON C.CCMID = A.CCMID "
                "WHERE A.CCMATTSID = ?");
    s.bind(1, c.after.text("CCMGUID"));
    if (!s.step())
        return std::nullopt;
    if (s.text(1) != c.user)
        return std::string(kChangedByOtherUser);
    const std::string status = s.text(0);
    return editable(status) ? std::nullopt : locked(status);
}

// The return history is the department's. The owner adds only the record of their own cancel
// filing, right after it: memo "取消掛件", in their own name, to their case stored "編輯中"
// again by that cancel and not filed since. One record per cancel; the store then dates it
// (schema: ccm_cancel).
std::optional<std::string> guardHistory(const GuardCheck &c)
{
    Statement s(c.db,
                "SELECT C.IBSTATUS, X.CCMID FROM ccm_case C LEFT JOIN ccm_cancel X ON X.CCMID = C.CCMID "
                "WHERE C.CCMID = ? AND C.IBUSERID = ?");
    s.bind(1, c.after.text("CCMID")).bind(2, c.user);
    if (!s.step())
        return std::string(kChangedByOtherUser);
    if (c.after.text("BACKMEMO") != kCancelFiling || c.after.text("BACKUSER") != c.userName || s.text(0) != kEditing
        || s.text(1).empty())
        return std::string("退件記錄由消防局填寫");
    return std::nullopt;
}

// A case goes to the department with its declaration: filed ("申報中") only when its
// attachment 0 holds a PDF document its owner stored, as the filing step stores the
// server's declaration there (in the same apply, or before it).
std::optional<std::string> settleCase(const RowCheck &c)
{
    if (c.after.text("IBSTATUS") != kFiled || (c.before && c.before->text("IBSTATUS") == kFiled))
        return std::nullopt;
    Statement s(c.db,
                "SELECT 1 FROM ccm_atts A JOIN ccm_files F ON F.CCMGUID = A.CCMATTSID "
                "WHERE A.CCMID = ? AND A.CCMSEQ = 0 AND F.OWNER = ? AND substr(F.CCMFILE, 1, 5) = X'255044462D'");
    s.bind(1, c.after.text("CCMID")).bind(2, c.user);
    if (s.step())
        return std::nullopt;
    return std::string("申報案件須附上檢修申報申請書（附件 0）");
}

// ------------------------------------------------------------------ tables

constexpr const char *kOwnCase = "M.CCMID IN (SELECT C.CCMID FROM ccm_case C WHERE C.IBUSERID = ?)";

// An attachment's file: the one its case's owner stored under its key.
Cascade filesOf(const char *table)
{
    return Cascade{table, {{"CCMATTSID", "CCMGUID"}}, {}, "OWNER"};
}

TableSet pages()
{
    TableSet t;
    t.table = "ccm_page";
    t.columns = {text("CCMID", 38),
                 bcd("CCMCODEID", 2),
                 memo("CCMDATA"),
                 guid("CCMPAGEGUID"),
                 text("CCMPAGENOTE", 30),
                 computed(bcd("CCMDISP", 3), "K.CCMDISP"),
                 computed(bcd("CCMSUBDISP", 1), "K.CCMSUBDISP")};
    t.key = {"CCMPAGEGUID"};
    t.joins = "LEFT JOIN ccm_code K ON K.CCMCODEID = N.CCMCODEID";
    t.orderBy = "K.CCMDISP, K.CCMSUBDISP, N.rowid";
    return t;
}

TableSet attachments()
{
    TableSet t;
    t.table = "ccm_atts";
    t.columns = {
        guid("CCMATTSID"),
        text("CCMID", 38),
        bcd("CCMSEQ", 4),
        text("CCMATTSKIND", 2),
        text("FILENAME", 40),
        text("EXT", 3),
        computed(bcd("XSIZE", 10), "(SELECT length(F.CCMFILE) FROM ccm_files F WHERE F.CCMGUID = N.CCMATTSID)"),
        computed(bcd("YSIZE", 10),
                 "(SELECT length(F.CCMFILE) FROM ccm_files_archive F WHERE F.CCMGUID = N.CCMATTSID)")};
    t.key = {"CCMATTSID"};
    t.orderBy = "N.CCMSEQ, N.rowid";
    t.cascades = {filesOf("ccm_files"), filesOf("ccm_files_archive")};
    return t;
}

TableSet caseTable()
{
    TableSet t;
    t.table = "ccm_case";
    t.columns = {text("USERCCMID", 10),
                 guid("CCMID"),
                 text("MID", 13),
                 text("MNAME", 40),
                 stamp("MBIRTHDAY"),
                 text("MBORN", 10),
                 text("MCADDR", 60),
                 text("MHADDR", 60),
                 text("MTEL", 20),
                 text("MEMAIL", 30),
                 text("MISMAIL", 1),
                 text("MMOBIL", 12),
                 text("SBMNAME", 64),
                 text("SBMADDR", 100),
                 bcd("BUFLOOR", 3),
                 bcd("BDFLOOR", 3),
                 text("CCMFLOOR", 30),
                 text("USELIC", 25),
                 bcd("AREA", 10, 3),
                 text("USENAME", 60),
                 text("USEREAL", 60),
                 text("IDNO", 30),
                 text("SKIND", 10),
                 bcd("IYEAR", 4),
                 text("ISEQ", 6),
                 stamp("BDATE"),
                 stamp("EDATE"),
                 text("STATUS", 6),
                 memo("FMETHOD"),
                 text("S103", 3),
                 text("IBSTATUS", 6),
                 text("IBUSERID", 10),
                 memo("IBRESULT"),
                 serverOnly(text("USERID", 10)),
                 computed(text("USERNAME", 8), "O.USERNAME"),
                 stamp("CDATE"),
                 serverOnly(stamp("ADATE")),
                 text("USERMAN", 8),
                 text("USERTEL", 18),
                 serverOnly(bcd("ISHISTORY", 1)),
                 text("MCIDKIND", 8),
                 text("MSEX", 2),
                 memo("USERMEMO"),
                 bcd("ISSIM3", 1)};
    t.key = {"CCMID"};
    t.ownerColumn = "IBUSERID";
    t.joins = "LEFT JOIN ccm_officer O ON O.USERID = M.USERID";
    t.remove = false; // deleted through the list
    t.nested = {NestedSet{"qCCMPage", {{"CCMID", "CCMID"}}, pages()},
                NestedSet{"qCCMATTS", {{"CCMID", "CCMID"}}, attachments()}};
    return t;
}

TableSet listTable()
{
    TableSet t;
    t.table = "ccm_case";
    t.columns = {condition(text("USERCCMID", 10)),
                 condition(guid("CCMID")),
                 condition(text("IBSTATUS", 6)),
                 condition(bcd("IYEAR", 4)),
                 condition(text("ISEQ", 6)),
                 condition(text("MNAME", 40)),
                 condition(text("SBMNAME", 64)),
                 condition(text("SBMADDR", 100)),
                 computed(text("S103NAME", 10), "S.S103NAME"),
                 condition(text("STATUS", 6)),
                 memo("FMETHOD"),
                 condition(bcd("BUFLOOR", 3)),
                 condition(bcd("BDFLOOR", 3)),
                 condition(text("CCMFLOOR", 30)),
                 condition(stamp("CDATE")),
                 condition(stamp("ADATE")),
                 memo("IBRESULT"),
                 condition(text("IBSUBUSERID", 10)),
                 computed(text("IBSUBUSERNAME", 8), nameOfUser("M.IBSUBUSERID")),
                 condition(text("IBUSERID", 10)),
                 computed(text("IBUSERNAME", 8), nameOfUser("M.IBUSERID")),
                 condition(text("IBCOMPID", 8)),
                 computed(text("IBCOMPNAME", 40), "P.IBCOMPNAME"),
                 computed(text("USERNAME", 8), "O.USERNAME"),
                 condition(text("USERID", 10))};
    t.key = {"CCMID"};
    t.ownerColumn = "IBUSERID";
    t.joins = "LEFT JOIN ccm_station S ON S.S103 = M.S103 LEFT JOIN ccm_company P ON P.IBCOMPID = M.IBCOMPID "
              "LEFT JOIN ccm_officer O ON O.USERID = M.USERID";
    t.orderBy = "M.rowid";
    t.insert = t.update = false;
    // A case goes with its pages, attachments and their files, history and notices.
    t.cascades = {Cascade{"ccm_page", {{"CCMID", "CCMID"}}, {}},
                  Cascade{"ccm_atts", {{"CCMID", "CCMID"}}, {filesOf("ccm_files"), filesOf("ccm_files_archive")}},
                  Cascade{"ccm_history", {{"CCMID", "CCMID"}}, {}}, Cascade{"ccm_notice", {{"CCMID", "CCMID"}}, {}}};
    return t;
}

TableSet filesTable(const char *table, bool writable)
{
    TableSet t;
    t.table = table;
    t.columns = {guid("CCMGUID"), blob("CCMFILE"), blob("CCMM1SIG"), blob("CCMM2SIG"), blob("CCMM3SIG")};
    t.key = {"CCMGUID"};
    t.ownerColumn = "OWNER";
    t.insert = t.update = writable;
    t.remove = false; // a file goes with its attachment
    return t;
}

TableSet lookup(const char *table, std::vector<Column> columns, const char *orderBy)
{
    TableSet t;
    t.table = table;
    t.columns = std::move(columns);
    t.orderBy = orderBy;
    return readOnly(std::move(t));
}

TableSet historyTable()
{
    TableSet t;
    t.table = "ccm_history";
    t.columns = {text("CCMID", 38), stamp("BACKDATE"), stamp("SENDDATE"), text("BACKUSER", 8), memo("BACKMEMO")};
    t.key = {"CCMID", "BACKDATE"};
    t.ownerScope = kOwnCase;
    t.orderBy = "M.BACKDATE";
    t.update = t.remove = false;
    return t;
}

// The user's notices not yet read; the client marks them read, nothing else.
TableSet noticeTable()
{
    TableSet t;
    t.table = "ccm_notice";
    t.columns = {serverOnly(text("CCMID", 38)),
                 serverOnly(stamp("ADATE")),
                 serverOnly(text("IBSTATUS", 6)),
                 stamp("RNDATE"),
                 computed(text("SBMNAME", 64), "C.SBMNAME"),
                 computed(text("SBMADDR", 100), "C.SBMADDR")};
    t.key = {"CCMID", "ADATE"};
    t.ownerScope = std::string("M.RNDATE IS NULL AND ") + kOwnCase;
    t.joins = "LEFT JOIN ccm_case C ON C.CCMID = M.CCMID";
    t.orderBy = "M.ADATE";
    t.insert = t.remove = false;
    return t;
}

Provider provider(const char *name, TableSet set, std::vector<NamedParam> params = {}, bool conditions = false,
                  Guard guard = {})
{
    return Provider{name, std::move(set), std::move(params), conditions, std::move(guard)};
}

// ------------------------------------------------------------------ postal data

TableSet postal(const char *table, const char *column, int size, std::vector<Column> filters = {})
{
    TableSet t = lookup(table, {text(column, size)}, "M.rowid");
    t.filters = std::move(filters);
    return t;
}

} // namespace

void declareProviders(Declarations::State &state)
{
    state.ccm = std::make_unique<DataModule>(state.server, "ICCMRM");
    DataModule &ccm = *state.ccm;
    ccm.add(provider("pCCMList", listTable(), {}, true, guardCase));
    Provider one = provider("pCCM", caseTable(), {{"CCMID", "CCMID"}}, false, guardCase);
    one.settle = settleCase;
    ccm.add(std::move(one));
    ccm.add(provider("pCCMFiles", filesTable("ccm_files", true), {{"CCMGUID", "CCMGUID"}}, false, guardFile));
    ccm.add(provider("p_CCMFiles", filesTable("ccm_files_archive", false), {{"CCMGUID", "CCMGUID"}}));
    ccm.add(provider("pCCMAttsKind",
                     lookup("ccm_atts_kind", {text("CCMATTSKIND", 2), text("CCMATTSKINDNAME", 10)}, "M.CCMATTSKIND")));
    ccm.add(provider(
        "pS103",
        lookup("ccm_station", {text("S103", 3), text("S103NAME", 10), text("TEL", 8), text("ADDR", 40)}, "M.S103")));
    ccm.add(provider("pCCMCode",
                     lookup("ccm_code",
                            {bcd("CCMCODEID", 2), text("CCMNAME", 40), bcd("CCMDISP", 3), bcd("CCMSUBDISP", 1),
                             bcd("CCMVER", 3, 2), stamp("CCMDATE"), memo("CCMMEMO")},
                            "M.CCMDISP, M.CCMSUBDISP")));
    ccm.add(provider("pCCMCodeEx", lookup("ccm_code_ex", {bcd("CCMCODEID", 2), text("CCMNAME", 40)}, "M.CCMCODEID")));
    ccm.add(provider("pCCMCodePage", lookup("ccm_code_page", {text("PAGEGUID", 38), memo("PAGEDATA")}, "M.rowid"),
                     {{"PAGEGUID", "PAGEGUID"}}));
    ccm.add(provider("pCCMHistory", historyTable(), {{"CCMID", "CCMID"}}, false, guardHistory));
    ccm.add(provider("pCCMRN", noticeTable()));
    ccm.addOrphanRule(OrphanRule{"ccm_files", "CCMGUID", "ccm_atts", "CCMATTSID", "STORED"});
    ccm.sweepOrphans();

    state.post = std::make_unique<DataModule>(state.server, "IPostRM");
    DataModule &post = *state.post;
    post.add(provider("pPost1", postal("post_county", "A1", 6)));
    post.add(provider("pPost2", postal("post_district", "A2", 6, {text("A1", 6)}), {{"A1", "A1"}}));
    post.add(provider("pPost3", postal("post_street", "A3", 16, {text("A1", 6), text("A2", 6)}),
                      {{"A1", "A1"}, {"A2", "A2"}}));
    post.add(provider("pPostLi", postal("post_village", "B3", 8, {condition(text("A2", 6))}), {}, true));

    state.department->ccm = state.ccm.get();
}

} // namespace fireserver::declarations
