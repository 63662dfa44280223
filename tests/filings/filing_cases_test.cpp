// A filing's demo cases in every status and seeds that fit their columns, in every module; a
// case's life with the department, in every module: the steps' refusals, receiving writes the
// record the receipt prints (with the squad the applicant chose, or for fire prevention the one
// the department names), accepting, returning with a reason, the reading tests assert on.
#include <QSet>

#include "modulelist.h"
#include "platform/text/qt/cp950qt.h"

using namespace filingmodules;
using fireserver::filings::Department;
using fireserver::filings::DepartmentRefusal;

template <class M>
using FilingCases = FilingTest<M>;
TYPED_TEST_SUITE(FilingCases, FilingModules, ModuleName);

TYPED_TEST(FilingCases, TheDepartmentsStepsAndWhyTheyRefuse)
{
    using M = TypeParam;
    Department &d = this->module.department();
    const auto refusal = filingtest::refusalOf;
    EXPECT_EQ(refusal([&] { d.receive(this->id(M::editing)); }), "案件單況為「編輯中」，只有「申請中」的案件可以收件");
    EXPECT_EQ(refusal([&] { d.accept(this->id(M::applying)); }), "案件單況為「申請中」，只有「已收件」的案件可以受理");
    EXPECT_EQ(refusal([&] { d.returnCase(this->id(M::accepted), "理由"); }),
              "案件單況為「已受理」，只有「申請中」或「已收件」的案件可以退件");
    EXPECT_EQ(refusal([&] { d.returnCase(this->id(M::applying), ""); }), "退件須有理由");
    EXPECT_EQ(refusal([&] { d.receive("{NO-SUCH-CASE}"); }), "查無此案件: {NO-SUCH-CASE}");

    // Received by the squad the applicant chose (fire prevention: the one the department names),
    // the next number after the highest.
    const std::string squad = M::applicantChoosesSquad
        ? this->value("SELECT S203 FROM " + this->t("") + " WHERE " + this->t("ID") + " = '" + this->id(M::applying)
                      + "'")
        : "103";
    const std::string next = std::to_string(
        std::stoi(this->value("SELECT max(CAST(" + this->two("RNO") + " AS INTEGER)) FROM " + this->two("R"))) + 1);
    d.receive(this->id(M::applying), {.at = "2024-05-02 09:15:00.000",
                                      .squad = M::applicantChoosesSquad ? std::string() : squad,
                                      .officer = "林小芬"});
    EXPECT_EQ(d.status(this->id(M::applying)), "已收件");
    auto s = this->login(kDemoUser);
    auto *record = s->template make<typename M::Record>();
    record->Params().byName(this->f("ID")).value = this->demoId(M::applying);
    record->Open();
    ASSERT_EQ(record->RecordCount(), 1);
    const auto field = [&](const std::string &name) -> platform::data::Field & {
        return record->FieldByName(QString::fromStdString(name));
    };
    EXPECT_EQ(field(this->two("RNO")).asString().toStdString(), next);
    EXPECT_EQ(field("USERNAME").asString(), u("林小芬"));
    EXPECT_EQ(field(this->two("RDATE")).asDateTime(), QDateTime(QDate(2024, 5, 2), QTime(9, 15)));
    EXPECT_TRUE(field(this->two("ADATE")).asDateTime().isValid()); // the case's apply date
    const std::string squadName = this->value("SELECT S203NAME FROM S203 WHERE S203 = '" + squad + "'");
    EXPECT_EQ(field("S203NAME").asString().toStdString(), squadName);
    // The case shows the receiving squad and the receipt date.
    auto *one = s->template make<typename M::Case>();
    one->Params().byName(this->f("ID")).value = this->demoId(M::applying);
    one->Open();
    EXPECT_EQ(one->FieldByName(u("S203NAME")).asString().toStdString(), squadName);
    EXPECT_EQ(one->FieldByName(QString::fromStdString(this->two("RDATE"))).asDateTime(),
              QDateTime(QDate(2024, 5, 2), QTime(9, 15)));

    // The list shows the receipt date; accepting moves the record's date.
    d.accept(this->id(M::applying), "2024-05-06 14:00:00.000");
    record->Close();
    record->Open();
    EXPECT_EQ(field(this->two("RDATE")).asDateTime(), QDateTime(QDate(2024, 5, 6), QTime(14, 0)));
    EXPECT_EQ(d.status(this->id(M::applying)), "已受理");

    // Another squad named by the department.
    this->sql("UPDATE " + this->t("") + " SET " + this->t("STATUS") + " = '申請中' WHERE " + this->t("ID") + " = '"
              + this->id(M::editing) + "'");
    d.receive(this->id(M::editing), {.squad = "104", .number = 1234567});
    record->Params().byName(this->f("ID")).value = this->demoId(M::editing);
    record->Close();
    record->Open();
    EXPECT_EQ(field(this->two("RNO")).asInteger(), 1234567);
    EXPECT_EQ(field("S203NAME").asString(), u("包山分隊"));

    // Returned with a reason the list shows; the case can be changed again.
    d.returnCase(this->id(M::editing), "平面圖不清楚，請重新上傳。");
    auto *list = s->template make<typename M::List>();
    list->AddSqlParam(u("M.") + this->f("STATUS") + u(" = '已退件'"));
    list->Open();
    ASSERT_TRUE(list->Locate(this->f("ID"), this->demoId(M::editing)));
    EXPECT_EQ(list->FieldByName(this->f("RESULT")).asString(), u("平面圖不清楚，請重新上傳。"));

    // What the department reads of a case: every table of it, sizes of the contents.
    const Department::CaseReading reading = d.read(this->id(M::editing));
    EXPECT_EQ(reading.caseRow.at(this->t("STATUS")), "已退件");
    ASSERT_TRUE(reading.record);
    EXPECT_EQ(reading.record->at(this->two("RNO")), "1234567");
    ASSERT_FALSE(reading.attachments.empty());
    EXPECT_NE(reading.attachments.front().at("XSIZE"), "0");
    EXPECT_EQ(reading.rows.size(), this->module.caseTables().rowTables.size());
    const std::string text = d.describe(reading);
    EXPECT_EQ(text.rfind(this->t("") + ": ", 0), 0u) << text;
    EXPECT_NE(text.find(this->t("ATTS") + ": "), std::string::npos) << text;
    EXPECT_THROW(d.read("{NO-SUCH-CASE}"), DepartmentRefusal);
}

