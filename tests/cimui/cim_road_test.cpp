// A flammable high-pressure gas case on its whole road, as a company user meets it: a new case,
// its lists imported from spreadsheet files, its attachments with their kinds, "案件申請" with
// the problems of the case as stored, then filed; the department receives it and the receipt
// shows; returned with a reason, filed again without it. A filing the server refuses is taken
// back.
#include <QComboBox>
#include <QFile>
#include <QMenu>

#include "cimwindowfixture.h"
#include "filings/cim/cimmodule.h"
#include "filings/cim/cimreceipt.h"
#include "filings/cim/ui/cimnewdialog.h"
#include "filings/family/casesnapshot.h"
#include "library/remotedata/basegencds.h"
#include "library/ui/editors/evedits.h"
#include "library/ui/evaction.h"
#include "library/ui/eveditors.h"
#include "library/ui/evpagecontrol.h"
#include "library/ui/grids/evgrid.h"
#include "library/upload/fileupload.h"
#include "library/upload/kinditems.h"

using namespace cimui;

namespace {

const QString kCorrect = u("請修正資料後再申請");

QWidget *editorAt(QWidget *root, const char *path)
{
    return probe::controlOf(probe::item(root, u(path)));
}

} // namespace

class CimRoad : public CimWindowTest
{
protected:
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(scratchPath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

    // Adds files through "附件/新增", each with the kind named beside it; the kinds the dialog
    // offered.
    QStringList attach(TCIMFrame &frame, const QList<std::pair<QString, QString>> &files)
    {
        QStringList offered;
        probe::DialogScript script;
        for (const auto &[path, kind] : files)
            script.files({path});
        script.allowMessages();
        auto guard = probe::whenModal([&](QDialog *shown) {
            auto *dialog = qobject_cast<TFileUploadWithCodeDialog *>(shown);
            ASSERT_NE(dialog, nullptr);
            for (const auto &item : dialog->erKind->Items)
                offered << item.Description;
            for (const auto &[path, kind] : files) {
                probe::choose(dialog->edKind, kind);
                probe::trigger(shown, u("新增"));
            }
            probe::trigger(shown, u("確認上傳"));
        });
        probe::trigger(&frame, u("附件/新增"));
        return offered;
    }
};

TEST_F(CimRoad, NewCaseImportAttachFileReceiveReturnAndFileAgain)
{
    // A company user: every item may be requested.
    main().UserInfo.UserID = u("12345678");
    TCIMQuery &w = window();
    {
        auto guard = probe::whenModal([&](QDialog *shown) {
            auto *dialog = qobject_cast<TCIMNewDialog *>(shown);
            ASSERT_NE(dialog, nullptr);
            for (TevCheckBox *box : {dialog->cbMan, dialog->cbPln, dialog->cbSto, dialog->cbIns})
                box->click();
            probe::trigger(shown, u("確認"));
        });
        probe::trigger(&w, u("新案件"));
    }
    const QString key = TabSheetID(w.pcPage->currentWidget());
    ASSERT_EQ(key.size(), 38);
    auto *frame = qobject_cast<TCIMFrame *>(w.FrameOf(key));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(caseValue(key, "CIMKIND"), "15");

    // The premises, the squad and the report date; the three lists from spreadsheet files.
    probe::choose(qobject_cast<QComboBox *>(editorAt(frame, "可燃性高壓氣體申請案件/分隊")), u("加禾分隊"));
    probe::type(editorAt(frame, "可燃性高壓氣體申請案件/場所名稱"), u("霽嶺能源分裝場"));
    probe::type(editorAt(frame, "可燃性高壓氣體申請案件/場所地址"), u("霽嶺市加禾區禾豐街20號"));
    probe::type(editorAt(frame, "既設合法/提報日期"), u("2026/05/04"));
    const struct {
        const char *group;
        QJsonArray sheet;
    } lists[] = {
        {"安全技術人員",
         {QJsonArray{u("證書文號"), u("任用日期"), u("身分證號"), u("姓名"), u("職稱"), u("聯絡電話"), u("電子郵件"),
                     u("證書日期")},
          QJsonArray{u("高壓氣體技術士第0201號"), dateCell(2025, 8, 1), u("A123456789"), u("林志強"), u("技術員"),
                     u("0227150202"), u("lin@gas.example"), dateCell(2024, 2, 29)}}},
        {"液化石油氣容儲證明書",
         {QJsonArray{u("儲存編號"), u("分裝場名稱"), u("儲存場所地址"), u("是否限辦公室使用"), u("核准日期"),
                     u("核准字號")},
          QJsonArray{u("GS-201"), u("碼頭分裝場"), u("霽嶺市加禾區禾豐街20號"), u("1"), dateCell(2025, 1, 2),
                     u("霽消危字第201號")},
          QJsonArray{u("GS-202"), u("碼頭倉庫"), u("霽嶺市加禾區禾豐街22號")}}},
        {"燃氣熱水器承裝業技術士",
         {QJsonArray{u("證照號碼"), u("姓名"), u("生效日期"), u("任職日期"), u("複訓日期"), u("備註")},
          QJsonArray{u("承裝字第C0789號"), u("吳俊傑"), dateCell(2023, 3, 1), dateCell(2025, 3, 1),
                     dateCell(2026, 3, 1), u("新進人員")}}},
    };
    int n = 0;
    for (const auto &l : lists) {
        probe::DialogScript script;
        script.file(xlwtSheet(u("road%1.xls").arg(++n), l.sheet)).answer(true);
        probe::trigger(frame, u(l.group) + u("/匯入"));
    }
    EXPECT_EQ(frame->cdCIMMan->RecordCount(), 1);
    EXPECT_EQ(frame->cdCIMStore->RecordCount(), 2);
    EXPECT_EQ(frame->cdCIMIns->RecordCount(), 1);
    probe::trigger(frame, u("儲  存"));
    EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u'\n').toStdString();
    EXPECT_EQ(storedRows(key, "CIMSTORE", {"GSID", "GSISOFFICE"}), "GS-201|1\nGS-202|-");
    EXPECT_EQ(caseValue(key, "S203") + " " + caseValue(key, "substr(PDATE, 1, 10)"), "103 2026-05-04");

