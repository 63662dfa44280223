// The window-facing side of the remote data set: connections and ownership, the delete
// helpers and action handlers, automatic cancelling with its log, the log writer's bytes,
// the reconcile dialog, and receiving progress.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <type_traits>

#include "declarations/data/ccmrm.h"
#include "declarations/data/postrm.h"
#include "filings/cgm/cgmdatasets.h"
#include "filings/chm/chmdatasets.h"
#include "filings/cim/cimdatasets.h"
#include "filings/cjm/cjmdatasets.h"
#include "fixture.h"
#include "library/data/diagnostic.h"
#include "library/data/writelog.h"
#include "library/dataui/reconciledialog.h"
#include "library/ui/core/evlookup.h"
#include "library/ui/evaction.h"
#include "tests/support/probe.h"

using namespace testmodule;
using platform::data::ReconcileAction;

namespace {

// Builds little-endian UTF-16 bytes by hand, low byte then high byte of each code unit, so
// expected log contents can be compared byte for byte. For example, 'C' (0x0043) becomes 0x43
// 0x00. No byte-order mark is added here; the tests prepend \xff\xfe themselves.
QByteArray utf16(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// Returns the marker "<missing>" when the file cannot be opened, so a test can tell an absent log
// from an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Points writelog at a fresh temporary folder and pins its clock to a fixed moment, so every time
// stamp is predictable. The half second the clock carries does not show in the expected stamps.
// The destructor body runs before the QTemporaryDir member is destroyed, so folder, clock and
// debug marker path are cleared before the folder disappears.
struct LogScope {
    QTemporaryDir dir;
    LogScope()
    {
        writelog::setFolder(dir.path());
        writelog::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 500)); });
    }
    ~LogScope()
    {
        writelog::setFolder({});
        writelog::setClock({});
        SetDebugMarkerPath(QString());
    }
    // Joins a bare file name onto the temporary folder. It is used both for expected log files and
    // for the diagnostic marker.
    QString path(const char *name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }
};

} // namespace

// Each connection type made by CreateByChannel must report its server interface name. It must keep
// the given owner as its QObject parent and hold the very message and channel objects passed in.
TEST_F(ProviderTest, ConnectionsNameTheirModules)
{
    platform::BinMessage message;
    platform::HttpChannel channel;
    QObject owner;
    // Pairs each connection type with the ServerName it must report.
    const std::vector<std::pair<TBaseGenRODataSnapConnection *, const char *>> connections = {
        {TBaseGenRODataSnapConnection::CreateByChannel<TCGMRMDataSnapConnection>(&owner, message, channel), "ICGMRM"},
        {TBaseGenRODataSnapConnection::CreateByChannel<TCHMRMDataSnapConnection>(&owner, message, channel), "ICHMRM"},
        {TBaseGenRODataSnapConnection::CreateByChannel<TCIMRMDataSnapConnection>(&owner, message, channel), "ICIMRM"},
        {TBaseGenRODataSnapConnection::CreateByChannel<TCJMRMDataSnapConnection>(&owner, message, channel), "ICJMRM"},
        {TBaseGenRODataSnapConnection::CreateByChannel<TCCMRMDataSnapConnection>(&owner, message, channel), "ICCMRM"},
        {TBaseGenRODataSnapConnection::CreateByChannel<TPostRMDataSnapConnection>(&owner, message, channel), "IPostRM"},
    };
    for (const auto &[c, name] : connections) {
        EXPECT_EQ(c->ServerName(), QString::fromLatin1(name));
        EXPECT_EQ(c->parent(), &owner);
        EXPECT_EQ(c->Message(), &message);
        EXPECT_EQ(c->Channel(), &channel);
    }
}

