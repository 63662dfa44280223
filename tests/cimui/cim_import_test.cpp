// The case editor's three lists filled from spreadsheet files written by python3-xlwt ("匯入")
// and written back by our own writer ("匯出"): rows replaced, cells converted by column, bad rows
// reported and skipped, nothing stored before "儲  存", and an export that imports back to the
// same rows.
#include <QFile>

#include "cimwindowfixture.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/evaction.h"
#include "library/ui/evpagecontrol.h"
#include "library/ui/grids/evgrid.h"
#include "platform/spreadsheet/xls.h"

using namespace cimui;

namespace {

// One of the editor's three lists: its group, its table on the server and the columns compared.
struct ListSpec {
    // The editor's group caption; the group's import and export actions are found as this text
    // followed by "/匯入" or "/匯出".
    const char *group;
    const char *table;
    // SQL expressions read from each stored row, in the same order as the sheet's headings.
    // `substr(..., 1, 10)` keeps only the date of a stored timestamp, e.g. `2024-02-29` from
    // `2024-02-29 00:00:00.000`.
    std::initializer_list<const char *> columns;
};

const ListSpec kTechnicians{
    "安全技術人員",
    "CIMMAN",
    {"PASSID", "substr(UDATE, 1, 10)", "CIMMANID", "UNAME", "UJOBS", "TEL", "EMAIL", "substr(PASSDATE, 1, 10)"}};
const ListSpec kStorage{
    "液化石油氣容儲證明書", "CIMSTORE", {"GSID", "GSNAME", "GSADDR", "GSISOFFICE", "substr(GSDATE, 1, 10)", "GSIDNO"}};
const ListSpec kInstallers{
    "燃氣熱水器承裝業技術士",
    "CIMINS",
    {"GINO", "GINAME", "substr(GIADATE, 1, 10)", "substr(GIUDATE, 1, 10)", "substr(GITDATE, 1, 10)", "GIMEMO"}};

// Heading rows of the three sheets. Each heading lines up with the column at the same index in its
// `ListSpec`, so a sheet row reads in the same order as an expected stored row.
const QJsonArray kTechnicianHeadings{u("證書文號"), u("任用日期"), u("身分證號"), u("姓名"),
                                     u("職稱"),     u("聯絡電話"), u("電子郵件"), u("證書日期")};
const QJsonArray kStorageHeadings{u("儲存編號"),         u("分裝場名稱"), u("儲存場所地址"),
                                  u("是否限辦公室使用"), u("核准日期"),   u("核准字號")};
const QJsonArray kInstallerHeadings{u("證照號碼"), u("姓名"), u("生效日期"), u("任職日期"), u("複訓日期"), u("備註")};

// The first row passed in is the heading row. The import skips it, so a sheet holding only
// headings imports no row.
QJsonArray sheetRows(std::initializer_list<QJsonArray> list)
{
    QJsonArray out;
    for (const QJsonArray &r : list)
        out.append(r);
    return out;
}

// Joins with a newline between items and none before the first: `{"a", "b"}` gives "a\nb", and an
// empty list gives "".
std::string lines(std::initializer_list<const char *> list)
{
    std::string out;
    for (const char *l : list)
        out += (out.empty() ? "" : "\n") + std::string(l);
    return out;
}

} // namespace

// Chooses `path`, and removes it while the user is asked "刪除現有資料並匯入?"; records what is
// shown.
class VanishingFile : public EvMessages
{
public:
    explicit VanishingFile(QString path) : m_path(std::move(path))
    {
        // `install` hands back the handler it replaces, which this object keeps so the destructor
        // can put it back.
        m_previous = EvMessages::install(std::unique_ptr<EvMessages>(this));
    }
    // Reinstalling the previous handler returns the pointer that owned this object; `release()`
    // stops that pointer from deleting an object that is already being destroyed. The object is
    // therefore declared on the stack.
    ~VanishingFile() override { EvMessages::install(std::move(m_previous)).release(); }

