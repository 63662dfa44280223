#pragma once

#include <QString>

// How the user logs in. The account login has no way leading to it; only its value is kept.
enum TLoginKind { LkCDC, LkNHI, LkMDC };

// The user ID from a citizen certificate card's ID and holder, by the ID's length: the last
// four characters of a national ID (4) and a full national ID (10) give those four followed
// by the name, an entity OID (more than 15) its last 12 characters, anything else (an 8-digit
// organisation number, an empty ID) the ID unchanged.
QString CitizenCardUserId(const QString &cardId, const QString &holderName);

// The user ID from a health-insurance card: a national ID of exactly 10 characters gives its
// last four followed by the name (the same user ID as the citizen card), anything else the
// ID unchanged.
QString HealthCardUserId(const QString &nationalId, const QString &holderName);

// The national citizen certificate authority's site, linked from the PIN dialog.
inline const QString kCertificateAuthorityUrl = QStringLiteral("https://moica.nat.gov.tw/");
// The tutorial page under the application server's base address.
inline const QString kTutorialPath = QStringLiteral("/Qor");
inline const QString kUserInfoPrefix = QStringLiteral("使用者:");
inline const QString kCannotReadHealthCard = QStringLiteral("無法讀取健保卡資料");
