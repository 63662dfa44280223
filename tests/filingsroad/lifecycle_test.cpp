// What happens to open cases while the world moves: the window closed with a failing tab, a
// case deleted or filed while its editor holds edits, the server's login lost in the middle of
// a submission. Each scenario runs in the modules where the code differs: the window, its tabs
// and the list's deleting are the family's own, so one module shows them; the filing differs
// between fire prevention (from its editor) and the hazardous-materials modules (from the list).
#include <QApplication>
#include <QPointer>

#include "library/ui/editors/evdbeditors.h"
#include "library/ui/evpagecontrol.h"
#include "roadfixture.h"
#include "server/filings/family/demoseeder.h"

using namespace filingsroad;

namespace {

// The demo case numbered `n` of the module: 1 is "編輯中" and complete.
QString demoCase(const FilingRoad &m, int n)
{
    return QString::fromStdString(fireserver::filings::DemoSeeder::id(m.group, n));
}

const QString kChangedByOthers = QStringLiteral("資料已被其他使用者修改或刪除");

// The first date of a case the user can type into.
TevDBDateEdit *typableDate(QWidget &frame)
{
    for (TevDBDateEdit *edit : frame.findChildren<TevDBDateEdit *>())
        if (edit->isVisible() && !edit->isReadOnly())
            return edit;
    return nullptr;
}

} // namespace

TEST_F(FilingsRoadTest, ClosingTheWindowReportsTheRefusedTabOnceAndStoresTheOther)
{
    const FilingRoad m = module("CJM");
    const QString first = demoCase(m, 1);
    const QString second = addCase(m, 41, 1);
    typeMemo(m, openCase(m, first), u("第一案"));
    typeMemo(m, openCase(m, second), u("第二案"));
    // The first is filed as stored in another session and the department receives it meanwhile.
    sql("UPDATE " + m.table() + " SET " + m.column("STATUS") + " = '申請中' WHERE " + m.column("ID") + " = '"
        + first.toStdString() + "'");
    ASSERT_EQ(caseValue(m, first, "STATUS"), "申請中");
    m.server->department().receive(first.toStdString());

    QPointer<TFilingQuery> w = m.window();
    {
        probe::DialogScript script;
        script.acknowledge();
        w->close();
        probe::settle();
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages().first().startsWith(u("下列案件的資料未能上傳：\n")))
            << script.messages().first().toStdString();
    }
    // The refused case stays in its tab, the window open, until the user drops its change.
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->pcPage->currentIndex(), w->TabOf(first));
    EXPECT_FALSE(w->FrameOf(second)->HasPendingChanges());
    {
        probe::DialogScript script;
        script.answer(false);
        w->pcPage->CloseTab(w->TabOf(first));
        w->close();
        probe::settle();
    }
    EXPECT_TRUE(w.isNull());
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(caseValue(m, second, "MEMO"), "第二案");
    EXPECT_NE(caseValue(m, first, "MEMO"), "第一案");
    EXPECT_EQ(caseValue(m, first, "STATUS"), "已收件");
}

TEST_F(FilingsRoadTest, ACaseDeletedWhileItsTabHoldsEditsIsNotWrittenBack)
{
    const FilingRoad m = module("CJM");
    const QString key = demoCase(m, 1);
    ASSERT_NE(attachmentRows(m, key), "0");
    TFilingFrame &frame = openCase(m, key);
    QWidget *manager = probe::fieldEditor(&frame, u(m.column("MAN").c_str()));
    probe::type(manager, u("林志強"));
    typeMemo(m, frame, u("刪除前的修改"));

    select(m, key);
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(m.window(), u("刪除案件"));
    }
    ASSERT_EQ(caseValue(m, key, "STATUS"), "<none>");

    TFilingQuery &w = *m.window();
    w.pcPage->setCurrentIndex(w.TabOf(key));
    probe::settle();
    ASSERT_EQ(w.FrameOf(key), &frame);
    probe::trigger(&frame, u(m.saveCaption));
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_TRUE(refusals.first().contains(kChangedByOthers)) << refusals.first().toStdString();
    // The edits stay on screen, and the server holds nothing of the case.
    EXPECT_TRUE(frame.HasPendingChanges());
    EXPECT_EQ(frame.CaseSet()->FieldByName(u(m.column("MAN").c_str())).asString(), u("林志強"));
    EXPECT_EQ(value("SELECT count(*) FROM CJM WHERE CJMID = '" + key.toStdString() + "'"), "0");
    EXPECT_EQ(attachmentRows(m, key), "0");
    EXPECT_EQ(orphanContents(m), "0");

    frame.CaseSet()->CancelUpdates();
}