TYPED_TEST(FilingCases, TheDemoUserHasACaseInEveryStatusAndSeesNoOneElses)
{
    using M = TypeParam;
    auto s = this->login(kDemoUser);
    auto *list = s->template make<typename M::List>();
    list->AddSqlParam(u("M.") + this->f("STATUS") + u(" <> ''"));
    list->Open();
    QSet<QString> statuses;
    for (const QString &st : this->column(*list, (this->t("STATUS")).c_str()))
        statuses << st;
    EXPECT_EQ(statuses, (QSet<QString>{u("編輯中"), u("申請中"), u("已收件"), u("已受理"), u("已退件")}));
    for (const QString &owner : this->column(*list, "CDCUSERID"))
        EXPECT_EQ(owner.toStdString(), kDemoUser);
    const std::map<int, const char *> byNumber{{M::editing, "編輯中"},
                                               {M::applying, "申請中"},
                                               {M::received, "已收件"},
                                               {M::accepted, "已受理"},
                                               {M::returned, "已退件"}};
    for (const auto &[n, status] : byNumber)
        EXPECT_EQ(this->module.department().status(this->id(n)), status) << n;

    // Received and accepted cases have their record; the returned case its reason; the archived
    // case reads its contents from the archive.
    for (const int n : {M::received, M::accepted}) {
        auto *record = s->template make<typename M::Record>();
        record->Params().byName(this->f("ID")).value = this->demoId(n);
        record->Open();
        EXPECT_EQ(record->RecordCount(), 1) << n;
    }
    ASSERT_TRUE(list->Locate(this->f("ID"), this->demoId(M::returned)));
    EXPECT_FALSE(list->FieldByName(this->f("RESULT")).asString().isEmpty());
    auto archived = this->makeCase(*s, this->demoId(M::archived));
    archived.set->Open();
    EXPECT_EQ(archived.set->FieldByName(u("ISHISTORY")).asInteger(), 1);
    ASSERT_FALSE(archived.atts->IsEmpty());
    EXPECT_EQ(archived.atts->FieldByName(u("XSIZE")).asInteger(), 0);
    EXPECT_GT(archived.atts->FieldByName(u("YSIZE")).asInteger(), 0);
    EXPECT_GT(archived.atts->FieldByName(this->f("FILESIZE")).asInteger(), 0);

    // The requested items of the demo cases cover every group of the editor.
    qint64 kinds = 0;
    list->First();
    while (!list->Eof()) {
        kinds |= list->FieldByName(this->f("KIND")).asInteger();
        list->Next();
    }
    EXPECT_EQ(kinds, M::demoKinds);
}

