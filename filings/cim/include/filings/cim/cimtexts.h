#pragma once

#include <QString>
#include <QStringList>

// Every text the flammable high-pressure gas windows show, verbatim (blanks and full-width
// characters included), grouped by screen. Texts all three hazardous-materials modules share
// are in filings/family/hazardtexts.h.
namespace filings::cim::text {

// ---- the module window
inline const QString WindowCaption = QStringLiteral("可燃性高壓氣體申請案件");
inline const QString ListTabCaption = QStringLiteral("可燃性高壓氣體申請案件");

// ---- the new-case dialog
inline constexpr int NewDialogHeight = 530;
inline constexpr int NewDialogWidth = 700;
inline const QString TechnicianGroup = QStringLiteral("安全技術人員");
inline const QStringList TechnicianLines = {
    QStringLiteral("Ⅰ.零售業者應設置安全技術人員，執行供氣檢查"),
    QStringLiteral("Ⅱ.設置有效日期為2年"),
};
inline const QString ExistingLegalGroup = QStringLiteral("既設合法");
inline const QStringList ExistingLegalLines = {
    QStringLiteral("既設合法改善計畫書"),
};
inline const QString StorageGroup = QStringLiteral("液化石油氣容儲證明書");
inline const QStringList StorageLines = {
    QStringLiteral("1、液化石油氣分裝場、儲存場所與應設儲存場所之販賣場所之管理權人，應向直轄市、"),
    QStringLiteral("   縣（市）主管機關申請核發液化石油氣儲存場所證明書。"),
    QStringLiteral("2、證明書記載事項有變更時，管理權人應於事實發生之日起一個月內，向直轄市、"),
    QStringLiteral("   縣（市）主管機關申請變更。"),
};
inline const QString InstallerGroup = QStringLiteral("燃氣熱水器承裝業技術士");
inline const QStringList InstallerLines = {
    QStringLiteral("1、使用燃氣熱水器之安裝，非經僱用領有合格證照者，不得為之"),
    QStringLiteral("2、設置有效日期為3年"),
};
// Beside an item only a company certificate may request, for any other user.
inline const QString CompanyCertificateOnly = QStringLiteral("(本項目限定使用工商憑證申請)");

// ---- the case editor
inline const QString CaseGroup = QStringLiteral("可燃性高壓氣體申請案件");
inline const QString TechnicianFrameGroup = QStringLiteral("安全技術人員");
inline const QString ExistingLegalFrameGroup = QStringLiteral("既設合法");
inline const QString StorageFrameGroup = QStringLiteral("液化石油氣容儲證明書");
inline const QString InstallerFrameGroup = QStringLiteral("燃氣熱水器承裝業技術士");
inline const QString Import = QStringLiteral("匯入");
inline const QString Export = QStringLiteral("匯出");

// ---- the submission check
inline const QString ExistingLegalPdfSuffix = QStringLiteral("既設合法需為PDF檔");
inline const QString PdfSuffix = QStringLiteral("需為PDF檔");

// ---- the acceptance receipt
inline const QString ReceiptTitle = QStringLiteral("霽嶺市政府消防局辦理可燃性高壓氣體申請受理單");
inline const QString ReceiptTechnicians = QStringLiteral("安全技術人員");
inline const QString ReceiptExistingLegal = QStringLiteral("既設合法");
inline const QString ReceiptReportDate = QStringLiteral("提報日期");
inline const QString ReceiptStorage = QStringLiteral("液化石油氣容儲證明書");
inline const QString ReceiptInstallers = QStringLiteral("燃氣熱水器承裝業技術士");

} // namespace filings::cim::text
