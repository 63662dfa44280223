#pragma once

#include <QString>
#include <QStringList>

// The statuses of a filing case as stored in its status field. The client writes the first
// two; the department sets the others.
namespace filings::status {

inline const QString Editing = QStringLiteral("編輯中");
inline const QString Applying = QStringLiteral("申請中");
inline const QString Received = QStringLiteral("已收件");
inline const QString Accepted = QStringLiteral("已受理");
inline const QString Returned = QStringLiteral("已退件");

// Equal as code-page-950 text, the form the server stores and compares: a character the code
// page lacks stands as "?" on both sides.
bool same(const QString &a, const QString &b);
bool isOneOf(const QString &status, const QStringList &statuses);

} // namespace filings::status
