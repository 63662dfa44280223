// Every filing module's providers over HTTP as the windows use them: the list's condition
// columns, each user's scope, the status guard, the owner in full, cascades and refused
// orphans; and the hazardous-materials modules' list conditions.
#include "modulelist.h"
#include "library/data/sqlgen.h"
#include "platform/wire/errors.h"

using filingtest::openWith;
using namespace filingmodules;
using platform::data::DeltaOp;
using platform::data::DeltaRow;

// The alias gives this suite its own name over the same FilingTest fixture the data-set suite
// uses.
template <class M>
using FilingProviders = FilingTest<M>;
TYPED_TEST_SUITE(FilingProviders, FilingModules, ModuleName);

// The fixture adds the list window's condition builder and a sorted-id reader to FilingTest, and
// runs only for the modules in HazardModules.
template <class M>
class HazardProviders : public FilingTest<M>
{
protected:
    // The list window's condition: the "已收件" box with its period, parts of the name and the
    // address; nothing entered lists everything but the received cases.
    static QString windowCondition(bool received, const QDate &first, const QDate &last, const QString &name,
                                   const QString &address)
    {
        // The generator collects each clause added below. An empty GenWhere result is treated
        // further down as nothing entered.
        TBaseSQLGen g;
        if (received) {
            // Ticking the box restricts rows to the two received statuses and the period. The date
            // column is the first two characters of M::code followed by RDATE.
            g.WhereIn(u("M.") + M::code + u("STATUS"), u("已收件,已受理"));
            g.WhereBetweenDate(u("M.") + QString::fromLatin1(M::code).left(2) + u("RDATE"), first, last);
        }
        // The name is wrapped in % on both sides, so any part of it matches. A typed '_' or '['
        // must still match only itself, as the cases below check.
        if (!name.isEmpty())
            g.WhereLike(u("M.") + M::code + u("NAME"), u'%' + name + u'%');
        if (!address.isEmpty())
            g.WhereLike(u("M.") + M::code + u("ADDR"), u'%' + address + u'%');
        const QString where = g.GenWhere();
        // With nothing entered, the list shows every status except the received one. Accepted
        // cases therefore still appear: 'last-day-23:59' (已受理) is listed, while both 已收件 rows are
        // not.
        return where.isEmpty() ? u("M.") + M::code + u("STATUS <> ") + QuotedStr(u("已收件")) : where;
    }

    // Each call logs in as 'period', the owner of the inserted rows. It returns the ID column
    // sorted, so results compare regardless of row order.
    QStringList ids(const QStringList &fragments)
    {
        auto s = this->login("period");
        auto *list = s->template make<typename M::List>();
        openWith(*list, fragments);
        QStringList out = this->column(*list, (std::string(M::code) + "ID").c_str());
        out.sort();
        return out;
    }
};
TYPED_TEST_SUITE(HazardProviders, HazardModules, ModuleName);

