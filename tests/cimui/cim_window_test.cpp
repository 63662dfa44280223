// The flammable high-pressure gas window and its new-case dialog: what the menu entry opens,
// the list without "TEST" in any mode, the dialog's items closed to users without a company
// certificate, and the case a new-case dialog stores; the editor's groups by requested items.
#include <QFile>
#include <QLabel>
#include <QTreeView>

#include "cimwindowfixture.h"
#include "filings/cim/ui/cimnewdialog.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/evaction.h"
#include "library/ui/evbutton.h"
#include "library/ui/eveditors.h"
#include "library/ui/evpagecontrol.h"
#include "library/ui/grids/evgrid.h"

using namespace cimui;
using filingui::hasButton;
using filingui::hasGroup;

namespace {

// The red texts shown in a dialog's group.
QStringList redLines(QWidget *root, const QString &group)
{
    QStringList out;
    for (QLabel *label : probe::group(root, group)->findChildren<QLabel *>()) {
        if (label->text() == u("(本項目限定使用工商憑證申請)") && probe::shown(label))
            out << label->text();
    }
    return out;
}

} // namespace

TEST_F(CimWindowTest, TheMenuEntryOpensTheListWithoutTestInAnyMode)
{
    // The diagnostic mode pre-fills nothing here.
    QFile marker(folder.filePath(u("diagnostic")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    TCIMQuery &w = window();
    EXPECT_EQ(w.windowTitle(), u("可燃性高壓氣體申請案件"));
    EXPECT_EQ(w.pcPage->tabText(0), u("可燃性高壓氣體申請案件"));
    EXPECT_TRUE(w.edCAMName->text().isEmpty());
    EXPECT_TRUE(w.edCAMAddr->text().isEmpty());
    EXPECT_EQ(filingui::columnCaptions(w.gvCIM),
              (QStringList{u("單況"), u("申請類別"), u("申請日期"), u("場所名稱"), u("場所地址"), u("管理權人"),
                           u("收件日期"), u("案件說明")}));

    // Everything but the received case, none of another user's.
    QStringList keys;
    for (int i = 0; i < w.cdCIMList->RecordCount(); ++i) {
        platform::data::DataSet::RowReader row(*w.cdCIMList->ClientDataSet(), i);
        keys << w.cdCIMList->CIMID->asString();
    }
    const QStringList listed = keys;
    keys.sort();
    EXPECT_EQ(keys, ids({1, 2, 4, 5, 6}));
    EXPECT_EQ(w.gvCIM->DisplayText(int(listed.indexOf(demoId(1))), QStringLiteral("CIMKINDNAME")),
              u("安全技術人員\n液化石油氣容儲證明書\n燃氣熱水器承裝業技術士"));
    EXPECT_EQ(w.gvCIM->PreviewText(int(listed.indexOf(demoId(5)))), u("安全技術人員證書已逾期，請檢附新證書。"));

    // A second click of the entry shows the same window.
    TCIMQuery *first = &w;
    EXPECT_EQ(&window(), first);
}

TEST_F(CimWindowTest, TechniciansAndStorageOnlyForACompanyCertificate)
{
    struct Case {
        QString userId;
        bool open;
    };
    const Case cases[] = {
        {u("1234王小明"), false},  // 7 characters: the demo citizen
        {u("12345678"), true},     // a company's number
        {u("1234歐陽小明"), true}, // a four-character name makes 8 too
        {u("1234567890"), false},
    };
    TCIMQuery &w = window();
    int stored = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.userId.toStdString());
        main().UserInfo.UserID = c.userId;
        bool checked = false;
        auto guard = probe::whenModal([&](QDialog *shown) {
            auto *dialog = qobject_cast<TCIMNewDialog *>(shown);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->size(), QSize(700, 530));
            EXPECT_EQ(dialog->cbMan->isEnabled(), c.open);
            EXPECT_EQ(dialog->cbSto->isEnabled(), c.open);
            EXPECT_TRUE(dialog->cbPln->isEnabled());
            EXPECT_TRUE(dialog->cbIns->isEnabled());
            const QStringList closed = c.open ? QStringList() : QStringList{u("(本項目限定使用工商憑證申請)")};
            EXPECT_EQ(redLines(shown, u("安全技術人員")), closed);
            EXPECT_EQ(redLines(shown, u("液化石油氣容儲證明書")), closed);
            EXPECT_TRUE(redLines(shown, u("既設合法")).isEmpty());
            EXPECT_TRUE(redLines(shown, u("燃氣熱水器承裝業技術士")).isEmpty());
            // Nothing ticked: the hint, no confirmation.
            probe::settle();
            EXPECT_EQ(dialog->HintMessage(), u("請最少選擇一項申請項目"));
            EXPECT_FALSE(dialog->AcFinish->isEnabled());
            // The boxes do not exclude each other.
            if (c.open) {
                dialog->cbMan->click();
                dialog->cbSto->click();
            }
            dialog->cbPln->click();
            dialog->cbIns->click();
            probe::settle();
            EXPECT_TRUE(dialog->HintMessage().isEmpty());
            checked = dialog->cbPln->isChecked() && dialog->cbIns->isChecked() && dialog->cbMan->isChecked() == c.open
                && dialog->cbSto->isChecked() == c.open;
            probe::trigger(shown, u("確認"));
        });
        probe::trigger(&w, u("新案件"));
        EXPECT_TRUE(checked);
        ++stored;
        // Stored as a case being edited with its items, its placeholder name and the session's
        // owner, and open in its tab.
        ASSERT_FALSE(expectNewCaseTab(c.open ? 15 : 10).isEmpty());
        w.pcPage->setCurrentIndex(0);
    }
    EXPECT_EQ(value("SELECT count(*) FROM CIM WHERE CIMNAME = '場所名稱'"), std::to_string(stored));
}