    // Deletes the chosen file before answering yes, so the import goes on to read a path that no
    // longer exists.
    bool AskYesNo(const QString &, bool, const QString &, const QString &, const QString &) override
    {
        QFile::remove(m_path);
        return true;
    }
    bool ShowMessageDialog(const QString &message) override
    {
        shown << message;
        return true;
    }
    // Every other prompt is declined or returns nothing, so no file is ever saved or added.
    bool AskDelete() override { return false; }
    QString SelectFileByExt(const QString &) override { return m_path; }
    QString SaveFileName(const QString &, const QString &, const QString &, const QString &) override { return {}; }
    QStringList OpenFiles(const QString &, const QString &, bool) override { return {}; }

    QStringList shown;

private:
    QString m_path;
    std::unique_ptr<EvMessages> m_previous;
};

class CimImport : public CimWindowTest
{
protected:
    // A case of the demo user with every list item requested and five rows in each list.
    QString caseWithFiveRows(int n)
    {
        // Five rows per list give a count that differs from every imported sheet. For example, `i`
        // = 3 adds PASSID 'OLD-3' with UNAME '舊3', GSID 'OLD-3' with GSISOFFICE '0', and GINO
        // 'OLD-3'.
        const QString key = addCase(n, 1 | 4 | 8);
        const std::string k = key.toStdString();
        for (int i = 1; i <= 5; ++i) {
            const std::string no = std::to_string(i);
            sql("INSERT INTO CIMMAN (CIMID, PASSID, UNAME) VALUES ('" + k + "', 'OLD-" + no + "', '舊" + no + "')");
            sql("INSERT INTO CIMSTORE (CIMID, GSID, GSISOFFICE) VALUES ('" + k + "', 'OLD-" + no + "', '0')");
            sql("INSERT INTO CIMINS (CIMID, GINO) VALUES ('" + k + "', 'OLD-" + no + "')");
        }
        return key;
    }

    std::string stored(const QString &key, const ListSpec &list) { return storedRows(key, list.table, list.columns); }

    // "匯入" of the list's group with the file, the question answered `yes`; the messages shown
    // for bad rows are acknowledged and returned.
    QStringList import(TCIMFrame &frame, const ListSpec &list, const QString &file, bool yes = true)
    {
        probe::DialogScript script;
        // `allowMessages` lets any number of row messages through; the loop below keeps their
        // texts in the order they were shown.
        script.file(file).answer(yes).allowMessages();
        probe::trigger(&frame, u(list.group) + u("/匯入"));
        QStringList shown;
        for (const probe::Call &c : script.calls()) {
            if (c.kind == u("ShowMessageDialog"))
                shown << c.message;
        }
        return shown;
    }
};