TYPED_TEST(HazardProviders, TheWindowsConditionsSelectTheirRows)
{
    using M = TypeParam;
    const std::string c = M::code;
    // The dates sit on the period's edges: the last minute of 30 June, the first instant of 1 July
    // and of 1 June, and the last millisecond of 31 May. The two remaining rows have no receipt
    // date and statuses outside the box.
    this->sql("INSERT INTO " + c + " (" + c + "ID, " + c + "STATUS, " + c + "NAME, " + c + "ADDR, " + this->two("RDATE")
              + ", CDCUSERID) VALUES "
                "('last-day-23:59', '已受理', '中正大樓', '府前路1號', '2024-06-30 23:59:00.000', 'period'),"
                "('next-day-00:00', '已收件', '港灣大樓', '海濱路2號', '2024-07-01 00:00:00.000', 'period'),"
                "('first-day-00:00', '已收件', 'A_B倉庫', '碼頭路[3]號', '2024-06-01 00:00:00.000', 'period'),"
                "('before-first', '已受理', 'AxB倉庫', '碼頭路3號', '2024-05-31 23:59:59.999', 'period'),"
                "('applying', '申請中', 'O''Brien油行', '嶺頂街', NULL, 'period'),"
                "('editing', '編輯中', 'JOIN X 大樓', '湖濱路', NULL, 'period')");
    const QDate june1(2024, 6, 1), june30(2024, 6, 30);
    // With 1 to 30 June, 'last-day-23:59' is in and 'next-day-00:00' is out, so the whole last day
    // counts. A first day alone leaves the period open-ended. 'A_B' finds A_B倉庫 but not AxB倉庫, and
    // '路[3]' finds 碼頭路[3]號 but not 碼頭路3號. Two blanks are matched as typed and find nothing. 'JOIN
    // X' is matched as plain text.
    const struct {
        const char *what;
        bool received;
        QDate first, last;
        const char *name, *address;
        QStringList expected;
    } cases[] = {
        {"nothing entered",
         false,
         {},
         {},
         "",
         "",
         {u("applying"), u("before-first"), u("editing"), u("last-day-23:59")}},
        {"box without dates",
         true,
         {},
         {},
         "",
         "",
         {u("before-first"), u("first-day-00:00"), u("last-day-23:59"), u("next-day-00:00")}},
        {"box with dates, last day included", true, june1, june30, "", "", {u("first-day-00:00"), u("last-day-23:59")}},
        {"box, first day only",
         true,
         june1,
         {},
         "",
         "",
         {u("first-day-00:00"), u("last-day-23:59"), u("next-day-00:00")}},
        {"\"_\" is itself", false, {}, {}, "A_B", "", {u("first-day-00:00")}},
        {"\"[\" is itself", true, {}, {}, "", "路[3]", {u("first-day-00:00")}},
        {"a quote", false, {}, {}, "O'Brien", "", {u("applying")}},
        {"blanks are sent", false, {}, {}, "  ", "", {}},
        {"a typed JOIN", false, {}, {}, "JOIN X", "", {u("editing")}},
    };
    // Each case runs through the real list provider, and a failure prints the condition that was
    // sent.
    for (const auto &k : cases) {
        const QString condition = this->windowCondition(k.received, k.first, k.last, u(k.name), u(k.address));
        EXPECT_EQ(this->ids({condition}), k.expected) << k.what << ": " << condition.toStdString();
    }
}

TYPED_TEST(FilingProviders, TheListNamesItsConditionColumnsOnlyAndRefusesAHostileFragment)
{
    using M = TypeParam;
    const auto &t = this->module.caseTables();
    // A fragment on the column that the parser takes for its kind of column.
    const auto on = [&](const std::string &column) {
        const QString c = u("M.") + QString::fromStdString(column);
        if (column == t.applyDate || column == t.receiptDate)
            return c + u(" >= '2024/01/01'");
        return column == t.kind ? c + u(" = 1") : c + u(" = 'x'");
    };
    auto session = this->login(kDemoUser);
    auto *list = session->template make<typename M::List>();
    // The dump taken before any attempt must equal the one taken at the end, so no refused
    // fragment changed anything.
    const std::string before = this->dump();
    // Every condition column must open without error.
    for (const std::string &column : M::conditionColumns(t))
        EXPECT_NO_THROW(openWith(*list, {on(column)})) << column;
    std::vector<QString> refused;
    // Every other column, given a fragment of the same shape, must be refused.
    for (const std::string &column : M::otherColumns(t))
        refused.push_back(on(column));
    // A fragment on an allowed column that widens itself with OR is refused as well.
    refused.push_back(u("M.") + this->f("NAME") + u(" LIKE 'x' OR 1 = 1"));
    for (const QString &fragment : refused) {
        // A fragment that opens counts as a failure. The refusal must arrive as a ServerException
        // of class EConditionRejected.
        try {
            openWith(*list, {fragment});
            ADD_FAILURE() << fragment.toStdString() << " was run";
        } catch (const platform::ServerException &e) {
            EXPECT_EQ(e.className(), "EConditionRejected") << fragment.toStdString();
        }
        // The list must not be left active after a refusal.
        EXPECT_FALSE(list->Active()) << fragment.toStdString();
    }
    // Only the list takes fragments.
    std::vector<TServerGenCDS *> others = {session->template make<typename M::Case>(),
                                           session->template make<typename M::Record>(),
                                           session->template make<typename M::Kinds>()};
    // The module's lookups join the case, record and kinds sets in the check that only the list
    // takes fragments.
    for (TServerGenCDS *lookup : M::lookups(*session))
        others.push_back(lookup);
    for (TServerGenCDS *other : others) {
        // The list itself accepts fragments on the status column, so a refusal here comes from the
        // set and not from the column.
        other->AddSqlParam(on(t.status));
        const std::string name = other->ClientDataSet()->providerName().toStdString();
        try {
            // Opening must throw, because a set that opens has taken the fragment.
            other->Open();
            ADD_FAILURE() << name << " took a fragment";
        } catch (const platform::ServerException &e) {
            EXPECT_EQ(e.className(), "EConditionRejected") << name;
        }
    }
    EXPECT_EQ(this->dump(), before);
}

