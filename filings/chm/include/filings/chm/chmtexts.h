/*
 * Holds every fixed text and the new-case dialog's size as inline constants, so each name refers
 * to one object shared by all files that include it. The check, the certificate hint and the
 * receipt read them by name, so a change here shows wherever they are used. Most groups pair a
 * heading with a list whose elements are separate lines of guidance; some strings hold
 * comma-separated choices instead.
 */
#pragma once

#include <QString>
#include <QStringList>

// Every text the public hazardous-materials windows show, verbatim (blanks and full-width
// characters included), grouped by screen.
namespace filings::chm::text {

// ---- the module window
inline const QString WindowCaption = QStringLiteral("公共危險物品申請");
inline const QString ListTabCaption = QStringLiteral("公共危險物品申請案件");

// ---- the new-case dialog
inline constexpr int NewDialogHeight = 650;
inline constexpr int NewDialogWidth = 1070;
inline const QString SecurityTab = QStringLiteral("保安業務");
inline const QString OtherTab = QStringLiteral("其他業務");
inline const QString SupervisorGroup = QStringLiteral("保安監督人之遴用（異動）");
// Each element is one line. Adjacent literals inside one QStringLiteral join at compile time into
// a single string, so splitting them in the source adds no break.
inline const QStringList SupervisorLines = {
    QStringLiteral("管理辦法第47條規定，製造、儲存或處理公共危險物品達管制量30倍以上之場所，應由管理權人選任管理或監督"
                   "層次以上之幹部為保安監督人"),
    QStringLiteral("保安監督人，擬訂消防防災計畫，並依該計畫執行公共危險物品保安監督相關業務，有效預防公共危險物品各類"
                   "場所災害之發生"),
};
inline const QString InspectorGroup = QStringLiteral("保安檢查員之遴用（異動）");
inline const QStringList InspectorLines = {
    QStringLiteral("消防法第15條之6規定：製造、儲存及處理公共危險物品合計達管制量30倍以上場所之管理權人，應遴用保安監督"
                   "人及保安檢查員辦理下列事項："),
    QStringLiteral("A."
                   "責由保安監督人訂定消防防災計畫後，由管理權人報請場所所在地主管機關備查，並依該計畫執行有關危險物品"
                   "管理必要之業務"),
    QStringLiteral("B.責由保安檢查員執行構造、設備之維護及自主檢查等事項"),
};
inline const QString PlanGroup = QStringLiteral("防災計畫");
inline const QStringList PlanLines = {
    QStringLiteral("保安監督人，擬訂消防防災計畫，並依該計畫執行公共危險物品保安監督相關業務，有效預防公共危險物品各類"
                   "場所災害之發生"),
};
inline const QString TrainingGroup = QStringLiteral("編組訓練");
inline const QStringList TrainingLines = {
    QStringLiteral(
        "應定期辦理自衛消防編組訓練，針對場所安全管理對策、廠區消防安全設備及其他設施檢查與維修等預防措施防災演練"),
};
inline const QString SelfCheckGroup = QStringLiteral("自主檢查");
inline const QStringList SelfCheckLines = {
    QStringLiteral("A."
                   "製造、儲存及處理公共危險物品合計達管制量30倍以上場所之管理權人，應遴用保安監督人並責由保安監督人訂"
                   "定消防防災計畫"),
    QStringLiteral("B.管理權人平時即應準備廠區化學品種類、數量、位置平面圖及搶救必要資訊"),
};
inline const QString FloorPlanGroup = QStringLiteral("平面圖申請");
inline const QString ExistingLegalGroup = QStringLiteral("既設合法");
inline const QString TankGroup = QStringLiteral("儲槽定期檢查規範");
inline const QStringList TankLines = {
    QStringLiteral("1、容量達1萬公秉以上儲存液體公共危險物品之室外儲槽，其管理權人應委託專業機構實施定期檢查"),
    QStringLiteral("2、檢查紀錄至少保存5年"),
    QStringLiteral("3、外部檢查：自儲槽開始使用後滿5年實施，其後每2年實施一次"),
    QStringLiteral("4、內部檢查：自儲槽開始使用後滿10年實施，其後每年實施一次"),
};
inline const QString BoardGroup = QStringLiteral("危害風險標示板");
// An element starting with two spaces is the indented continuation of the numbered item above it;
// the third element continues item 1.
inline const QStringList BoardLines = {
    QStringLiteral("一、消防法第21條之2條規定："),
    QStringLiteral("1."
                   "工廠、儲存化學品之倉庫及儲存場所之管理權人對於具有危害性之化學品，應於該場所明顯位置，設置危害風險"
                   "標示板；危害風險有變動時，"),
    QStringLiteral("  並應即時更新"),
    QStringLiteral(
        "2.前項具有危害性之化學品範圍、項目與危害風險標示板之等級、內容、顏色、大小及設置位置，由中央主管機關公告之"),
    QStringLiteral("二、應檢附文件"),
    QStringLiteral("1."
                   "需設置危害風險標示板者，需檢附危害風險標示板設置照片、危害風險標示板設置平面圖、危害性化學品存放物"
                   "質檢討表及霽嶺市"),
    QStringLiteral("  政府消防局確認轄內事業單位存放具有危害性化學品調查表"),
    QStringLiteral("2."
                   "不需設置危害風險標示板者，需檢附危害性化學品存放物質檢討表及霽嶺市政府消防局確認轄內事業單位存放具"
                   "有危害性化學品調查表"),
};

// ---- the case editor
inline const QString CaseGroup = QStringLiteral("公共危險物品申請案件");
inline const QString SupervisorFrameGroup = QStringLiteral("保安監督人");
// Four job titles in one comma-separated string.
inline const QString SupervisorJobs = QStringLiteral("經理,主任,課長,組長");
inline const QString SupervisorJobsLine = QStringLiteral("保安監督人基本資料之職稱限制管理監督層次之幹部(主管)");
inline const QString SupervisorRetrainLine = QStringLiteral("保安監督人證書到期前三個月參加複訓");
inline const QString InspectorFrameGroup = QStringLiteral("保安檢查員");
inline const QString InspectorRetrainLine = QStringLiteral("保安檢查員證書到期前3個月參加複訓");
inline const QString PlanFrameGroup = QStringLiteral("防災計畫");
inline const QString TrainingFrameGroup = QStringLiteral("編組訓練");
// The choices are one comma-separated string, as are Months (twelve two-digit entries, 01 to 12)
// and Quarters (four entries).
inline const QString TrainingTerms = QStringLiteral("上半年,下半年");
inline const QString TrainingLine = QStringLiteral("事前提報應提早7日前，成果提報應14日內");
inline const QString SelfCheckFrameGroup = QStringLiteral("自主檢查");
inline const QString Months = QStringLiteral("01,02,03,04,05,06,07,08,09,10,11,12");
inline const QString FloorPlanFrameGroup = QStringLiteral("平面圖申請");
inline const QString Quarters = QStringLiteral("第一季,第二季,第三季,第四季");
inline const QString ExistingLegalFrameGroup = QStringLiteral("既設合法");
inline const QString TankFrameGroup = QStringLiteral("儲槽定期檢查");
inline const QString BoardFrameGroup = QStringLiteral("危害風險標示板");

// ---- the certificate hint
inline const QString CertificateExpired = QStringLiteral("證書逾期(超過3年)");
// Returned by certificateHint when the certificate has not expired but the appointment falls after
// the certificate date plus 36 months.
inline const QString AppointedAfterCertificate = QStringLiteral("不得送件(提報日期超過證書日期3年)");
// Returned when neither hint above applies and the appointment lies more than 15 days before
// today.
inline const QString AppointedTooLongAgo = QStringLiteral("逾期送件(提報日期超過任用日期15日)");

// ---- the submission check
inline const QString NoYear = QStringLiteral("未輸入申請年度");
// The submission check adds this to an attachment's line when its kind is in PdfKindNames and its
// name lacks ".pdf".
inline const QString PdfSuffix = QStringLiteral("需是PDF檔");
// The attachment kinds whose files must be PDF documents, by name.
inline const QStringList PdfKindNames = {QStringLiteral("平面圖"), QStringLiteral("檢查紀錄"),
                                         QStringLiteral("危害風險標示板"), QStringLiteral("平面配置圖")};

// ---- the acceptance receipt
inline const QString ReceiptTitle = QStringLiteral("霽嶺市政府消防局辦理公共危險物品申請受理單");
// The receipt block headings, listed in the order receiptCells writes the blocks: supervisor,
// inspector, plan, training, self-check.
inline const QString ReceiptSupervisor = QStringLiteral("保安監督人");
inline const QString ReceiptInspector = QStringLiteral("保安檢查員");
inline const QString ReceiptPlan = QStringLiteral("防災計畫書");
inline const QString ReceiptPlanDate = QStringLiteral("核備日期");
inline const QString ReceiptTraining = QStringLiteral("編組訓練");
inline const QString ReceiptTrainingDate = QStringLiteral("訓練日期");
inline const QString ReceiptSelfCheck = QStringLiteral("自主檢查");
inline const QString ReceiptSelfCheckDate = QStringLiteral("檢查日期");
// Labels the year in both the training block and the self-check block.
inline const QString ReceiptYear = QStringLiteral("年度");
inline const QString ReceiptTerm = QStringLiteral("期別");
inline const QString ReceiptMonth = QStringLiteral("月份");

} // namespace filings::chm::text