TEST_F(CimImport, SheetsReplaceTheListsRowsAndOnlySaveStoresThem)
{
    struct Case {
        const char *name;
        const ListSpec &list;
        QJsonArray sheet;
        bool answer;
        std::string expected;           // the stored rows after "儲  存"
        QStringList messagesContaining; // one message per refused row, containing this
    };
    const Case cases[] = {
        {"three technicians replace five: Chinese, a number in a text column, dates as cells and text, "
         "29 February, columns beyond the list's ignored",
         kTechnicians,
         sheetRows({kTechnicianHeadings + u("多餘"),
                    {u("高壓氣體技術士第0101號"), dateCell(2024, 2, 29), u("A123456789"), u("林志強"), u("技術員"),
                     22345678, u("lin@gas.example"), dateCell(2023, 5, 1), u("不匯入")},
                    {12345, u("2024/03/15"), u("B223456789"), u("陳雅婷"), u("組長"), u("0911-222333"), QJsonValue(),
                     u("2022/12/31")},
                    {u("第0103號"), QJsonValue(), QJsonValue(), u("張三")}}),
         true,
         lines({"高壓氣體技術士第0101號|2024-02-29|A123456789|林志強|技術員|22345678|lin@gas.example|2023-05-01",
                "12345|2024-03-15|B223456789|陳雅婷|組長|0911-222333|-|2022-12-31", "第0103號|-|-|張三|-|-|-|-"}),
         {}},
        {"the heading row only empties the list", kTechnicians, sheetRows({kTechnicianHeadings}), true, "", {}},
        {"a name longer than its field and a date that is none: those rows are refused, never cut",
         kTechnicians,
         sheetRows({kTechnicianHeadings,
                    {u("T-1"), QJsonValue(), QJsonValue(), u("歐陽一二三")},
                    {u("T-2"), QJsonValue(), QJsonValue(), u("歐陽一二")},
                    {u("T-3"), u("下個月"), QJsonValue(), u("王")}}),
         true,
         "T-2|-|-|歐陽一二|-|-|-|-",
         {u("姓名"), QString()}},
        {"storage: the office flag is 1 for any text, even 0, and stays empty when blank; an empty number "
         "between good rows is refused",
         kStorage,
         sheetRows({kStorageHeadings,
                    {u("GS-1"), u("中正分裝場"), u("霽嶺市雲岫區中華路一段200號"), u("1"), dateCell(2024, 2, 29),
                     u("霽消字第1號")},
                    {u("GS-2"), u("倉庫"), QJsonValue(), u("0")},
                    {QJsonValue(), u("沒有編號"), QJsonValue(), u("1")},
                    {u("GS-3"), QJsonValue(), QJsonValue(), u(" ")},
                    {u("GS-4"), QJsonValue(), QJsonValue(), QJsonValue(), u("2025/01/02")},
                    {u("GS-5"), QJsonValue(), QJsonValue(), 0}}),
         true,
         lines({"GS-1|中正分裝場|霽嶺市雲岫區中華路一段200號|1|2024-02-29|霽消字第1號", "GS-2|倉庫|-|1|-|-",
                "GS-3|-|-|-|-|-", "GS-4|-|-|-|2025-01-02|-", "GS-5|-|-|1|-|-"}),
         {u("儲存編號")}},
        {"installers: three dates and a memo of several lines; an empty licence number is refused",
         kInstallers,
         sheetRows({kInstallerHeadings,
                    {u("承裝字第A0123號"), u("黃建國"), dateCell(2021, 1, 4), dateCell(2024, 2, 29), u("2025/06/30"),
                     u("每年複訓一次\n第二行")},
                    {QJsonValue(), u("無證照")},
                    {u("承裝字第B0456號"), u("吳俊傑")}}),
         true,
         lines({"承裝字第A0123號|黃建國|2021-01-04|2024-02-29|2025-06-30|每年複訓一次\n第二行",
                "承裝字第B0456號|吳俊傑|-|-|-|-"}),
         {u("證照號碼")}},
    };
    // The counter `n` gives each case a fresh demo case and sheet name: 71 through 75.
    int n = 70;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own case holding five rows per list, so the expected rows
        // reflect this sheet alone.
        const QString key = caseWithFiveRows(++n);
        TCIMFrame &frame = openCase(key);
        const std::string before = stored(key, c.list);
        const QStringList messages = import(frame, c.list, xlwtSheet(u("名單%1.xls").arg(n), c.sheet), c.answer);
        // The i-th message must contain the i-th expected text. An empty expected text only
        // requires that some message was shown.
        ASSERT_EQ(messages.size(), c.messagesContaining.size()) << messages.join(u'\n').toStdString();
        for (int i = 0; i < messages.size(); ++i)
            EXPECT_TRUE(messages[i].contains(c.messagesContaining[i])) << messages[i].toStdString();
        // Nothing is stored before "儲  存".
        EXPECT_EQ(stored(key, c.list), before);
        // Settling first lets the editor update the save action's enabled state after the import.
        probe::settle();
        ASSERT_TRUE(probe::action(&frame, u("儲  存"))->isEnabled());
        probe::trigger(&frame, u("儲  存"));
        EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u'\n').toStdString();
        EXPECT_EQ(stored(key, c.list), c.expected);
        // After the save nothing is pending, so closing the tab below raises no question.
        EXPECT_FALSE(frame.CanSave());
        // The other lists are as they were.
        for (const ListSpec *other : {&kTechnicians, &kStorage, &kInstallers}) {
            // Importing one list must leave the other two lists' five stored rows untouched.
            if (other != &c.list) {
                EXPECT_EQ(value(std::string("SELECT count(*) FROM ") + other->table + " WHERE CIMID = '"
                                + key.toStdString() + "'"),
                          "5");
            }
        }
        // Closing the tab makes the next case open a new editor rather than reuse this one.
        CIMQuery->pcPage->CloseTab(CIMQuery->TabOf(key));
    }
}