TEST_F(FilingsRoadTest, ACaseFiledOrReceivedWhileItsEditorHoldsEditsKeepsItsFiling)
{
    for (const char *code : {"CGM", "CJM"}) {
        const FilingRoad m = module(code);
        SCOPED_TRACE(code);
        refusals.clear();
        const QString key = demoCase(m, 1);
        const std::string storedName = caseValue(m, key, "NAME");
        TFilingFrame &frame = openCase(m, key);
        // An edit that the check would refuse: the premises' name blanked.
        QWidget *name = probe::fieldEditor(&frame, u(m.column("NAME").c_str()));
        probe::type(name, u(" "));
        ASSERT_TRUE(frame.HasPendingChanges());

        // Another session of the user files the case as stored (this list refuses while the tab
        // holds the edit); fire prevention's is received by the department too.
        sql("UPDATE " + m.table() + " SET " + m.column("STATUS") + " = '申請中' WHERE " + m.column("ID") + " = '"
            + key.toStdString() + "'");
        std::string filed = "申請中";
        if (m.filedFromEditor) {
            m.server->department().receive(key.toStdString());
            filed = "已收件";
        }
        ASSERT_EQ(caseValue(m, key, "STATUS"), filed);

        TFilingQuery &w = *m.window();
        w.pcPage->setCurrentIndex(w.TabOf(key));
        probe::settle();
        probe::trigger(&frame, u(m.saveCaption));
        EXPECT_EQ(refusals.size(), 1);
        EXPECT_EQ(caseValue(m, key, "STATUS"), filed);
        EXPECT_EQ(caseValue(m, key, "NAME"), storedName);
        EXPECT_TRUE(frame.HasPendingChanges());
        frame.CaseSet()->CancelUpdates();
        w.close();
        probe::settle();
    }
}

TEST_F(FilingsRoadTest, ALoginLostWhileTheFilingIsConfirmedIsNotTakenForAFiling)
{
    for (const char *code : {"CGM", "CJM"}) {
        const FilingRoad m = module(code);
        SCOPED_TRACE(code);
        const QString key = demoCase(m, 1);
        main();
        const int logins = steps.loginCalls;
        TFilingFrame *frame = m.filedFromEditor ? &openCase(m, key) : nullptr;
        select(m, key);
        {
            probe::DialogScript script;
            script.answer(true, [&] { server.dropSessions(); }).acknowledge();
            if (frame) {
                m.window()->pcPage->setCurrentIndex(m.window()->TabOf(key));
                probe::trigger(frame, u("送出申請"));
            } else {
                probe::trigger(m.window(), u("案件申請"));
            }
            probe::settle();
            EXPECT_EQ(script.messages(), (QStringList{u("確認正式申請本案件"), u("伺服器已登出,請重新登入")}));
        }
        EXPECT_EQ(steps.loginCalls, logins + 1);
        EXPECT_TRUE(refusals.isEmpty());
        EXPECT_EQ(caseValue(m, key, "STATUS"), "編輯中");
        // Nothing shows the case as filed: not the list as it stands, nor read again, nor its
        // open editor.
        EXPECT_EQ(listed(m, key, "STATUS"), u("編輯中"));
        EXPECT_EQ(m.list()->ChangeCount(), 0);
        ASSERT_TRUE(listed(m, key));
        EXPECT_EQ(listed(m, key, "STATUS"), u("編輯中"));
        if (frame) {
            ASSERT_EQ(m.window()->FrameOf(key), frame);
            EXPECT_FALSE(frame->HasPendingChanges());
            EXPECT_EQ(frame->CaseSet()->FieldByName(u("CGMSTATUS")).asString(), u("編輯中"));
        }

        // Filed again: once.
        file(m, key);
        EXPECT_TRUE(refusals.isEmpty());
        EXPECT_EQ(caseValue(m, key, "STATUS"), "申請中");
        EXPECT_EQ(columnValue(m, key, m.applyDate()).substr(0, 19),
                  clock.moment().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString());
        ASSERT_TRUE(listed(m, key));
        EXPECT_EQ(listed(m, key, "STATUS"), u("申請中"));
        m.window()->close();
        probe::settle();
    }
}

