#pragma once

#include <QString>

// The texts every filing module shows alike, verbatim.
namespace filings::text {

// ---- the module window
inline const QString QueryGroup = QStringLiteral("查詢條件");
inline const QString Read = QStringLiteral("讀取資料");
inline const QString DiagnosticName = QStringLiteral("TEST");
inline const QString ListGroup = QStringLiteral("案件列表");
inline const QString EditCase = QStringLiteral("編輯案件");
inline const QString DeleteCase = QStringLiteral("刪除案件");
inline const QString Receipt = QStringLiteral("受理單");

// A case the editor or the check reads is no longer on the server.
inline const QString NoSuchCase = QStringLiteral("案件不存在或已刪除");
// A received or accepted case without the department's record.
inline const QString NoReceipt = QStringLiteral("受理單號不存在，可能系統未正常受理，請聯絡工程師");

} // namespace filings::text