TYPED_TEST(FilingProviders, AnotherUsersCasesAreNeverReachable)
{
    using M = TypeParam;
    const std::string c = M::code;
    // The other user's attachment with current contents, and an archived one.
    this->sql("INSERT INTO " + c + "ATTS (" + c + "ATTSGUID, " + c + "ID, " + c + "ATTSNAME) VALUES ('B-att', '"
              + this->id(M::otherEditing) + "', 'b.txt'), ('B-hist', '" + this->id(M::otherAccepted)
              + "', 'h.txt');"
                "INSERT INTO "
              + c + "FILES (" + c + "ATTSGUID, " + c + "FILE, CDCUSERID) VALUES ('B-att', X'01', '" + kOtherUser
              + "'); INSERT INTO H_" + c + "FILES VALUES ('B-hist', X'02')");
    // rowsFor returns, for one user, the list count followed by the row counts of the other user's
    // editing case, accepted record, current contents and archived contents.
    const auto rowsFor = [&](const std::string &user) {
        auto s = this->login(user);
        std::vector<int> counts;
        auto *list = s->template make<typename M::List>();
        openWith(*list, {u("M.") + this->f("STATUS") + u(" <> ''")});
        counts.push_back(list->RecordCount());
        auto open = [&](TBaseGenCDS *set, const QString &param, const QString &value) {
            set->Params().byName(param).value = value;
            set->Open();
            counts.push_back(set->RecordCount());
        };
        open(s->template make<typename M::Case>(), this->f("ID"), this->demoId(M::otherEditing));
        open(s->template make<typename M::Record>(), this->f("ID"), this->demoId(M::otherAccepted));
        open(s->template make<typename M::Files>(), this->f("ATTSGUID"), u("B-att"));
        open(s->template make<typename M::ArchivedFiles>(), this->f("ATTSGUID"), u("B-hist"));
        return counts;
    };
    // The other user sees its own two cases and exactly one row in each of the other sets.
    EXPECT_EQ(rowsFor(kOtherUser), (std::vector<int>{2, 1, 1, 1, 1}));
    const std::vector<int> demo = rowsFor(kDemoUser);
    // The demo user reaches none of those rows, and its list count equals its own rows counted
    // straight from the table.
    EXPECT_EQ(std::vector<int>(demo.begin() + 1, demo.end()), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(demo[0], std::stoi(this->value("SELECT count(*) FROM " + c + " WHERE CDCUSERID = '" + kDemoUser + "'")));

    // Changes of the other user's case, its rows and a new row under it are refused.
    const std::string before = this->dump();
    auto s = this->login(kDemoUser);
    // remote is the application server's provider itself, so the deltas below bypass every client
    // data set, the way a client of its own would send them.
    platform::data::Provider &remote = *s->connection->AppServer();
    // rename updates NAME of the other user's editing case by key. remove copies it as a Delete
    // with no values. nested leaves the case itself unchanged and carries an attachment insert in
    // its nested set.
    DeltaRow rename;
    rename.id = 1;
    rename.op = DeltaOp::Update;
    rename.key = {{this->f("ID"), this->demoId(M::otherEditing)}};
    rename.values = {{this->f("NAME"), u("改名")}};
    DeltaRow remove = rename;
    remove.op = DeltaOp::Delete;
    remove.values.clear();
    DeltaRow nested = rename;
    nested.op = DeltaOp::None;
    nested.values.clear();
    DeltaRow attachment;
    attachment.id = 2;
    attachment.op = DeltaOp::Insert;
    attachment.values = {{this->f("ATTSGUID"), u("X-att")}, {this->f("ATTSNAME"), u("x.pdf")}};
    nested.nested = {{u("q") + this->code() + u("Atts"), {attachment}}};
    // The list and the single-case provider each get the rename and the delete. Only the case
    // provider gets the nested insert.
    const QString list = u("p") + this->code() + u("List"), one = u("p") + this->code();
    for (const auto &[provider, delta] : std::initializer_list<std::pair<QString, DeltaRow>>{
             {list, rename}, {one, rename}, {list, remove}, {one, remove}, {one, nested}}) {
        // Each delta is applied alone under one provider, so every refusal is checked by itself.
        const auto result = remote.apply({provider, 0, {delta}});
        EXPECT_FALSE(result.committed) << provider.toStdString();
        ASSERT_FALSE(result.errors.empty()) << provider.toStdString();
        // The refusal uses the same message that a row changed or deleted by someone else gets.
        EXPECT_EQ(result.errors[0].message, u("資料已被其他使用者修改或刪除")) << provider.toStdString();
    }
    // None of the five attempts stored anything.
    EXPECT_EQ(this->dump(), before);
}

namespace {

// These are the changes the guard test tries on one case. Some are added only for modules that
// file from the list or have rows of their own.
enum Step {
    Rename,
    AddAttachment,
    AddOwnRow,
    Submit,
    Resubmit,
    MarkAccepted,
    WriteReason,
    SetReceiptDate,
    SetArchived,
    Delete
};

// One tried change, with its label for failure output.
struct GuardStep {
    Step step;
    std::string what;
    // The refusal of a case in an editable status; empty: allowed.
    std::string whenEditable;
};

} // namespace

// Every change a client may try on a case in each status, as each module's windows make it (a
// module filing from the list changes the list row, one filing from its editor the case) or as
// a client of its own would: what the server stores or refuses, and why.
TYPED_TEST(FilingProviders, TheGuardJudgesEveryChangeByTheStoredStatus)
{
    using M = TypeParam;
    const std::string c = M::code;
    // The fixed key lets every round re-insert the same case after the tables are wiped.
    const std::string kGuarded = "{6A7D0000-0000-4000-8000-000000000001}";
    // All five statuses are tried, and only 編輯中 and 已退件 count as editable below.
    const char *statuses[] = {"編輯中", "申請中", "已收件", "已受理", "已退件"};
    const char *from = M::filesFromList ? " from the list" : " from the editor";
    // Rename, attachments, submit and delete are allowed in an editable status. Marking accepted
    // and setting ISHISTORY are refused even there, with the messages given.
    std::vector<GuardStep> steps = {
        {Rename, "rename", {}},
        {AddAttachment, "add an attachment", {}},
        {Submit, std::string("submit") + from, {}},
        {MarkAccepted, std::string("mark accepted") + from, "單況只能改為「申請中」"},
        {SetArchived, "mark archived", "欄位 ISHISTORY 不可修改"},
        {Delete, "delete from the list", {}},
    };
    // Modules that file from the list also get a resubmit that keeps the reason. They also get
    // writing a reason and setting a receipt date, and both of those are refused even in an
    // editable status.
    if (M::filesFromList) {
        steps.push_back({Resubmit, "submit keeping the reason", {}});
        steps.push_back({WriteReason, "write a reason", "欄位 " + c + "RESULT 只能清除"});
        steps.push_back({SetReceiptDate, "set the receipt date", "欄位 " + this->two("RDATE") + " 不可修改"});
    }
    // guardRows names the table of the module's own rows. A null value means the module has no
    // such table, so no step is added.
    if (M::guardRows)
        steps.push_back({AddOwnRow, std::string("add a row to ") + M::guardRows, {}});
    const std::string ownRows = M::guardRows ? std::string(M::guardRows) : std::string();

    // The login matches the CDCUSERID 'guard' of the inserted case.
    auto s = this->login("guard");
    for (const char *status : statuses) {
        const bool editable = std::string(status) == "編輯中" || std::string(status) == "已退件";
        for (const GuardStep &step : steps) {
            // Each step starts from one fresh case named 舊名, with reason 理由, kind 1, and no
            // attachments or own rows. Nothing from an earlier step can leak into this one.
            this->sql("DELETE FROM " + c + "; DELETE FROM " + c + "ATTS;"
                      + (ownRows.empty() ? std::string() : " DELETE FROM " + ownRows + ";") + " INSERT INTO " + c
                      + " (" + c + "ID, " + c + "STATUS, " + c + "KIND, " + c + "NAME, CDCUSERID, " + c
                      + "RESULT) VALUES ('" + kGuarded + "', '" + status + "', '1', '舊名', 'guard', '理由')");
            this->refusals.clear();
            // Deleting, writing a reason and setting the receipt date always go through the list.
            // Submitting and accepting also go through the list when the module files from it, and
            // through the editor otherwise.
            const bool onTheList = step.step == Delete || step.step == WriteReason || step.step == SetReceiptDate
                || (M::filesFromList && (step.step == Submit || step.step == Resubmit || step.step == MarkAccepted));
            int refused = 0;
            if (!onTheList) {
                auto one = this->makeCase(*s, QString::fromStdString(kGuarded));
                one.set->Open();
                if (step.step == AddAttachment) {
                    this->addAttachment(one, platform::newGuidText(), "a.pdf");
                } else if (step.step == AddOwnRow) {
                    M::addGuardRow(*one.rows.at(QString::fromLatin1(M::guardNested)));
                } else {
                    one.set->Edit();
                    if (step.step == Rename) {
                        one.set->FieldByName(this->f("NAME")).setValue(u("新名"));
                    } else if (step.step == SetArchived) {
                        one.set->FieldByName(u("ISHISTORY")).setValue(1);
                    } else {
                        // As the editor files: the status and the apply date together.
                        one.set->FieldByName(this->f("STATUS"))
                            .setValue(step.step == MarkAccepted ? u("已受理") : u("申請中"));
                        one.set->FieldByName(QString::fromStdString(this->two("ADATE")))
                            .setValue(QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
                    }
                    one.set->Post();
                }
                // The refused count, 0 or 1 here, is judged against the rule below.
                refused = one.set->ApplyUpdates(0);
            } else {
                auto *list = s->template make<typename M::List>();
                // The list is opened on the old name, which only the guarded case has.
                openWith(*list, {u("M.") + this->f("NAME") + u(" = '舊名'")});
                if (step.step == Delete) {
                    list->Delete();
                } else {
                    list->Edit();
                    if (step.step == Submit || step.step == Resubmit || step.step == MarkAccepted) {
                        // As the filing does: status, apply date and, but for one, the reason cleared.
                        list->FieldByName(this->f("STATUS"))
                            .setValue(step.step == MarkAccepted ? u("已受理") : u("申請中"));
                        list->FieldByName(QString::fromStdString(this->two("ADATE")))
                            .setValue(QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
                        // Only Resubmit keeps the stored reason while it changes the status and
                        // apply date.
                        if (step.step != Resubmit)
                            list->FieldByName(this->f("RESULT")).setValue(QVariant());
                    } else if (step.step == WriteReason) {
                        list->FieldByName(this->f("RESULT")).setValue(u("自己寫的理由"));
                    } else {
                        list->FieldByName(QString::fromStdString(this->two("RDATE")))
                            .setValue(QDateTime(QDate(2024, 5, 2), QTime(9, 0)));
                    }
                    list->Post();
                }
                refused = list->ApplyUpdates(0);
            }
            // A change is allowed only in an editable status, and only when its step has no
            // message of its own. For example, 申請中 / rename is refused by the status, and 編輯中 /
            // mark accepted is refused by its own message.
            const bool allowed = editable && step.whenEditable.empty();
            const std::string what = std::string(status) + " / " + step.what;
            EXPECT_EQ(refused, allowed ? 0 : 1) << what;
            // "status/name/reason/archived/attachments", then the count of the module's own rows.
            std::string stored = this->value("SELECT " + c + "STATUS || '/' || " + c + "NAME || '/' || ifnull(" + c
                                             + "RESULT, '-') || '/' || ISHISTORY FROM " + c)
                + "/" + this->value("SELECT count(*) FROM " + c + "ATTS");
            // The own-rows count is appended only for modules that have that table.
            const std::string rows =
                ownRows.empty() ? std::string() : "/" + this->value("SELECT count(*) FROM " + ownRows);
            stored += rows;
            const std::string none = ownRows.empty() ? std::string() : "/0";
            // A refused change must leave the case exactly as inserted, with 0 own rows where the
            // module has them.
            const std::string unchanged = std::string(status) + "/舊名/理由/0/0" + none;
            if (!allowed) {
                EXPECT_EQ(stored, unchanged) << what;
                ASSERT_EQ(this->refusals.size(), 1) << what;
                const std::string message = this->refusals[0].toStdString();
                // In an editable status, and in any status for the receipt-date and ISHISTORY
                // steps, the step's own message is expected. Every other refusal must name the
                // stored status.
                if (editable || step.step == SetReceiptDate || step.step == SetArchived)
                    EXPECT_EQ(message, step.whenEditable) << what;
                else
                    EXPECT_EQ(message, "案件已送交消防局（" + std::string(status) + "），不能修改") << what;
                // Skipping ahead here keeps refused changes out of the map below, which lists only
                // changes that can be allowed.
                continue;
            }
            // A case filed from its editor keeps a returned case's reason.
            const std::string filed = M::filesFromList ? "申請中/舊名/-/0/0" : "申請中/舊名/理由/0/0";
            const std::map<Step, std::string> after{{Rename, std::string(status) + "/新名/理由/0/0" + none},
                                                    {AddAttachment, std::string(status) + "/舊名/理由/0/1" + none},
                                                    {AddOwnRow, std::string(status) + "/舊名/理由/0/0/1"},
                                                    {Submit, filed + none},
                                                    {Resubmit, "申請中/舊名/理由/0/0" + none},
                                                    {Delete, "<none>/0" + none}};
            // Steps with a whenEditable message never reach this point, so at() finds every step
            // looked up.
            EXPECT_EQ(stored, after.at(step.step)) << what;
        }
    }
}

TYPED_TEST(FilingProviders, ANewCaseStartsEditingAndBelongsToTheSessionsUserInFull)
{
    using M = TypeParam;
    const std::string longUser = "1234司馬相如君"; // 14 code-page-950 bytes, the field holds 12
    auto s = this->login(longUser);
    auto *list = s->template make<typename M::List>();
    openWith(*list, {u("M.") + this->f("STATUS") + u(" <> ''")});
    // The new login owns no cases yet.
    EXPECT_TRUE(list->IsEmpty());
    // append adds one case with the given status and reason and names the long user as owner. It
    // then clears earlier refusals and returns the refused count.
    const auto append = [&](const QString &id, const char *status, const char *result) {
        list->Append();
        list->FieldByName(this->f("ID")).setValue(id);
        list->FieldByName(this->f("STATUS")).setValue(u(status));
        list->FieldByName(this->f("KIND")).setValue(1);
        list->FieldByName(u("CDCUSERID")).setValue(QString::fromStdString(longUser));
        list->FieldByName(this->f("NAME")).setValue(u("場所名稱"));
        if (result)
            list->FieldByName(this->f("RESULT")).setValue(u(result));
        list->Post();
        this->refusals.clear();
        return list->ApplyUpdates(0);
    };
    // Only "編輯中", and without a reason.
    EXPECT_EQ(append(platform::newGuidText(), "申請中", nullptr), 1);
    // A new case in any status other than 編輯中 is refused with this single message.
    EXPECT_EQ(this->refusals, QStringList{u("新案件的單況必須為「編輯中」")});
    // CancelUpdates drops the refused row, so the next append is applied alone.
    list->CancelUpdates();
    // A new case that carries a reason is refused as well.
    EXPECT_EQ(append(platform::newGuidText(), "編輯中", "理由"), 1);
    list->CancelUpdates();

    const QString id = platform::newGuidText();
    ASSERT_EQ(append(id, "編輯中", nullptr), 0);
    EXPECT_EQ(list->FieldByName(u("CDCUSERID")).asString(), u("1234司馬相如")); // the client's field cuts it
    const std::string c = M::code;
    // The server stores the session's user in full, not the cut value the client field held. It
    // also stores ISHISTORY 0 and no squad or reason.
    EXPECT_EQ(this->value("SELECT CDCUSERID || '/' || ISHISTORY || '/' || ifnull(S203, '-') || '/' || ifnull(" + c
                          + "RESULT, '-') FROM " + c + " WHERE " + c + "ID = '" + id.toStdString() + "'"),
              longUser + "/0/-/-");
    // Reopening lists the new case alone, so the stored owner is the one the list scopes by.
    openWith(*list, {u("M.") + this->f("STATUS") + u(" <> ''")});
    EXPECT_EQ(this->column(*list, (c + "ID").c_str()), QStringList{id});
    auto one = this->makeCase(*s, id);
    one.set->Open();
    EXPECT_EQ(one.set->RecordCount(), 1);
    EXPECT_EQ(one.set->FieldByName(this->f("NAME")).asString(), u("場所名稱"));

    // Text beyond a field's code-page-950 size is refused, never cut.
    DeltaRow longName;
    longName.id = 1;
    longName.op = DeltaOp::Update;
    longName.key = {{this->f("ID"), id}};
    // At 2 bytes each in code page 950, the 31 characters come to 62 bytes, two more than the 60
    // the message names.
    longName.values = {{this->f("NAME"), QString(31, QChar(0x5927))}}; // 62 bytes
    const auto result = s->connection->AppServer()->apply({u("p") + this->code(), 0, {longName}});
    EXPECT_FALSE(result.committed);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].message, this->f("NAME").prepend(u("欄位 ")) + u(" 超過長度 60"));
    // The refused delta leaves the stored name as it was.
    EXPECT_EQ(this->value("SELECT " + c + "NAME FROM " + c + " WHERE " + c + "ID = '" + id.toStdString() + "'"),
              "場所名稱");
}

TYPED_TEST(FilingProviders, DeletingACaseTakesEverythingOfItAlong)
{
    using M = TypeParam;
    // key selects the editing case's rows in any table that carries the case ID column.
    const std::string c = M::code, key = c + "ID = '" + this->id(M::editing) + "'";
    const std::string attachment = this->id(M::currentAttachment);
    // Archived contents for the current attachment and a record row for the case are added, so
    // deleting the case must remove both.
    this->sql("INSERT INTO H_" + c + "FILES VALUES ('" + attachment + "', X'0506'); INSERT INTO " + this->two("R")
              + " (" + c + "ID, " + this->two("RNO") + ") VALUES ('" + this->id(M::editing) + "', '9')");
    const std::string others = this->dump();
    auto s = this->login(kDemoUser);

    // An attachment row deleted through the case: its contents go too.
    auto one = this->makeCase(*s, this->demoId(M::editing));
    one.set->Open();
    const QString second = platform::newGuidText();
    // The second attachment's contents exist before its row is applied.
    this->upload(*s, second, "x");
    this->addAttachment(one, second, "b.txt");
    ASSERT_EQ(one.set->ApplyUpdates(0), 0);
    ASSERT_TRUE(one.atts->Locate(this->f("ATTSGUID"), second));
    // Deleting the row through the case must delete its contents as well.
    one.atts->Delete();
    ASSERT_EQ(one.set->ApplyUpdates(0), 0);
    EXPECT_EQ(this->countRows(c + "FILES", c + "ATTSGUID = '" + second.toStdString() + "'"), 0);
    // The first attachment's contents remain, so only the deleted row's contents went.
    EXPECT_EQ(this->countRows(c + "FILES", c + "ATTSGUID = '" + attachment + "'"), 1);

    // The case deleted from the list: its rows, attachment rows, their contents current and
    // archived, and its record.
    std::vector<std::string> tables = {c, c + "ATTS", this->two("R")};
    const auto &rowTables = this->module.caseTables().rowTables;
    tables.insert(tables.end(), rowTables.begin(), rowTables.end());
    // For each table, this counts the rows that do not belong to the case (total minus the
    // case's), which is exactly what must remain.
    std::map<std::string, int> othersRows;
    for (const std::string &table : tables)
        othersRows[table] = this->countRows(table) - this->countRows(table, key);
    auto *list = s->template make<typename M::List>();
    openWith(*list, {u("M.") + this->f("STATUS") + u(" = '編輯中'")});
    ASSERT_TRUE(list->Locate(this->f("ID"), this->demoId(M::editing)));
    // Deleting the case from the list must carry all its dependent rows with it.
    list->Delete();
    ASSERT_EQ(list->ApplyUpdates(0), 0);
    for (const std::string &table : tables) {
        EXPECT_EQ(this->countRows(table, key), 0) << table;
        EXPECT_EQ(this->countRows(table), othersRows[table]) << table << ": the other cases keep theirs";
    }
    // The attachment's contents leave both the current and the archived table.
    for (const std::string &table : {c + "FILES", "H_" + c + "FILES"})
        EXPECT_EQ(this->countRows(table, c + "ATTSGUID = '" + attachment + "'"), 0) << table;
    EXPECT_TRUE(this->refusals.isEmpty());
    // Every other case keeps its rows.
    EXPECT_EQ(this->countRows(c, "CDCUSERID = '" + kOtherUser + "'"), 2);
    EXPECT_LT(this->dump().size(), others.size());
}

TYPED_TEST(FilingProviders, RowsUnderACaseDeletedMeanwhileAreRefused)
{
    using M = TypeParam;
    auto s = this->login(kDemoUser);
    // An editor holds the case; the list deletes it.
    auto one = this->makeCase(*s, this->demoId(M::editing));
    one.set->Open();
    auto *list = s->template make<typename M::List>();
    openWith(*list, {u("M.") + this->f("STATUS") + u(" = '編輯中'")});
    ASSERT_TRUE(list->Locate(this->f("ID"), this->demoId(M::editing)));
    list->Delete();
    ASSERT_EQ(list->ApplyUpdates(0), 0);

    const QString key = platform::newGuidText();
    this->upload(*s, key, "x");
    this->addAttachment(one, key, "late.pdf");
    // The attachment insert under the deleted case is refused, not stored as an orphan row.
    EXPECT_GT(one.set->ApplyUpdates(0), 0);
    // value(0) gives an empty string when there is no refusal, so a missing refusal fails this
    // comparison rather than reading out of range.
    EXPECT_EQ(this->refusals.value(0), u("資料已被其他使用者修改或刪除"));
    const std::string c = M::code;
    EXPECT_EQ(this->countRows(c + "ATTS", c + "ATTSGUID = '" + key.toStdString() + "'"), 0);
    // The case stays deleted, and the refused insert did not bring it back.
    EXPECT_EQ(this->countRows(c, c + "ID = '" + this->id(M::editing) + "'"), 0);
    // The contents that came first go with the next sweep once a day old.
    EXPECT_EQ(this->module.data().sweepOrphans(std::chrono::system_clock::now() + std::chrono::hours(25)), 1u);
}
