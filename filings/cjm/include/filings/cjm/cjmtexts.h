#pragma once

#include <QString>

// Every text the existing-legal hazardous-materials windows show beyond the texts the three
// hazardous-materials modules share, verbatim, grouped by screen.
namespace filings::cjm::text {

// ---- the module window (its caption is also the list tab's and the editor's first group's)
inline const QString WindowCaption = QStringLiteral("危險物品既設合法申請");

// ---- the new-case dialog
inline constexpr int NewDialogHeight = 210;
inline constexpr int NewDialogWidth = 600;
inline const QString NewDialogGroup = QStringLiteral("既設合法");
inline const QString NewDialogLine = QStringLiteral("既設合法改善計畫書");

// ---- the case editor
inline const QString ExistingLegalGroup = QStringLiteral("既設合法");

// ---- the submission check
// Attachments of this kind must be PDF files.
inline const QString PdfKindName = QStringLiteral("既設合法");
inline const QString PdfMark = QStringLiteral("pdf");
inline const QString PdfSuffix = QStringLiteral("既設合法需為PDF檔");

// ---- the acceptance receipt
inline const QString ReceiptTitle = QStringLiteral("霽嶺市政府消防局辦理危險物品既設合法申請受理單");
inline const QString ReceiptExistingLegal = QStringLiteral("既設合法");
inline const QString ReceiptReportDate = QStringLiteral("提報日期");

} // namespace filings::cjm::text