// Text typed into a case field and not yet left is stored whichever way the case goes: its tab
// closed (the question answered yes), its module window closed, or the whole program closed.
TEST_F(FilingsRoadTest, TextStillInTheEditorIsStoredWhenTheCaseCloses)
{
    const struct {
        const char *name;
        Closing closing;
    } ways[] = {{"tab", Closing::Tab}, {"window", Closing::Window}, {"program", Closing::Program}};
    for (const FilingRoad &m : modules()) {
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(m.code) + " " + way.name);
            const QString key = demoCase(m, 1);
            TFilingFrame &frame = openCase(m, key);
            const QString typed = u("未離開的場所名稱") + QString::number(int(way.closing));
            probe::typeStaying(probe::fieldEditor(&frame, u(m.column("NAME").c_str())), typed);
            QPointer<TFilingQuery> w = m.window();
            {
                probe::DialogScript script;
                if (way.closing == Closing::Tab)
                    script.answer(true);
                close(m, key, way.closing);
                EXPECT_EQ(script.messages(),
                          way.closing == Closing::Tab ? QStringList{u("資料未上傳, 是否上傳")} : QStringList{});
            }
            EXPECT_TRUE(refusals.isEmpty());
            EXPECT_EQ(caseValue(m, key, "NAME"), typed.toStdString());
            if (w)
                w->close();
            probe::settle();
            if (way.closing == Closing::Program)
                form.reset(); // the next scenario logs in anew
        }
    }
}

// A date that does not read, still in its editor, stops whatever was to close or store the case:
// the window stays with the text and the focus in the editor, the refusal shown once, and nothing
// stored. Corrected, the same step stores the case.
TEST_F(FilingsRoadTest, ARefusedDateStillInTheEditorStopsTheCloseOrTheStore)
{
    enum class Step { Tab, Window, Program, Save };
    const struct {
        const char *name;
        Step step;
        Closing closing; // of the steps that close
    } steps[] = {{"tab", Step::Tab, Closing::Tab},
                 {"window", Step::Window, Closing::Window},
                 {"program", Step::Program, Closing::Program},
                 {"save", Step::Save, {}}};
    for (const FilingRoad &m : modules()) {
        for (const auto &step : steps) {
            SCOPED_TRACE(std::string(m.code) + " " + step.name);
            // The storage case of the demo shows no date: a case with the existing-legal request does.
            const QString key =
                std::string(m.code) == "CIM" ? addCase(m, 70 + int(step.step), 2) : demoCase(m, 1);
            TFilingFrame &frame = openCase(m, key);
            const std::string storedName = caseValue(m, key, "NAME");
            const QString name = u("改過的場所名稱") + QString::number(int(step.step));
            probe::type(probe::fieldEditor(&frame, u(m.column("NAME").c_str())), name);
            TevDBDateEdit *date = typableDate(frame);
            ASSERT_TRUE(date) << "the case shows no date to type";
            QPointer<TFilingQuery> w = m.window();
            const auto run = [&] {
                if (step.step != Step::Save)
                    return close(m, key, step.closing);
                probe::trigger(&frame, u(m.saveCaption));
                probe::settle();
            };
            probe::typeStaying(date, u("2024/02/30"));
            {
                probe::DialogScript script;
                script.acknowledge();
                run();
                ASSERT_EQ(script.messages().size(), 1) << script.messages().join(u'\n').toStdString();
                EXPECT_TRUE(script.messages().first().startsWith(u("欄位格式不符：「")))
                    << script.messages().first().toStdString();
            }
            ASSERT_TRUE(w && w->isVisible()) << "the window stays";
            ASSERT_GE(w->TabOf(key), 0) << "the case stays";
            EXPECT_EQ(date->text(), u("2024/02/30"));
            EXPECT_EQ(QApplication::focusWidget(), date);
            EXPECT_EQ(caseValue(m, key, "NAME"), storedName) << "nothing stored";
            // Corrected, the step goes through and stores the case.
            probe::typeStaying(date, u("2024/03/05"));
            {
                probe::DialogScript script;
                if (step.step == Step::Tab)
                    script.answer(true);
                run();
                EXPECT_EQ(script.messages(),
                          step.step == Step::Tab ? QStringList{u("資料未上傳, 是否上傳")} : QStringList{});
            }
            EXPECT_TRUE(refusals.isEmpty());
            EXPECT_EQ(caseValue(m, key, "NAME"), name.toStdString());
            if (w)
                w->close();
            probe::settle();
            if (step.step == Step::Program)
                form.reset(); // the next scenario logs in anew
        }
    }
}