    // Attachments: the upload dialog offers the kinds for every case and those of the case's
    // items, not the kind for no item (0), which the right-click menu does offer.
    const QStringList offered = attach(
        *frame,
        {{write(u("plan.docx"), "plan"), u("改善計畫書")}, {write(u("證書.pdf"), "%PDF-1.4"), u("技術人員證書")}});
    EXPECT_EQ(offered,
              (QStringList{u("技術人員證書"), u("改善計畫書"), u("容儲證明申請書"), u("技術士證照"),
                           u("儲存場所平面圖"), u("其他附件")}));
    QStringList menu;
    for (QMenu *popup : frame->AttachmentView->findChildren<QMenu *>())
        for (QAction *a : popup->actions())
            menu << a->text();
    EXPECT_EQ(menu, offered + QStringList{u("補充說明")});

    // Filed from the list: the problems of the case as stored.
    w.pcPage->setCurrentIndex(0);
    probe::settle();
    select(key);
    const QStringList problems{u("附件:plan.docx既設合法需為PDF檔"), u("必要附件:容儲證明申請書未上傳"),
                               u("必要附件:技術士證照未上傳"), kCorrect};
    EXPECT_EQ(filingui::submitCurrentCase(&w, false), QStringList(problems.join(u'\n')));
    EXPECT_EQ(caseValue(key, "CIMSTATUS"), "編輯中");

    // Mended in the editor: the plan replaced by a PDF, the storage and installer kinds added.
    w.pcPage->setCurrentIndex(w.TabOf(key));
    ASSERT_TRUE(frame->cdCIMAtts->Locate(QStringLiteral("CIMATTSNAME"), u("plan.docx")));
    {
        probe::DialogScript script;
        script.answer(true);
        probe::trigger(frame, u("附件/刪除"));
    }
    probe::trigger(frame, u("儲  存"));
    attach(*frame,
           {{write(u("plan.pdf"), "%PDF-1.4 plan"), u("改善計畫書")},
            {write(u("容儲.PDF"), "%PDF-1.4 store"), u("容儲證明申請書")},
            {write(u("pdfscan.jpg"), "jpeg"), u("技術士證照")}});
    EXPECT_FALSE(frame->CanSave());
    EXPECT_EQ(value("SELECT count(*) FROM CIMATTS WHERE CIMID = '" + key.toStdString() + "'"), "4");

