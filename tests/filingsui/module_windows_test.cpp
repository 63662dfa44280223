// What the filing modules' list windows do alike, asserted once for each module it holds for:
// the new-case dialog that needs one item and stores nothing when cancelled or refused, a listed
// case gone from the server before its editor opens or it is filed, deleting a case, the name
// filter of the diagnostic mode, what the hazardous lists' buttons allow for each status, and the
// receipt of a received case the department gave no record.
#include <QAbstractButton>
#include <QDialog>

#include <string>
#include <vector>

#include "filings/family/ui/newcasedialog.h"
#include "library/ui/evaction.h"
#include "library/ui/eveditors.h"
#include "library/ui/evpagecontrol.h"
#include "modulewindowfixture.h"
#include "tests/support/utf8.h"

using filingui::AllModules;
using filingui::ByCode;
using filingui::HazardModules;

namespace {

template <class M>
class NewCases : public filingui::ModuleWindowTest<M>
{};
TYPED_TEST_SUITE(NewCases, AllModules, ByCode);

// Cases deleted on the server after the list was read.
template <class M>
class GoneCases : public filingui::ModuleWindowTest<M>
{
protected:
    // Adds case `n`, makes it the list's current row, then deletes it on the server; its key.
    QString listedThenGone(int n)
    {
        const std::string code = M::code;
        const QString key = this->addCase(n, 1);
        this->window();
        this->select(key);
        this->sql("DELETE FROM " + code + " WHERE " + code + "ID = '" + key.toStdString() + "'");
        return key;
    }
};
TYPED_TEST_SUITE(GoneCases, AllModules, ByCode);

template <class M>
class Deleting : public filingui::ModuleWindowTest<M>
{};
TYPED_TEST_SUITE(Deleting, AllModules, ByCode);

template <class M>
class DiagnosticNames : public filingui::ModuleWindowTest<M>
{};
// The modules whose name filter starts with "TEST" in the diagnostic mode (the others' does not:
// their own suites show it).
using TestNamedModules = filingmodules::Only<filingmodules::TestNamed>;
TYPED_TEST_SUITE(DiagnosticNames, TestNamedModules, ByCode);

template <class M>
class HazardReceipts : public filingui::ModuleWindowTest<M>
{};

// The hazardous modules' lists, whose demo cases have the same statuses by number: 1 "編輯中",
// 2 "申請中", 3 "已收件", 4 "已受理", 5 "已退件", 6 "已受理" and archived.
template <class M>
class HazardLists : public filingui::ModuleWindowTest<M>
{};
TYPED_TEST_SUITE(HazardLists, HazardModules, ByCode);
TYPED_TEST_SUITE(HazardReceipts, HazardModules, ByCode);

template <class M>
class GoneHazardCases : public GoneCases<M>
{};
TYPED_TEST_SUITE(GoneHazardCases, HazardModules, ByCode);

} // namespace

TYPED_TEST(NewCases, NeedOneItemAndCancelStoresNothing)
{
    using M = TypeParam;
    auto &w = this->window();
    const int before = this->countRows(M::code);
    QString hint;
    bool confirmable = true;
    auto guard = probe::whenModal([&](QDialog *shown) {
        auto *dialog = qobject_cast<TFilingNewCaseDialog *>(shown);
        ASSERT_NE(dialog, nullptr);
        probe::settle();
        hint = dialog->HintMessage();
        confirmable = dialog->AcFinish->isEnabled();
        shown->findChild<QAbstractButton *>(QString::fromLatin1(M::item))->click();
        probe::settle();
        EXPECT_TRUE(dialog->HintMessage().isEmpty());
        EXPECT_TRUE(dialog->AcFinish->isEnabled());
        probe::trigger(shown, u("取消"));
    });
    probe::trigger(&w, u(M::newCase));
    EXPECT_EQ(hint, u("請最少選擇一項申請項目"));
    EXPECT_FALSE(confirmable);
    EXPECT_EQ(this->countRows(M::code), before);
    EXPECT_EQ(w.pcPage->count(), 1);
}

TYPED_TEST(NewCases, ARefusedOneOpensNoTab)
{
    using M = TypeParam;
    auto &w = this->window();
    this->select(this->demoId(1));
    const int listed = M::list(w)->RecordCount();
    const int before = this->countRows(M::code);
    this->serverModule.data().refuseNextChange("p" + std::string(M::code) + "List");
    auto guard = probe::whenModal([&](QDialog *shown) {
        shown->findChild<QAbstractButton *>(QString::fromLatin1(M::refusedItem))->click();
        probe::trigger(shown, u("確認"));
    });
    probe::trigger(&w, u(M::newCase));
    EXPECT_EQ(this->refusals.size(), 1);
    EXPECT_EQ(w.pcPage->count(), 1);
    EXPECT_EQ(M::list(w)->RecordCount(), listed);
    EXPECT_EQ(M::list(w)->ChangeCount(), 0);
    EXPECT_EQ(this->countRows(M::code), before);
    EXPECT_EQ(this->countRows(M::code, std::string(M::code) + "NAME = '場所名稱'"), 0);
}