// A date the field refused when the user left its editor is still there when the window closes:
// the close stops on it, as it does while the editor holds the focus.
TEST_F(FilingsRoadTest, ARefusedDateInAnEditorTheUserLeftStopsTheClose)
{
    for (const FilingRoad &m : modules()) {
        SCOPED_TRACE(m.code);
        const QString key = std::string(m.code) == "CIM" ? addCase(m, 80, 2) : demoCase(m, 1);
        TFilingFrame &frame = openCase(m, key);
        const std::string storedName = caseValue(m, key, "NAME");
        TevDBDateEdit *date = typableDate(frame);
        ASSERT_TRUE(date) << "the case shows no date to type";
        QWidget *nameEditor = probe::fieldEditor(&frame, u(m.column("NAME").c_str()));
        QPointer<TFilingQuery> w = m.window();
        probe::typeStaying(date, u("2024/02/30"));
        {
            probe::DialogScript script;
            script.acknowledge();
            probe::type(nameEditor, u("改過的場所名稱"));
            probe::settle();
            ASSERT_EQ(script.messages().size(), 1) << "refused when the user left the date";
        }
        {
            probe::DialogScript script;
            script.acknowledge();
            w->close();
            probe::settle();
            ASSERT_EQ(script.messages().size(), 1) << script.messages().join(u'\n').toStdString();
            EXPECT_TRUE(script.messages().first().startsWith(u("欄位格式不符：「")));
        }
        ASSERT_TRUE(w && w->isVisible()) << "the window stays";
        ASSERT_GE(w->TabOf(key), 0) << "the case stays";
        EXPECT_EQ(date->text(), u("2024/02/30"));
        EXPECT_EQ(caseValue(m, key, "NAME"), storedName) << "nothing stored";
        probe::typeStaying(date, u("2024/03/05"));
        w->close();
        probe::settle();
        EXPECT_FALSE(w && w->isVisible());
        EXPECT_EQ(caseValue(m, key, "NAME"), u("改過的場所名稱").toStdString());
    }
}

// The save button takes the text still in the editor, though the button never takes the focus.
TEST_F(FilingsRoadTest, SavingTakesTheTextStillInTheEditor)
{
    for (const FilingRoad &m : modules()) {
        SCOPED_TRACE(m.code);
        const QString key = demoCase(m, 1);
        TFilingFrame &frame = openCase(m, key);
        probe::typeStaying(probe::fieldEditor(&frame, u(m.column("NAME").c_str())), u("存檔前未離開"));
        probe::trigger(&frame, u(m.saveCaption));
        EXPECT_TRUE(refusals.isEmpty());
        EXPECT_EQ(caseValue(m, key, "NAME"), "存檔前未離開");
        EXPECT_FALSE(frame.HasPendingChanges());
        m.window()->close();
        probe::settle();
    }
}

// The login is lost while the window closes with two changed tabs: after the new login both
// cases are stored, and the user reads nothing but the Chinese logout message.
TEST_F(FilingsRoadTest, ALoginLostWhileTheWindowClosesLosesNoTab)
{
    const FilingRoad m = module("CHM");
    const QString first = demoCase(m, 1);
    const QString second = addCase(m, 41, 1);
    typeMemo(m, openCase(m, first), u("第一案"));
    typeMemo(m, openCase(m, second), u("第二案"));
    main();
    const int logins = steps.loginCalls;
    server.dropSessions();
    QPointer<TFilingQuery> w = m.window();
    {
        probe::DialogScript script;
        script.acknowledge();
        w->close();
        probe::settle();
        EXPECT_EQ(script.messages(), QStringList{u("伺服器已登出,請重新登入")});
    }
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(steps.loginCalls, logins + 1);
    EXPECT_EQ(caseValue(m, first, "MEMO"), "第一案");
    EXPECT_EQ(caseValue(m, second, "MEMO"), "第二案");
}

// A delete the server refuses (the department took the case meanwhile) is taken back: the case
// is listed again as stored, the refusal is shown once, and the next new case is stored.
TEST_F(FilingsRoadTest, ARefusedDeleteLeavesNothingForTheNextAction)
{
    for (const char *code : {"CGM", "CHM", "CJM"}) {
        const FilingRoad m = module(code);
        SCOPED_TRACE(code);
        refusals.clear();
        const QString key = addCase(m, 42, 1);
        select(m, key);
        sql("UPDATE " + m.table() + " SET " + m.column("STATUS") + " = '申請中' WHERE " + m.column("ID") + " = '"
            + key.toStdString() + "'");
        {
            probe::DialogScript script;
            script.answer(true);
            probe::trigger(m.window(), u("刪除案件"));
        }
        EXPECT_EQ(refusals.size(), 1);
        EXPECT_EQ(caseValue(m, key, "STATUS"), "申請中");
        TBaseGenCDS *list = m.list();
        EXPECT_EQ(list->ChangeCount(), 0);
        ASSERT_TRUE(list->Locate(u(m.column("ID").c_str()), key));

        const QString added = newCase(m);
        EXPECT_EQ(refusals.size(), 1);
        EXPECT_EQ(caseValue(m, added, "STATUS"), "編輯中");
        EXPECT_EQ(caseValue(m, key, "STATUS"), "申請中");
        m.window()->close();
        probe::settle();
    }
}