    w.pcPage->setCurrentIndex(0);
    probe::settle();
    select(key);
    clock.set(QDateTime(QDate(2026, 6, 10), QTime(9, 30, 15, 480)));
    EXPECT_EQ(filingui::submitCurrentCase(&w), QStringList{u("確認正式申請本案件")});
    EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u'\n').toStdString();
    EXPECT_EQ(caseValue(key, "CIMSTATUS"), "申請中");
    EXPECT_EQ(caseValue(key, "CIADATE"), "2026-06-10 09:30:15.000");
    EXPECT_EQ(w.CurrentStatus(), u("申請中"));
    probe::settle();
    EXPECT_FALSE(probe::action(&w, u("案件申請"))->isEnabled());

    // The department receives it: listed with the box, with its receipt.
    fireserver::filings::Department::Receipt receipt;
    receipt.at = "2026-06-11 10:15:00.000";
    receipt.squad = "103";
    receipt.officer = "陳志明";
    receipt.number = 1234;
    cim.department().receive(key.toStdString(), receipt);
    probe::tick(w.edIsClosed, true);
    probe::trigger(&w, u("讀取資料"));
    select(key);
    probe::trigger(&w, u("受理單"));
    ASSERT_EQ(reports.size(), 1);
    std::unique_ptr<TCIRCDS> record(TBaseCIMRMCDS::CreateByConnection<TCIRCDS>(w.oCon));
    record->ParamCIMID->value = key;
    record->Open();
    std::unique_ptr<TCIMCDS> stored(TBaseCIMRMCDS::CreateByConnection<TCIMCDS>(w.oCon));
    stored->ParamCIMID->value = key;
    stored->Open();
    const filings::ReceiptCells cells =
        filings::cim::receiptCells(filings::hazard::reportDateReceipt(filings::cim::module(), *record, *stored));
    const QList<ShownText> &shown = reports.first();
    const QStringList texts = filingui::expectShownCells(shown, cells);
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts.at(0), u("霽嶺市政府消防局辦理可燃性高壓氣體申請受理單"));
    EXPECT_EQ(texts.at(1), u("編號：001234"));
    for (const char *t : {"霽嶺能源分裝場", "安全技術人員", "既設合法", "提報日期", "2026/05/04",
                          "液化石油氣容儲證明書", "燃氣熱水器承裝業技術士", "加禾分隊", "陳志明"})
        EXPECT_TRUE(texts.contains(u(t))) << t;
    // Four items, the existing-legal plan two lines: the empty cell from 28 + 5 * 7.
    const auto empty =
        std::find_if(shown.begin(), shown.end(), [](const ShownText &s) { return s.text.isEmpty() && s.width == 190; });
    ASSERT_NE(empty, shown.end());
    EXPECT_NEAR(empty->top, 63, 1e-6);

    // Returned with a reason: fileable again; filing clears the reason.
    cim.department().returnCase(key.toStdString(), "請補附技術士證照正本。");
    probe::tick(w.edIsClosed, false);
    probe::trigger(&w, u("讀取資料"));
    select(key);
    QStringList keys;
    for (int i = 0; i < w.cdCIMList->RecordCount(); ++i) {
        platform::data::DataSet::RowReader row(*w.cdCIMList->ClientDataSet(), i);
        keys << w.cdCIMList->CIMID->asString();
    }
    const int row = int(keys.indexOf(key));
    EXPECT_EQ(w.gvCIM->PreviewText(row), u("請補附技術士證照正本。"));
    EXPECT_EQ(filingui::submitCurrentCase(&w), QStringList{u("確認正式申請本案件")});
    EXPECT_EQ(caseValue(key, "CIMSTATUS"), "申請中");
    EXPECT_EQ(caseValue(key, "CIMRESULT"), "<null>");
    EXPECT_EQ(w.gvCIM->PreviewText(row), QString());
}

TEST_F(CimRoad, AFilingTheServerRefusesIsTakenBackAndFiledWhenAskedAgain)
{
    // Demo case 1 lacks only the installers' licence among its required kinds.
    sql("INSERT INTO CIMATTS (CIMATTSGUID, CIMID, CIMATTSKIND, CIMATTSNAME) VALUES ('" + id(190) + "', '" + id(1)
        + "', '4', '證照.jpg')");
    sql("INSERT INTO CIMFILES (CIMATTSGUID, CIMFILE, CDCUSERID) VALUES ('" + id(190) + "', x'ffd8ffe0', '" + kDemoUser
        + "')");
    TCIMQuery &w = window();
    select(demoId(1));
    cim.data().refuseNextChange("pCIMList");
    EXPECT_EQ(filingui::submitCurrentCase(&w), QStringList{u("確認正式申請本案件")});
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(caseValue(demoId(1), "CIMSTATUS"), "編輯中");
    EXPECT_EQ(w.CurrentStatus(), u("編輯中"));
    EXPECT_EQ(w.cdCIMList->ChangeCount(), 0);
    // Asked again, it is filed.
    EXPECT_EQ(filingui::submitCurrentCase(&w), QStringList{u("確認正式申請本案件")});
    EXPECT_EQ(caseValue(demoId(1), "CIMSTATUS"), "申請中");
}