TEST_F(CimImport, DeclinedOrClosedWithoutSavingLeavesTheStoredRows)
{
    const QString key = caseWithFiveRows(81);
    // Three installer rows, each holding only a licence number.
    const QString file = xlwtSheet(u("三列.xls"), sheetRows({kInstallerHeadings, {u("I-1")}, {u("I-2")}, {u("I-3")}}));
    TCIMFrame &frame = openCase(key);
    const std::string before = stored(key, kInstallers);

    // Declining the question leaves the list as it was.
    EXPECT_TRUE(import(frame, kInstallers, file, false).isEmpty());
    EXPECT_EQ(frame.cdCIMIns->RecordCount(), 5);
    EXPECT_FALSE(frame.CanSave());
    EXPECT_FALSE(frame.HasPendingChanges());

    // A file of another format, or one that vanished while the question was open: a clear
    // message naming it, nothing changes.
    const QString text = scratchPath(u("名單.xls"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("證照號碼,姓名\nI-9,王\n");
    }
    {
        probe::DialogScript script;
        script.file(text).answer(true).acknowledge();
        probe::trigger(&frame, u("燃氣熱水器承裝業技術士/匯入"));
        // The script records three calls in order: the file choice, the question, and the message
        // naming the file.
        ASSERT_EQ(script.calls().size(), 3);
        EXPECT_TRUE(script.calls()[2].message.contains(u("名單.xls"))) << script.calls()[2].message.toStdString();
    }
    {
        const QString vanishing = xlwtSheet(u("消失.xls"), sheetRows({kInstallerHeadings, {u("I-8")}}));
        // While `answers` is in scope it replaces the scripted answers, and it restores them when
        // the block ends.
        VanishingFile answers(vanishing);
        probe::trigger(&frame, u("燃氣熱水器承裝業技術士/匯入"));
        ASSERT_EQ(answers.shown.size(), 1);
        EXPECT_TRUE(answers.shown[0].contains(u("消失.xls"))) << answers.shown[0].toStdString();
    }
    EXPECT_EQ(frame.cdCIMIns->RecordCount(), 5);
    EXPECT_FALSE(frame.HasPendingChanges());

    // Imported, then the tab closed and "資料未上傳, 是否上傳" declined: the rows go with it.
    EXPECT_TRUE(import(frame, kInstallers, file).isEmpty());
    // The import replaced five rows with three in the editor only, leaving a change pending.
    EXPECT_EQ(frame.cdCIMIns->RecordCount(), 3);
    EXPECT_TRUE(frame.HasPendingChanges());
    {
        probe::DialogScript script;
        script.answer(false);
        // The single question is declined, so the tab closes and the imported rows are discarded
        // without being stored.
        CIMQuery->pcPage->CloseTab(CIMQuery->TabOf(key));
        ASSERT_EQ(script.calls().size(), 1);
        EXPECT_EQ(script.calls()[0].message, u("資料未上傳, 是否上傳"));
    }
    probe::settle();
    EXPECT_EQ(CIMQuery->TabOf(key), -1);
    EXPECT_EQ(stored(key, kInstallers), before);

    // Answered yes, the imported rows are stored.
    TCIMFrame &again = openCase(key);
    EXPECT_TRUE(import(again, kInstallers, file).isEmpty());
    {
        probe::DialogScript script;
        // Answering yes on close stores the pending rows, so no explicit save is needed here.
        script.answer(true);
        CIMQuery->pcPage->CloseTab(CIMQuery->TabOf(key));
    }
    EXPECT_EQ(stored(key, kInstallers), lines({"I-1|-|-|-|-|-", "I-2|-|-|-|-|-", "I-3|-|-|-|-|-"}));
}

TEST_F(CimImport, AnExportImportsBackToTheSameRows)
{
    // Each list: an xlwt file imported and stored, exported with our writer, imported into
    // another case and stored: the same rows.
    struct Case {
        const ListSpec &list;
        QJsonArray sheet;
    };
    const Case cases[] = {
        {kTechnicians,
         sheetRows({kTechnicianHeadings,
                    {u("高壓氣體技術士第0101號"), dateCell(2024, 2, 29), u("A123456789"), u("林志強"), u("技術員"),
                     u("0227150202"), u("lin@gas.example"), dateCell(2023, 5, 1)},
                    {u("第0102號"), QJsonValue(), u("B223456789"), u("陳雅婷")},
                    {u("第0102號"), QJsonValue(), u("B223456789"), u("陳雅婷")}})}, // two identical rows stay two
        {kStorage,
         sheetRows({kStorageHeadings,
                    {u("GS-1"), u("中正分裝場"), u("中華路一段200號"), u("1"), dateCell(2024, 2, 29), u("霽消字第1號")},
                    {u("GS-2"), u("倉庫"), u("中華路一段202號"), QJsonValue(), dateCell(2025, 12, 31)}})},
        {kInstallers,
         sheetRows({kInstallerHeadings,
                    {u("承裝字第A0123號"), u("黃建國"), dateCell(2021, 1, 4), dateCell(2024, 2, 29),
                     dateCell(2025, 6, 30), u("每年複訓一次\n第二行")},
                    {u("承裝字第B0456號"), u("吳俊傑")}})},
    };
    // The counter gives each list two fresh cases: 91 and 92, 93 and 94, 95 and 96.
    int n = 90;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list.group);
        const QString first = caseWithFiveRows(++n);
        const QString second = caseWithFiveRows(++n);
        TCIMFrame &a = openCase(first);
        EXPECT_TRUE(import(a, c.list, xlwtSheet(u("來源%1.xls").arg(n), c.sheet)).isEmpty());
        probe::trigger(&a, u("儲  存"));
        const std::string imported = stored(first, c.list);
        // The sheet's heading row is not stored. The technicians' sheet has four entries, so three
        // rows are expected, and its two identical rows both stay.
        ASSERT_EQ(
            value("SELECT COUNT(*) FROM " + std::string(c.list.table) + " WHERE CIMID = '" + first.toStdString() + "'"),
            std::to_string(c.sheet.size() - 1));

        const QString exported = scratchPath(u("匯出%1.xls").arg(n));
        {
            probe::DialogScript script;
            // The save dialog answers with this path, so the export writes there.
            script.file(exported);
            probe::trigger(&a, u(c.list.group) + u("/匯出"));
        }
        ASSERT_TRUE(QFile::exists(exported));
        // Our file's headings are the grid's column captions.
        const auto sheet = platform::spreadsheet::readXls(QFile::encodeName(exported).toStdString());
        std::vector<std::string> headings;
        for (const QJsonValue &h : c.sheet.first().toArray())
            headings.push_back(h.toString().toStdString());
        // The exported headings must equal the xlwt sheet's headings, so the second import maps
        // each column the same way.
        EXPECT_EQ(sheet.header, headings);

        TCIMFrame &b = openCase(second);
        EXPECT_TRUE(import(b, c.list, exported).isEmpty());
        probe::trigger(&b, u("儲  存"));
        EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u'\n').toStdString();
        // The rows stored after re-importing the export must equal the rows stored from the
        // original xlwt file.
        EXPECT_EQ(stored(second, c.list), imported);
    }
}