TEST_F(ProviderTest, DataSetsGoWithTheirConnectionOrOwner)
{
    auto a = login("A1");
    // Created with a null parent, so only the explicit delete below ends this connection.
    auto *con = TBaseGenRODataSnapConnection::CreateByChannel<TTestRMConnection>(nullptr, a->message, a->channel);
    // With no owner given, the set is parented to the connection and dies with it.
    QPointer<TCaseListCDS> byConnection = TBaseGenCDS::CreateByConnection<TCaseListCDS>(con);
    QObject owner;
    // With an owner, the set is parented to the owner instead, so deleting the connection leaves
    // it alive.
    QPointer<TCaseListCDS> owned = TBaseGenCDS::CreateByConnection<TCaseListCDS>(con, &owner);
    // CreateByCDS takes its connection from another set and becomes that set's child, as the
    // checks further down show.
    QPointer<TCaseListCDS> lookup = TBaseGenCDS::CreateByCDS<TCaseListCDS>(owned);
    // A module's intermediate base always makes its sets owned by its module's connection (the
    // fire-prevention base takes no other).
    static_assert(!std::is_invocable_v<decltype(&TBaseCGMRMCDS::CreateByConnection<TCaseListCDS>), TTestRMConnection *>);
    // The CGM module base gets its own module connection here; the static_assert above shows it
    // accepts no test connection.
    auto *cgmCon = TBaseGenRODataSnapConnection::CreateByChannel<TCGMRMDataSnapConnection>(nullptr, a->message, a->channel);
    QPointer<TCaseListCDS> moduleSet = TBaseCGMRMCDS::CreateByConnection<TCaseListCDS>(cgmCon);
    EXPECT_EQ(moduleSet->parent(), cgmCon);
    // The CHM module base does accept the test connection and parents its set to it.
    QPointer<TCaseListCDS> otherModuleSet = TBaseCHMRMCDS::CreateByConnection<TCaseListCDS>(con);
    EXPECT_EQ(otherModuleSet->parent(), con);
    EXPECT_EQ(byConnection->Connection(), con);
    EXPECT_EQ(lookup->Connection(), con);
    EXPECT_EQ(lookup->parent(), owned.data());
    // Deleting the module connection destroys its child set through QObject ownership, and the
    // QPointer turns null.
    delete cgmCon;
    EXPECT_TRUE(moduleSet.isNull());
    // Deleting the test connection removes both sets parented to it. The owned set and the lookup
    // set under it survive.
    delete con;
    EXPECT_TRUE(byConnection.isNull());
    EXPECT_TRUE(otherModuleSet.isNull());
    EXPECT_FALSE(owned.isNull());
    EXPECT_FALSE(lookup.isNull());
}

TEST_F(ProviderTest, AskDeleteRecordCancelKeepsAllConfirmDeletesChildrenAndAppliesOnce)
{
    auto a = login("A1");
    auto *cases = TBaseGenCDS::CreateByConnection<TCaseCDS>(a->connection.get());
    auto *staff = TBaseGenCDS::CreateByDataSetField<TStaffCDS>(cases, cases->qStaff);
    cases->ParamCASEID->value = QStringLiteral("C1");
    cases->Open();
    // Snapshot of the whole database, to prove that a refused delete changes nothing on the
    // server.
    const std::string before = dumpAll();
    // Scripted answers to the delete question, taken in order; false refuses.
    prompts->deletes = {false};
    // a->posts is read before and after each call to count what that call sends.
    int posts = a->posts;
    EXPECT_FALSE(cases->AskDeleteRecord(true));
    EXPECT_EQ(prompts->deleteQuestions, 1);
    EXPECT_EQ(a->posts, posts);
    EXPECT_EQ(cases->RecordCount(), 1);
    // The staff detail set, opened through the case's qStaff field, still holds both of its rows.
    EXPECT_EQ(staff->RecordCount(), 2);
    EXPECT_EQ(cases->ChangeCount(), 0);
    EXPECT_EQ(dumpAll(), before);

    prompts->deletes = {true};
    posts = a->posts;
    // Answered yes with true passed in, the record and its details are deleted and applied in a
    // single post, leaving no pending change.
    EXPECT_TRUE(cases->AskDeleteRecord(true));
    EXPECT_EQ(prompts->deleteQuestions, 2);
    EXPECT_EQ(a->posts - posts, 1);
    EXPECT_TRUE(cases->IsEmpty());
    EXPECT_EQ(cases->ChangeCount(), 0);
    // On the server the case and its staff rows are gone, while the one staff row of another case
    // remains.
    EXPECT_EQ(value("SELECT count(*) FROM cases WHERE CASEID = 'C1'"), "0");
    EXPECT_EQ(value("SELECT count(*) FROM staff WHERE CASEID = 'C1'"), "0");
    EXPECT_EQ(value("SELECT count(*) FROM staff"), "1");
}