TYPED_TEST(FilingCases, SeedsFitTheirColumnsAndSeedingAgainChangesNothing)
{
    using M = TypeParam;
    // Every text the providers answer fits its column's code-page-950 size.
    const auto &t = this->module.caseTables();
    std::vector<std::pair<std::string, std::vector<std::string>>> opens = {{"p" + t.cases + "AttsKind", {}}};
    for (const std::string &lookup : M::lookupProviders())
        opens.push_back({lookup, {}});
    for (const int n : {M::editing, M::applying, M::received, M::accepted, M::returned, M::archived}) {
        opens.push_back({"p" + t.cases, {t.key, this->id(n)}});
        opens.push_back({"p" + t.records, {t.key, this->id(n)}});
    }
    int checked = 0;
    for (const auto &[provider, param] : opens) {
        platform::data::Params params;
        if (!param.empty())
            params.add(QString::fromStdString(param[0]), platform::data::ParamType::String,
                       QString::fromStdString(param[1]));
        const auto answer = platform::remote::decodeOpenResult(
            this->module.data().open(kDemoUser, provider, platform::remote::encodeOpenParams(params.toWire())));
        using platform::data::ColumnDef;
        using platform::data::RowData;
        std::function<void(const std::vector<ColumnDef> &, const std::vector<RowData> &)> check =
            [&](const std::vector<ColumnDef> &columns, const std::vector<RowData> &rows) {
                for (const RowData &row : rows) {
                    for (const auto &[i, nested] : row.nested)
                        check(columns.at(std::size_t(i)).columns, nested);
                    for (std::size_t i = 0; i < columns.size(); ++i) {
                        const auto *text = std::get_if<QString>(&row.values.at(i));
                        if (columns[i].type != platform::data::FieldType::String || !text)
                            continue;
                        EXPECT_LE(platform::cp950::encode(*text).size(), columns[i].size)
                            << provider << "." << columns[i].name.toStdString() << ": " << text->toStdString();
                        EXPECT_EQ(platform::cp950::decode(platform::cp950::encode(*text)), *text)
                            << text->toStdString();
                        ++checked;
                    }
                }
            };
        check(answer.columns, answer.rows);
    }
    EXPECT_GT(checked, 50);

    // The kinds' codes are whole numbers.
    auto s = this->login(kDemoUser);
    auto *kinds = s->template make<typename M::Kinds>();
    kinds->Open();
    for (const QString &code : this->column(*kinds, (t.attachmentKind).c_str())) {
        bool whole = false;
        code.toInt(&whole);
        EXPECT_TRUE(whole) << code.toStdString();
    }

    const std::string before = this->dump();
    this->module.seedDemo();
    typename M::Module again(this->server); // as a restart on the same database does
    again.seedDemo();
    EXPECT_EQ(this->dump(), before);
}