TYPED_TEST(Deleting, AsksAndRemovesTheCaseOnTheServer)
{
    using M = TypeParam;
    using S = M;
    const QString key = this->demoId(S::deletable);
    const std::string status = std::string(M::code) + "STATUS";
    auto &w = this->window();
    this->select(key);
    {
        probe::DialogScript script;
        script.answer(false);
        probe::trigger(&w, u("刪除案件"));
        ASSERT_EQ(script.calls().size(), 1);
        EXPECT_EQ(script.calls().first().kind, u("AskDelete"));
    }
    EXPECT_EQ(this->caseValue(key, status.c_str()), S::deletableStatus);
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(&w, u("刪除案件"));
    }
    EXPECT_EQ(this->caseValue(key, status.c_str()), "<none>");
    for (const std::string &table : S::rowTables())
        EXPECT_EQ(this->countRows(table, std::string(M::code) + "ID = '" + key.toStdString() + "'"), 0) << table;
    EXPECT_FALSE(this->listedKeys().contains(key));
    EXPECT_TRUE(this->refusals.isEmpty());
}

TYPED_TEST(DiagnosticNames, TheNameFilterStartsWithTestAndReadsWhatIsTyped)
{
    using S = TypeParam;
    this->setDiagnostic(true);
    const QString key = this->addCase(31, 2, "編輯中", S::testName);
    auto &w = this->window();
    TevTextEdit *name = S::nameFilter(w);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), u("TEST"));
    EXPECT_EQ(this->listedKeys(), QStringList{key});

    probe::type(name, u(S::namePart));
    probe::trigger(&w, u("讀取資料"));
    EXPECT_EQ(this->listedKeys(), QStringList{this->demoId(1)});
}

TYPED_TEST(HazardReceipts, AReceivedCaseWithoutARecordGetsTheMessageAndNoReport)
{
    const QString key = this->addCase(61, 1, "已收件");
    auto &w = this->window();
    probe::tick(w.edIsClosed, true);
    probe::trigger(&w, u("讀取資料"));
    this->select(key);
    probe::DialogScript script;
    script.acknowledge();
    probe::trigger(&w, u("受理單"));
    EXPECT_EQ(script.messages(), QStringList{u("受理單號不存在，可能系統未正常受理，請聯絡工程師")});
    EXPECT_TRUE(this->reports.isEmpty());
}

TYPED_TEST(HazardLists, ButtonsFollowTheCurrentCasesStatus)
{
    auto &w = this->window();
    const auto enabled = [&](const char *caption) { return filingui::enabled(&w, caption); };
    const struct {
        int n;
        bool editable, receipt;
    } cases[] = {{1, true, false}, {2, false, false}, {3, false, true},
                 {4, false, true}, {5, true, false},  {6, false, true}};
    const QString keyColumn = QString::fromLatin1(TypeParam::code) + u("ID");
    // Received cases are listed with the box "已收件"; each case is listed one way or the other.
    QList<int> seen;
    for (bool received : {false, true}) {
        probe::tick(w.edIsClosed, received);
        probe::trigger(&w, u("讀取資料"));
        for (const auto &c : cases) {
            if (!TypeParam::list(w)->Locate(keyColumn, this->demoId(c.n)))
                continue;
            seen << c.n;
            EXPECT_TRUE(enabled("編輯案件")) << c.n;
            EXPECT_EQ(enabled("刪除案件"), c.editable) << c.n;
            EXPECT_EQ(enabled("案件申請"), c.editable) << c.n;
            EXPECT_EQ(enabled("受理單"), c.receipt) << c.n;
            EXPECT_TRUE(enabled(TypeParam::newCase));
        }
    }
    for (const auto &c : cases)
        EXPECT_TRUE(seen.contains(c.n)) << c.n << " is not listed";
    // The received case, listed with the box.
    ASSERT_TRUE(TypeParam::list(w)->Locate(keyColumn, this->demoId(3)));
    EXPECT_FALSE(enabled("案件申請"));
    EXPECT_TRUE(enabled("受理單"));

    // An empty list: nothing to edit, delete, file or print.
    probe::type(w.edCAMName, u("不存在的場所"));
    probe::trigger(&w, u("讀取資料"));
    EXPECT_EQ(TypeParam::list(w)->RecordCount(), 0);
    for (const char *caption : {"編輯案件", "刪除案件", "案件申請", "受理單"})
        EXPECT_FALSE(enabled(caption)) << caption;
}

TYPED_TEST(GoneCases, AreReportedAndOpenNoTab)
{
    const QString key = this->listedThenGone(41);
    auto &w = this->window();
    probe::DialogScript script;
    script.acknowledge();
    probe::trigger(&w, u("編輯案件"));
    EXPECT_EQ(script.messages(), QStringList{u("案件不存在或已刪除")});
    EXPECT_EQ(w.pcPage->count(), 1);
    EXPECT_EQ(w.FrameOf(key), nullptr);
}

TYPED_TEST(GoneHazardCases, AreReportedWhenFiledAndNothingIsStored)
{
    using M = TypeParam;
    const QString key = this->listedThenGone(42);
    auto &w = this->window();
    EXPECT_EQ(filingui::submitCurrentCase(&w, false), QStringList{u("案件不存在或已刪除")});
    EXPECT_EQ(this->countRows(M::code, std::string(M::code) + "ID = '" + key.toStdString() + "'"), 0);
    EXPECT_EQ(M::list(w)->ChangeCount(), 0);
}