TEST_F(ProviderTest, DeleteActionsAndExDeleteAll)
{
    auto a = login("A1");
    auto *list = TBaseGenCDS::CreateByConnection<TCaseListCDS>(a->connection.get());
    QObject owner;
    // The execute handler deletes; the update handler AcNotEmpty enables the action only while the
    // set has rows.
    auto *del = new TevAction(
        &owner, QStringLiteral("刪除"), [list] { list->AcDeleteExecute(); },
        [list](TevAction &s) { list->AcNotEmpty(s); });
    auto *deleteApply = new TevAction(
        &owner, QStringLiteral("刪除並上傳"), [list] { list->AcDeleteApplyExecute(); },
        [list](TevAction &s) { list->AcNotEmpty(s); });
    del->Update();
    // A closed set counts as having no rows.
    EXPECT_FALSE(del->isEnabled()); // closed
    list->Open();                   // no condition: no rows
    del->Update();
    EXPECT_FALSE(del->isEnabled());
    // Deleting all from an empty set leaves no pending change.
    list->ExDeleteAll();
    EXPECT_EQ(list->ChangeCount(), 0);

    list->Close();
    // This condition matches two rows; one is deleted below and one is left.
    list->AddSqlParam(QStringLiteral("M.STATUS IN ('編輯中', '已收件')"));
    list->Open();
    del->Update();
    EXPECT_TRUE(del->isEnabled());
    prompts->deletes = {true};
    del->Execute(); // deletes without applying
    EXPECT_EQ(list->RecordCount(), 1);
    // The delete stays pending on the client, and the server still holds all six cases.
    EXPECT_EQ(list->ChangeCount(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM cases"), "6");

    // Delete and apply: the question, then the row and the one pending before it reach the server.
    deleteApply->Update();
    ASSERT_TRUE(deleteApply->isEnabled());
    const QString last = list->FieldByName("CASEID").asString();
    // Two answers are queued: the first Execute takes false and the second takes true.
    prompts->deletes = {false, true};
    deleteApply->Execute(); // answered no: nothing happens
    EXPECT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM cases"), "6");
    const int posts = a->posts;
    // The yes answer sends both this delete and the one left pending by the plain delete in one
    // post.
    deleteApply->Execute();
    EXPECT_EQ(a->posts - posts, 1);
    // Three questions in all: one from the plain delete and two from delete-and-apply.
    EXPECT_EQ(prompts->deleteQuestions, 3);
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_EQ(list->ChangeCount(), 0);
    EXPECT_EQ(value("SELECT count(*) FROM cases WHERE CASEID = '" + last.toStdString() + "'"), "0");
    EXPECT_EQ(value("SELECT group_concat(CASEID, ',') FROM cases"), "C3,C4,C5,D1");
    deleteApply->Update();
    // With the set now empty, the action disables itself.
    EXPECT_FALSE(deleteApply->isEnabled());

    list->Close();
    // Replaces the condition before reopening; only one row carries this status.
    list->SetParamCondition(QStringLiteral("M.STATUS = '已受理'"));
    list->Open();
    list->ExDeleteAll();
    EXPECT_TRUE(list->IsEmpty());
    // ExDeleteAll leaves its deletes pending rather than applying them: one matching row gives one
    // change.
    EXPECT_EQ(list->ChangeCount(), 1);
}

// The window layer's prompts ask through the message helpers and the reconcile dialog; with
// none installed nothing is deleted and refused rows stay pending.
TEST_F(ProviderTest, InstalledDialogsAskThroughTheMessageHelpersAndNoneKeepsEverything)
{
    auto a = login("A1");
    auto *cases = TBaseGenCDS::CreateByConnection<TCaseCDS>(a->connection.get());
    cases->ParamCASEID->value = QStringLiteral("C1");
    cases->Open();
    {
        // Installs the real dialogs for this block only. The script answers no and records each
        // call it sees.
        PromptScope<DataSetDialogs> dialogs;
        probe::DialogScript script;
        script.answer(false);
        EXPECT_FALSE(cases->AskDeleteRecord(true));
        ASSERT_EQ(script.calls().size(), 1);
        // The delete question reaches the message helpers as an AskDelete call.
        EXPECT_EQ(script.calls()[0].kind, QStringLiteral("AskDelete"));
    }
    // Removes every prompt and keeps the previous one, which is put back at the end.
    auto previous = DataSetPrompts::install(nullptr);
    // With no prompt installed, the delete is treated as refused and the row stays.
    EXPECT_FALSE(cases->AskDeleteRecord(true));
    EXPECT_EQ(cases->RecordCount(), 1);
    cases->Edit();
    cases->FieldByName("CASENAME").setValue(QStringLiteral("客戶端"));
    cases->Post();
    // The server row changes behind the client's edit, so applying that edit meets a conflict.
    sql("UPDATE cases SET CASENAME = '伺服器' WHERE CASEID = 'C1'");
    // One error is reported. With no prompt to resolve it, the client's change stays pending and
    // its own value is kept.
    EXPECT_EQ(cases->ApplyUpdates(0), 1);
    EXPECT_EQ(cases->ChangeCount(), 1);
    EXPECT_EQ(cases->FieldByName("CASENAME").asString(), QStringLiteral("客戶端"));
    // Puts back the prompts that were installed before this test removed them.
    DataSetPrompts::install(std::move(previous));
}

TEST(WriteLogTest, LinesAreUtf16WithOneMarkAndTimeStamps)
{
    LogScope log;
    // The third argument asks for a time stamp: the stamped call's line starts with the date and
    // time, and the unstamped line has none.
    WriteLog(QStringLiteral("cdserr.txt"), QStringLiteral("錯誤訊息"), true);
    WriteLog(QStringLiteral("cdserr.txt"), QStringLiteral("CASEID:C1"), false);
    // A single byte-order mark starts the file, however many lines follow. Every line ends in CR
    // LF.
    const QByteArray expected = QByteArray("\xff\xfe", 2) + utf16(QStringLiteral("2024/03/05 14:07:09:錯誤訊息\r\n"))
        + utf16(QStringLiteral("CASEID:C1\r\n"));
    EXPECT_EQ(readAll(log.path("cdserr.txt")), expected);

    // Empty text writes nothing and does not even create the file.
    WriteLog(QStringLiteral("empty.txt"), QString(), true);
    EXPECT_FALSE(QFile::exists(log.path("empty.txt")));

    // A folder that does not exist loses the line quietly.
    writelog::setFolder(log.path("missing/deeper"));
    // A write into a missing nested folder must neither create the folder's file nor throw.
    EXPECT_NO_THROW(WriteLog(QStringLiteral("cdserr.txt"), QStringLiteral("x"), true));
}

TEST_F(ProviderTest, AutoCancelRevertsRefusedRowsAndLogsThemOnlyInDiagnosticMode)
{
    for (const bool diagnostic : {false, true}) {
        SCOPED_TRACE(diagnostic);
        LogScope log;
        // The diagnostic mode is the marker file itself, looked at when the rows are refused.
        const QString marker = log.path("diagnostic");
        SetDebugMarkerPath(marker);
        // An empty file at the marker path is enough to turn diagnostic mode on.
        if (diagnostic) {
            QFile file(marker);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Resets the row on the server so both passes start from the same status.
        sql("UPDATE cases SET STATUS = '編輯中' WHERE CASEID = 'C1'");
        auto a = login("A1");
        auto *cases = TBaseGenCDS::CreateByConnection<TCaseCDS>(a->connection.get());
        // Refused rows are reverted instead of being shown to a prompt.
        cases->AutoCancelReconcileError = true;
        cases->ParamCASEID->value = QStringLiteral("C1");
        cases->Open();
        cases->Edit();
        cases->FieldByName("STATUS").setValue(QStringLiteral("申請中"));
        cases->Post();
        // The server changes the row after the client read it, so applying meets a conflict.
        sql("UPDATE cases SET STATUS = '已退件' WHERE CASEID = 'C1'");
        // One error. The change is dropped, and the field returns to the value first read, not to
        // the server's newer one.
        EXPECT_EQ(cases->ApplyUpdates(0), 1);
        EXPECT_EQ(cases->ChangeCount(), 0);
        EXPECT_EQ(cases->FieldByName("STATUS").asString(), QStringLiteral("編輯中"));
        const QByteArray written = readAll(log.path("cdserr.txt"));
        if (!diagnostic) {
            // Without the marker, no log file is written at all.
            EXPECT_EQ(written, "<missing>");
            continue;
        }
        const QString stamp = QStringLiteral("2024/03/05 14:07:09:");
        // The first line is the mark, the stamp and the server's changed-by-other-user message.
        EXPECT_TRUE(
            written.startsWith(QByteArray("\xff\xfe", 2) + utf16(stamp)
                               + utf16(QString::fromUtf8(fireserver::providers::kChangedByOtherUser) + "\r\n")));
        // Each field then gets its own stamped line: the changed field with its new value, and the
        // key.
        EXPECT_TRUE(written.contains(utf16(stamp + QStringLiteral("STATUS:申請中\r\n"))));
        EXPECT_TRUE(written.contains(utf16(stamp + QStringLiteral("CASEID:C1\r\n"))));
    }
}

TEST(ReconcileDialogTest, DismissedAbortsConfirmedGivesTheChosenAction)
{
    platform::data::ReconcileError error;
    error.message = QStringLiteral("資料已被其他使用者修改或刪除");
    error.oldValues = {{QStringLiteral("CASENAME"), QStringLiteral("舊")}};
    error.newValues = {{QStringLiteral("CASENAME"), QStringLiteral("新")}};
    error.hasCurrent = true;
    error.current = {{QStringLiteral("CASENAME"), QStringLiteral("伺服器")}};
    DataSetDialogs dialog;
    {
        // whenModal runs its handler once the dialog shows modally; rejecting it yields Abort.
        auto guard = probe::whenModal([](QDialog *d) { d->reject(); });
        EXPECT_EQ(dialog.ResolveReconcileError(error), ReconcileAction::Abort);
    }
    {
        auto guard = probe::whenModal([](QDialog *d) {
            // Column 3 of the grid shows the server's current value. Column 2 holds the new value
            // and may be edited.
            auto *grid = d->findChild<QTableWidget *>(QStringLiteral("grReconcileFields"));
            EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("伺服器"));
            grid->item(0, 2)->setText(QStringLiteral("改正"));
            // Picks the Correct choice by its radio button text before accepting.
            for (auto *b : d->findChildren<QRadioButton *>()) {
                if (b->text() == QStringLiteral("修正"))
                    b->setChecked(true);
            }
            d->accept();
        });
        EXPECT_EQ(dialog.ResolveReconcileError(error), ReconcileAction::Correct);
        // The edited cells come back in corrected as name and value pairs, one per changed field.
        ASSERT_EQ(error.corrected.size(), 1u);
        EXPECT_EQ(error.corrected[0].second.toString(), QStringLiteral("改正"));
    }
}

TEST_F(ProviderTest, ReceivingProgressReachesTheChannel)
{
    // 2000 rows, each with a 200-character memo, make a reply large enough for progress to be
    // reported. The final byte count must exceed the memo bytes alone.
    for (int i = 0; i < 2000; ++i)
        sql("INSERT INTO cases (CASEID, CASENAME, STATUS, MEMO, OWNER) VALUES ('X" + std::to_string(i)
            + "', '大量資料', '編輯中', '" + std::string(200, 'm') + "', 'A1')");
    auto a = login("A1");
    std::vector<std::pair<platform::ProgressType, qint64>> receiving;
    // Keeps only events for the receiving direction, with their type and bytes done so far.
    a->channel.setProgressHandler([&](platform::ProgressType type, platform::ProgressDirection d, qint64 done, qint64) {
        if (d == platform::ProgressDirection::Receiving)
            receiving.emplace_back(type, done);
    });
    auto *list = TBaseGenCDS::CreateByConnection<TCaseListCDS>(a->connection.get());
    list->AddSqlParam(QStringLiteral("M.CASENAME = '大量資料'"));
    list->Open();
    EXPECT_EQ(list->RecordCount(), 2000);
    ASSERT_GE(receiving.size(), 2u);
    // Progress must open with Start and close with Done, with at least one event of each.
    EXPECT_EQ(receiving.front().first, platform::ProgressType::Start);
    EXPECT_EQ(receiving.back().first, platform::ProgressType::Done);
    EXPECT_GT(receiving.back().second, 2000 * 200);
}

TEST_F(ProviderTest, LookupPropertiesListTheSetsRowsWithTheirColumnWidths)
{
    auto a = login("A1");
    auto *list = TBaseGenCDS::CreateByConnection<TCaseListCDS>(a->connection.get());
    // S203NAME: display width 10, label "分隊名稱" (twice its 4 characters is 8): (10 + 2) x 8.
    list->FieldByName(QStringLiteral("S203NAME")).setDisplayLabel(QStringLiteral("分隊名稱"));
    // S203: display width 3, label "S203": (max(3, 8) + 2) x 8.
    auto *item = list->NewLookupProperties(
        list->FieldByName(QStringLiteral("S203")),
        {&list->FieldByName(QStringLiteral("S203NAME")), &list->FieldByName(QStringLiteral("S203"))});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parent(), list); // owned by the data set
    // The key field names come from the key field passed first, not from the listed columns.
    EXPECT_EQ(item->KeyFieldNames, QStringLiteral("S203"));
    ASSERT_EQ(item->ListColumns.size(), 2u);
    // The first width is 12 times 8 and the second is 10 times 8, following the width rules in the
    // comments above.
    EXPECT_EQ(item->ListColumns[0].Width, 96);
    EXPECT_EQ(item->ListColumns[1].Width, 80);
    // Fixed defaults for every lookup built this way.
    EXPECT_EQ(item->DropDownRows, 40);
    EXPECT_TRUE(item->SyncMode);
    EXPECT_EQ(item->ClearKey, int(Qt::Key_Delete));
    EXPECT_FALSE(item->ImmediateDropDown);
    // The drop-down is as wide as its columns together: 96 plus 80, or 176.
    EXPECT_EQ(item->dropDownWidth(), 96 + 80);
}
