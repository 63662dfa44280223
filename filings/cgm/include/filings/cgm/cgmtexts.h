/*
 * Holds every caption, guidance line and message the fire-prevention screens show, as shared
 * constants grouped by the screen that uses them. The dialogs and the editor read them directly. A
 * QStringList is laid out one label per element. A comma-separated QString is handed whole to a
 * combo item factory as its list of choices. Texts must stay verbatim, since the padding blanks
 * and line breaks inside them shape the layout.
 */
#pragma once

#include <QString>
#include <QStringList>

// Every text the fire-prevention windows show, verbatim (blanks and full-width characters
// included), grouped by screen.
namespace filings::cgm::text {

// ---- the module window
inline const QString WindowCaption = QStringLiteral("防火管理申請案件");
inline const QString PeriodFrom = QStringLiteral("受理期間");
// Caption of the end-date edit, which follows the start date of the receipt period in the filter
// row.
inline const QString PeriodTo = QStringLiteral("~");
inline const QString FormsDownload = QStringLiteral("表件下載");
inline const QString NewCase = QStringLiteral("新增案件");

// The department's forms download page (a page of the city fire department's site).
inline const QString FormsDownloadUrl = QStringLiteral("https://www.jiling-fire.example/forms/fire-prevention.html");

// ---- the new-case dialog
inline const QString ManagerGroup = QStringLiteral("防火管理人之遴用（異動）");
// Each element becomes one blue label in the new-case dialog, so the breaks fall where a shown
// line should wrap, even mid-sentence; joining or splitting elements changes the lines on screen.
inline const QStringList ManagerLines = {
    QStringLiteral("防火管理人資格之認定，應由管理或監督層次幹部擔任，並具備足以有效推行防火管理必要業務之權限"),
    QStringLiteral("，例如總經理或總務主管等。"),
    QStringLiteral("依消防法施行細則第十四條規定，防火管理人每三年至少應接受講習訓練一次。請確認複訓資料為目前"),
    QStringLiteral("防火管理人所有，複訓之防火管理人身份證號必須與目前場所的防火管理人一致。"),
};
// A single group caption: the comma is part of the text, not a list separator.
inline const QString PlanGroup = QStringLiteral("消防防護計畫製定（變更）,施工中消防防護計畫");
// Shown in red under both the plan group and the training group of the new-case dialog.
inline const QString ScanLine = QStringLiteral("掃描檔應含現任防火管理人最新之證書且掃描解析度調整100dpi降低檔案大小");
inline const QStringList PlanLines = {
    QStringLiteral("（一）位置圖、逃生避難圖及平面圖，均應標示清楚，並註明實際距離或比例尺、方位等必要之項目。"),
    QStringLiteral("（二）位置圖應標示相鄰之建築物、路名、周遭重要建築物與其它有利救災之必要事項。"),
    QStringLiteral("（三）逃生避難圖得與平面圖併用，圖面上應包含辦公室、餐廳、居室、警衛室、廚房等場所，以及主"),
    QStringLiteral("      要之逃生避難路線。"),
    QStringLiteral("（四）消防機關得商洽管理權人將提報之各種圖面，以電腦掃瞄、電子地圖或其它電腦製圖方式製作。"),
};
inline const QString TrainingGroup = QStringLiteral("自衛消防編組訓練");
inline const QStringList TrainingLines = {
    QStringLiteral("管理權人於訓練十日前填具「自衛消防編組訓練計畫提報表」向消防機關提出，消防機關得適時派員前"),
    QStringLiteral("往指導。"),
};

// ---- the case editor
inline const QString CaseGroup = QStringLiteral("申請案件");
inline const QString ManagerFrameGroup = QStringLiteral("防火管理人");
inline const QString OfficeHint = QStringLiteral("【可直接繕打機構名稱】");
inline const QString PlanFrameGroup = QStringLiteral("消防防護計畫");
inline const QString TrainingFrameGroup = QStringLiteral("自衛消防編組訓練");
// The term choices for the TSEQ combo, as one comma-separated string; FirstHalf and SecondHalf
// repeat its two items one by one.
inline const QString TrainingTerms = QStringLiteral("上半年,下半年");
inline const QString FirstHalf = QStringLiteral("上半年");
inline const QString SecondHalf = QStringLiteral("下半年");
// Choices of the TKIND combo, which the editor shows only when the case requests bit 4.
inline const QString TrainingContents = QStringLiteral("滅火訓練,通報訓練,避難引導訓練,綜合演練");
// Choices of the MKIND combo, shown under the same condition as TKIND.
inline const QString TrainingKinds = QStringLiteral("白天之人員之訓練,夜間之人員之訓練,全體人員之訓練");
// Asked when a support box is ticked; answering no takes the tick back.
inline const QString SupportQuestion = QStringLiteral("已向轄區分隊協調人車支援情形 ?");
inline const QString AttachmentsGroup = QStringLiteral("附件");
inline const QString AddAttachment = QStringLiteral("新增");
inline const QString ViewAttachment = QStringLiteral("查看檔案");
inline const QString DeleteAttachment = QStringLiteral("刪除");
// Caption over BrigadeLines, which appear beside the memo only in an editor that can modify the
// case.
inline const QString ContactGroup = QStringLiteral("如有問題，請依下列行政區電洽所屬大隊詢問");
// The department's four brigades: their districts and telephone numbers.
inline const QStringList BrigadeLines = {
    QStringLiteral("第一大隊：雲岫區、北湖區　電話：(09)2715-0101"),
    QStringLiteral("第二大隊：加禾區　電話：(09)2715-0202"),
    QStringLiteral("第三大隊：包山區、東興區　電話：(09)2715-0303"),
    QStringLiteral("第四大隊：翠峰區　電話：(09)2715-0404"),
};
// The inner blanks are part of the button caption.
inline const QString Save = QStringLiteral("暫    存");
inline const QString Submit = QStringLiteral("送出申請");

// ---- the submission check
inline const QString NoName = QStringLiteral("未輸入場所名稱");
inline const QString NoDistrict = QStringLiteral("未輸入行政區");
inline const QString NoAddress = QStringLiteral("未輸入場所地址");
inline const QString TrainingDateYear = QStringLiteral("組訓日期與年度不符");
// Message parts of the submission check for an attachment whose upload failed, placed before and
// after the attachment's name.
inline const QString AttachmentFailedPrefix = QStringLiteral("附件:");
inline const QString AttachmentFailedSuffix = QStringLiteral("上傳失敗,請刪除後重新上傳");
// Message parts, in the same way, for a required kind that has no upload.
inline const QString RequiredKindPrefix = QStringLiteral("必要附件:");
inline const QString RequiredKindSuffix = QStringLiteral("未上傳");

// ---- the attachments dialog
inline constexpr int MaxFileMebibytes = 15;

// ---- the acceptance receipt
inline const QString ReceiptTitle = QStringLiteral("霽嶺市政府消防局辦理防火管理制度申報受理單");
// The \n splits the caption over two lines of its receipt cell, and the blanks pad the shorter
// lines out to the width of the others.
inline const QString ReceiptPlaceName = QStringLiteral("受    理\n場所名稱");
inline const QString ReceiptPlaceAddress = QStringLiteral("場   所\n地   址");
inline const QString ReceiptOwner = QStringLiteral("管理權人");
inline const QString ReceiptManager = QStringLiteral("防火管理人");
inline const QString ReceiptPlan = QStringLiteral("防護計畫書");
inline const QString ReceiptPlanDate = QStringLiteral("核備日期");
inline const QString ReceiptTraining = QStringLiteral("組訓");
// The two adjacent literals form one string; each Note text is the receipt remark for one kind of
// accepted filing.
inline const QString NoteManager = QStringLiteral("已受理「防火管理人(共同防火管理人)」資料，請訂定消防防護計畫("
                                                  "共同消防防護計畫)，並依計畫執行有關防火管理上必要之業務。");
inline const QString NotePlan =
    QStringLiteral("已受理「消防防護計畫(共同消防防護計畫)」資料，請依計畫執行有關防火管理上必要之業務。");
inline const QString NoteConstruction =
    QStringLiteral("已受理「施工中消防防護計畫」資料，請依計畫執行有關防火管理上必要之業務。");
inline const QString NoteTraining =
    QStringLiteral("已受理「自衛消防編組演練」資料，請落實執行每半年一次之自衛消防編組演練。");

} // namespace filings::cgm::text