TEST_F(CimWindowTest, TheEditorShowsTheGroupsOfTheRequestedItems)
{
    const QStringList lists{u("安全技術人員"), u("液化石油氣容儲證明書"), u("燃氣熱水器承裝業技術士")};
    struct Case {
        int kind;
        const char *status;
        QStringList groups;
    };
    const Case cases[] = {
        {1 | 8, "編輯中", {u("安全技術人員"), u("燃氣熱水器承裝業技術士")}},
        {2, "已退件", {u("既設合法")}},
        {4, "編輯中", {u("液化石油氣容儲證明書")}},
        {15, "申請中", {u("安全技術人員"), u("既設合法"), u("液化石油氣容儲證明書"), u("燃氣熱水器承裝業技術士")}},
        {1 | 4, "已受理", {u("安全技術人員"), u("液化石油氣容儲證明書")}},
    };
    int n = 40;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString key = addCase(++n, c.kind, c.status);
        TCIMFrame &frame = openCase(key);
        const bool modifiable = std::string(c.status) == "編輯中" || std::string(c.status) == "已退件";
        EXPECT_EQ(frame.CanModify, modifiable);
        EXPECT_TRUE(hasGroup(&frame, u("可燃性高壓氣體申請案件")));
        EXPECT_TRUE(hasGroup(&frame, u("附件")));
        for (const QString &g : lists + QStringList{u("既設合法")})
            EXPECT_EQ(hasGroup(&frame, g), c.groups.contains(g)) << g.toStdString();
        EXPECT_EQ(frame.gvCIMMan != nullptr, bool(c.kind & 1));
        EXPECT_EQ(frame.gvCIMSto != nullptr, bool(c.kind & 4));
        EXPECT_EQ(frame.gvCIMIns != nullptr, bool(c.kind & 8));
        // "匯入" and "匯出" only while the case may be changed.
        for (const QString &g : lists) {
            if (!c.groups.contains(g))
                continue;
            EXPECT_EQ(hasButton(&frame, g + u("/匯入")), modifiable) << g.toStdString();
            EXPECT_EQ(hasButton(&frame, g + u("/匯出")), modifiable) << g.toStdString();
        }
        EXPECT_EQ(hasButton(&frame, u("儲存")), modifiable);
        EXPECT_TRUE(hasButton(&frame, u("附件/查看檔案")));
    }
    // The columns of the technicians, the storage places and the installers, in order.
    TCIMFrame &frame = openCase(demoId(1));
    EXPECT_EQ(filingui::columnCaptions(frame.gvCIMMan),
              (QStringList{u("證書文號"), u("任用日期"), u("身分證號"), u("姓名"), u("職稱"), u("聯絡電話"),
                           u("電子郵件"), u("證書日期")}));
    EXPECT_EQ(filingui::columnCaptions(frame.gvCIMSto),
              (QStringList{u("儲存編號"), u("分裝場名稱"), u("儲存場所地址"), u("是否限辦公室使用"), u("核准日期"),
                           u("核准字號")}));
    EXPECT_EQ(filingui::columnCaptions(frame.gvCIMIns),
              (QStringList{u("證照號碼"), u("姓名"), u("生效日期"), u("任職日期"), u("複訓日期"), u("備註")}));
    EXPECT_EQ(frame.gvCIMMan->RecordCount(), 2);
}

TEST_F(CimWindowTest, TheListKeepsEachRequestedItemWholeOnItsLine)
{
    // The requested items of a case are a list, one item a line: none is broken inside its
    // line; one wider than the column ends in "…" and the whole list shows on hover.
    TCIMQuery &w = window();
    probe::settle();
    QStringList ids;
    for (int i = 0; i < w.cdCIMList->RecordCount(); ++i) {
        platform::data::DataSet::RowReader row(*w.cdCIMList->ClientDataSet(), i);
        ids << w.cdCIMList->CIMID->asString();
    }
    QTreeView *tree = w.gvCIM->TreeView();
    const int lineSpacing = tree->fontMetrics().lineSpacing();
    struct Case {
        int demo;
        const char *kinds;
        int lines;
        bool cut;
    } cases[] = {
        {1, "安全技術人員\n液化石油氣容儲證明書\n燃氣熱水器承裝業技術士", 3, true},
        {4, "液化石油氣容儲證明書\n燃氣熱水器承裝業技術士", 2, true},
        {2, "既設合法", 1, false},
    };
    for (const Case &c : cases) {
        const int row = int(ids.indexOf(demoId(c.demo)));
        ASSERT_GE(row, 0) << c.demo;
        const QModelIndex cell = probe::cellOf(w.gvCIM, row, QStringLiteral("CIMKINDNAME"));
        ASSERT_EQ(cell.data().toString(), u(c.kinds));
        const int height = tree->visualRect(cell).height();
        EXPECT_GE(height, c.lines * lineSpacing) << c.demo;
        EXPECT_LT(height, (c.lines + 1) * lineSpacing) << c.demo << ": an item broken inside";
        EXPECT_EQ(probe::toolTipOf(tree, cell), c.cut ? u(c.kinds) : QString()) << c.demo;
    }
}
