/*
 * Drives each filing module the way a user does, then checks the result in the server's tables.
 * The constructor seeds the four server modules with demo data before starting the server, and it
 * turns on the diagnostic mode. modules() builds the table of FilingRoad rows that the scenarios
 * iterate over. The helpers open a module's window from the main menu and act in its list or
 * editor through probe. They then read rows back with SQL built from the module's code-prefixed
 * table and column names. Every UI helper goes through open(), so each step finds its window again
 * through the menu.
 */
#include "roadfixture.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>

#include "filings/cgm/cgmdatasets.h"
#include "filings/cgm/ui/cgmquery.h"
#include "filings/chm/chmdatasets.h"
#include "filings/chm/ui/chmquery.h"
#include "filings/cim/cimdatasets.h"
#include "filings/cim/ui/cimquery.h"
#include "filings/cjm/cjmdatasets.h"
#include "filings/cjm/ui/cjmquery.h"
#include "filings/family/ui/hazardquery.h"
#include "library/ui/evaction.h"
#include "library/ui/eveditors.h"
#include "library/ui/evpagecontrol.h"
#include "server/filings/family/demoseeder.h"

namespace filingsroad {

// Each module is seeded before server.start(). The diagnostic marker is then written as an empty
// file: opening it for writing creates it, and the temporary QFile closes it at once.
FilingsRoadTest::FilingsRoadTest()
{
    cgm.seedDemo();
    chm.seedDemo();
    cim.seedDemo();
    cjm.seedDemo();
    server.start();
    // The diagnostic mode: the existing-legal entry is on the menu.
    QFile(folder.filePath(QStringLiteral("diagnostic"))).open(QIODevice::WriteOnly);
}

// Builds a fresh table on each call, so callers get copies. The fields follow FilingRoad's order:
// entry, menu caption, server module, new-case boxes, fills, attachments, filedFromEditor,
// acceptedForReceipt, keepsReturnReason, receipt title, save caption. Only the fire prevention row
// sets the three flags, and only its attachment has no kind, which attach() uses to choose its
// dialog. In the hazard rows the first fill is a combo choice.
std::vector<FilingRoad> FilingsRoadTest::modules()
{
    return {
        {filingui::ModuleEntry::of<filingui::FirePrevention>(),
         "防火管理申請",
         &cgm,
         {"cbPln"},
         {{"申請案件/場所名稱", "湖畔咖啡館"},
          {"申請案件/行政區", "東興區", true},
          {"申請案件/地址", "霽嶺市東興區東興路12號"},
          {"申請案件/管理權人", "王小明"},
          {"申請案件/通知用電子郵件", "owner@jiling-fire.example"},
          {"消防防護計畫/製定日期", "2024/03/01"}},
         {{"防護計畫書.pdf"}},
         true,
         true,
         true,
         "霽嶺市政府消防局辦理防火管理制度申報受理單",
         "暫    存"},
        {filingui::ModuleEntry::of<filingui::PublicHazard>(),
         "公共危險物品申請",
         &chm,
         {"cbMan", "cbFlt"},
         {{"公共危險物品申請案件/分隊", "包山分隊", true},
          {"公共危險物品申請案件/場所名稱", "北嶺化學倉庫"},
          {"公共危險物品申請案件/場所地址", "霽嶺市包山區包山路10號"},
          {"公共危險物品申請案件/管理權人", "王小明"},
          {"保安監督人/任用日期", "2026/01/05"},
          {"保安監督人/身分證號", "A123456789"},
          {"保安監督人/姓名", "林志強"},
          {"保安監督人/證書日期", "2025/06/01"},
          {"保安監督人/證書文號", "霽消危字第1140007號"},
          {"平面圖申請/年度", "2026", true},
          {"平面圖申請/期別", "第二季", true},
          {"平面圖申請/最後更新日期", "2026/01/10"}},
         {{"廠區平面圖.pdf", "平面圖"}, {"證書.pdf", "保安監督人證書"}},
         false,
         false,
         false,
         "霽嶺市政府消防局辦理公共危險物品申請受理單",
         "儲  存"},
        {filingui::ModuleEntry::of<filingui::HighPressureGas>(),
         "可燃性高壓氣體申請",
         &cim,
         {"cbPln"},
         {{"可燃性高壓氣體申請案件/分隊", "加禾分隊", true},
          {"可燃性高壓氣體申請案件/場所名稱", "霽嶺能源分裝場"},
          {"可燃性高壓氣體申請案件/場所地址", "霽嶺市加禾區禾豐街20號"},
          {"既設合法/提報日期", "2026/05/04"}},
         {{"改善計畫書.pdf", "改善計畫書"}},
         false,
         false,
         false,
         "霽嶺市政府消防局辦理可燃性高壓氣體申請受理單",
         "儲  存"},
        {filingui::ModuleEntry::of<filingui::ExistingLegal>(),
         "危險物品既設合法申請",
         &cjm,
         {"cbPln"},
         {{"危險物品既設合法申請/分隊", "包山分隊", true},
          {"危險物品既設合法申請/場所名稱", "北嶺塗料倉庫"},
          {"危險物品既設合法申請/場所地址", "霽嶺市包山區包山路22號"},
          {"危險物品既設合法申請/管理權人", "王小明"},
          {"既設合法/提報日期", "2026/02/01"}},
         {{"改善計畫書.pdf", "既設合法"}},
         false,
         false,
         false,
         "霽嶺市政府消防局辦理危險物品既設合法申請受理單",
         "儲  存"},
    };
}

// Matches by table name, which is the module code. For example, module("CHM") returns the public
// hazard row. An unknown code throws probe::Error.
FilingRoad FilingsRoadTest::module(const char *code)
{
    for (const FilingRoad &m : modules())
        if (m.table() == code)
            return m;
    throw probe::Error(QStringLiteral("no module %1").arg(QString::fromUtf8(code)));
}

// The menu entry's caption must equal m.menu and the entry must be visible. For existing-legal,
// that needs the diagnostic mode set in the constructor. After the trigger settles, the window is
// looked up through m.window(), and null means nothing opened.
TFilingQuery &FilingsRoadTest::open(const FilingRoad &m)
{
    QAction *entry = main().MenuButton(m.entry);
    if (entry->text() != u(m.menu) || !entry->isVisible())
        throw probe::Error(QStringLiteral("the menu has no entry %1").arg(u(m.menu)));
    entry->trigger();
    probe::settle();
    TFilingQuery *w = m.window();
    if (!w)
        throw probe::Error(QStringLiteral("%1 did not open").arg(u(m.menu)));
    return *w;
}

// Always starts from page 0, the list, and rereads it from the server with ReadCaseList before
// locating. Locate searches the module's ID column, e.g. "CHMID" for CHM, for the key.
bool FilingsRoadTest::listed(const FilingRoad &m, const QString &key, bool received)
{
    TFilingQuery &w = open(m);
    w.pcPage->setCurrentIndex(0);
    probe::settle();
    // The diagnostic mode starts the name filter with "TEST": the user clears it.
    if (auto *hazard = qobject_cast<THazardQuery *>(&w)) {
        // Only a THazardQuery has the closed-case box driven by `received`. On any other query the
        // flag changes nothing here.
        probe::tick(hazard->edIsClosed, received);
        probe::type(hazard->edCAMName, QString());
    } else if (auto *fire = qobject_cast<TCGMQuery *>(&w); fire && fire->edCGMName) {
        probe::type(fire->edCGMName, QString());
    }
    w.ReadCaseList();
    const bool found = m.list()->Locate(u(m.column("ID").c_str()), key);
    probe::settle();
    return found;
}

void FilingsRoadTest::select(const FilingRoad &m, const QString &key, bool received)
{
    // Throws instead of returning false, so a helper that needs the row selected stops at once.
    if (!listed(m, key, received))
        throw probe::Error(QStringLiteral("case %1 is not listed").arg(key));
}

QString FilingsRoadTest::listed(const FilingRoad &m, const QString &key, const char *suffix)
{
    // Reads the list as it stands, without reopening or rereading it, so callers run listed(m,
    // key) or listed(m, key, true) first. For example, suffix "STATUS" on CGM gives the display
    // text of field CGMSTATUS.
    TBaseGenCDS *list = m.list();
    if (!list->Locate(u(m.column("ID").c_str()), key))
        throw probe::Error(QStringLiteral("case %1 is not listed").arg(key));
    return list->FieldByName(u(m.column(suffix).c_str())).displayText();
}

void FilingsRoadTest::close(const FilingRoad &m, const QString &key, Closing closing)
{
    TFilingQuery *w = m.window();
    switch (closing) {
    case Closing::Tab:
        w->pcPage->CloseTab(w->TabOf(key));
        break;
    case Closing::Window:
        w->close();
        break;
    case Closing::Program:
        main().close();
        break;
    }
    probe::settle();
}

TFilingFrame &FilingsRoadTest::openCase(const FilingRoad &m, const QString &key)
{
    // Selects the case in the list of unreceived cases, then the edit action opens its editor. A
    // null FrameOf(key) afterwards means no editor was made for that key.
    select(m, key);
    TFilingQuery &w = *m.window();
    probe::trigger(&w, u("編輯案件"));
    TFilingFrame *frame = w.FrameOf(key);
    if (!frame)
        throw probe::Error(QStringLiteral("case %1 has no open editor").arg(key));
    return *frame;
}

QString FilingsRoadTest::newCase(const FilingRoad &m)
{
    TFilingQuery &w = open(m);
    w.pcPage->setCurrentIndex(0);
    probe::settle();
    {
        // The modal handler is installed before the button is triggered, because the dialog is
        // shown modally during that trigger. It ticks each box named in m.boxes (cbMan and cbFlt
        // for public hazard) and then confirms.
        auto guard = probe::whenModal([&](QDialog *shown) {
            for (const char *box : m.boxes) {
                auto *check = shown->findChild<QAbstractButton *>(QString::fromLatin1(box));
                ASSERT_NE(check, nullptr) << box;
                check->click();
            }
            probe::trigger(shown, u("確認"));
        });
        probe::trigger(&w, u(m.newCase));
    }
    // The key is read from the tab that is current after the dialog closes, so the new case's
    // editor has to be the current tab.
    return TabSheetID(w.pcPage->currentWidget());
}

void FilingsRoadTest::fill(const FilingRoad &m, TFilingFrame &frame)
{
    // Each fill path is resolved to its editor control: combo items are chosen, and all other
    // controls are typed into. Saving with the module's own caption, e.g. "暫    存" for fire
    // prevention, must leave no pending changes.
    for (const Fill &f : m.fills) {
        QWidget *control = probe::controlOf(probe::item(&frame, u(f.path)));
        if (f.choose) {
            auto *combo = qobject_cast<QComboBox *>(control);
            ASSERT_NE(combo, nullptr) << f.path;
            probe::choose(combo, u(f.text));
        } else {
            probe::type(control, u(f.text));
        }
    }
    probe::trigger(&frame, u(m.saveCaption));
    EXPECT_FALSE(frame.HasPendingChanges()) << m.code;
}

void FilingsRoadTest::attach(const FilingRoad &m, TFilingFrame &frame)
{
    QList<std::pair<QString, QString>> files;
    // Each file is written into scratch with a small PDF-like body naming the file, and is paired
    // with its kind or an empty string.
    for (const Attach &a : m.attachments)
        files.append({scratch.write(u(a.name), "%PDF-1.4 " + QByteArray(a.name)), a.kind ? u(a.kind) : QString()});
    // The first attachment decides the route for all of them: a kind sends every file through
    // attachWithKinds.
    if (m.attachments.front().kind) {
        filingui::attachWithKinds(&frame, files);
        return;
    }
    // Fire prevention's dialog asks for no kind.
    probe::DialogScript script;
    // One scripted file pick is queued per file, and the handler presses 新增 as many times before
    // confirming the upload, so both counts equal files.size().
    for (const auto &file : files)
        script.files({file.first});
    script.allowMessages();
    auto guard = probe::whenModal([&](QDialog *shown) {
        for (int i = 0; i < files.size(); ++i)
            probe::trigger(shown, u("新增"));
        probe::trigger(shown, u("確認上傳"));
    });
    probe::trigger(&frame, u("附件/新增"));
}

void FilingsRoadTest::file(const FilingRoad &m, const QString &key)
{
    // Fire prevention reuses the open frame for the key or opens one from the list, makes its tab
    // current, and answers yes to the question. The other modules file the selected list row, and
    // the confirmation must be the only question asked.
    if (m.filedFromEditor) {
        TFilingQuery &w = open(m);
        TFilingFrame *frame = w.FrameOf(key);
        if (!frame)
            frame = &openCase(m, key);
        w.pcPage->setCurrentIndex(w.TabOf(key));
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(frame, u("送出申請"));
    } else {
        select(m, key);
        EXPECT_EQ(filingui::submitCurrentCase(m.window()), QStringList{u("確認正式申請本案件")});
    }
    probe::settle();
}

void FilingsRoadTest::typeMemo(const FilingRoad &m, TFilingFrame &frame, const QString &text)
{
    probe::type(probe::fieldEditor(&frame, u(m.column("MEMO").c_str())), text);
}

QString FilingsRoadTest::addCase(const FilingRoad &m, int n, int kind, const std::string &owner)
{
    // Writes the row straight into the server's table, bypassing the UI. The key comes from
    // DemoSeeder::id for the module's group and n, and the other values are spliced into the
    // statement as text.
    const std::string key = fireserver::filings::DemoSeeder::id(m.group, n);
    sql("INSERT INTO " + m.table() + " (" + m.column("ID") + ", " + m.column("STATUS") + ", " + m.column("KIND") + ", "
        + m.column("NAME") + ", CDCUSERID, ISHISTORY) VALUES ('" + key + "', '編輯中', '" + std::to_string(kind)
        + "', '測試場所', '" + owner + "', '0')");
    return QString::fromStdString(key);
}

std::string FilingsRoadTest::caseValue(const FilingRoad &m, const QString &key, const char *suffix)
{
    // CDCUSERID carries no module prefix, so it is passed through as it is. Any other suffix
    // becomes the prefixed column, e.g. STATUS becomes CGMSTATUS.
    return columnValue(m, key, suffix == std::string("CDCUSERID") ? suffix : m.column(suffix));
}

std::string FilingsRoadTest::columnValue(const FilingRoad &m, const QString &key, const std::string &column)
{
    return value("SELECT " + column + " FROM " + m.table() + " WHERE " + m.column("ID") + " = '" + key.toStdString()
                 + "'");
}

std::string FilingsRoadTest::attachmentRows(const FilingRoad &m, const QString &key)
{
    // Counts rows of the table named by the ATTS suffix, e.g. CGMATTS, whose ID column holds the
    // key.
    return value("SELECT count(*) FROM " + m.column("ATTS") + " WHERE " + m.column("ID") + " = '" + key.toStdString()
                 + "'");
}

std::string FilingsRoadTest::orphanContents(const FilingRoad &m)
{
    const std::string guid = m.column("ATTSGUID");
    // Counts content rows whose GUID appears in no attachment row, so "0" means every stored
    // content still has its attachment.
    return value("SELECT count(*) FROM " + m.column("FILES") + " WHERE " + guid + " NOT IN (SELECT " + guid + " FROM "
                 + m.column("ATTS") + ")");
}

} // namespace filingsroad
