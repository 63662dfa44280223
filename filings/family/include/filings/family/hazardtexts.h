#pragma once

#include <QString>

// The texts the three hazardous-materials modules (public hazardous materials, flammable
// high-pressure gas, existing-legal) share on their windows, verbatim; those of every filing
// module are in filings/family/texts.h.
namespace filings::hazard::text {

// ---- the module window
inline const QString Received = QStringLiteral("已收件");
inline const QString ReceivedFrom = QStringLiteral("收件期間");
inline const QString ReceivedTo = QStringLiteral("~");
inline const QString PlaceName = QStringLiteral("場所名稱");
inline const QString PlaceAddress = QStringLiteral("場所地址");
inline const QString NewCase = QStringLiteral("新案件");
inline const QString SubmitCase = QStringLiteral("案件申請");

// ---- the case editor
inline const QString Save = QStringLiteral("儲  存");
inline const QString AttachmentsGroup = QStringLiteral("附件");
inline const QString DeleteAttachment = QStringLiteral("刪除");
inline const QString AddAttachment = QStringLiteral("新增");
inline const QString KindByRightClick = QStringLiteral("請使用右鍵設定附件類別");
inline const QString ViewAttachment = QStringLiteral("查看檔案");
inline const QString SquadSeparator = QStringLiteral(":");

// ---- the submission check
inline const QString NoSquad = QStringLiteral("未輸入申請分隊");
inline const QString NoName = QStringLiteral("未輸入場所名稱");
inline const QString NoAddress = QStringLiteral("未輸入場所地址");
inline const QString NoAttachment = QStringLiteral("未有任何上傳附件");
inline const QString AttachmentPrefix = QStringLiteral("附件:");
inline const QString NoKindSuffix = QStringLiteral("未設定附件類別");
inline const QString FailedSuffix = QStringLiteral("上傳失敗,請刪除後重新上傳");
inline const QString RequiredPrefix = QStringLiteral("必要附件:");
inline const QString RequiredSuffix = QStringLiteral("未上傳");

// ---- the acceptance receipt
inline const QString ReceiptPlaceName = QStringLiteral("場所\n名稱");
inline const QString ReceiptPlaceAddress = QStringLiteral("場所\n地址");
inline const QString ReceiptOwner = QStringLiteral("管理\n權人");

} // namespace filings::hazard::text
