#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

// The basic data of a health-insurance card, as its read command returns them.
struct NhiBasicData {
    QString cardNumber;
    QString name;
    QString nationalId;
    QString birthday; // yyyy/mm/dd
    QString sex;
    QString issueDate; // yyyy/mm/dd
};

// Parses the reply of the read command (data bytes followed by the status word). Nothing
// when fewer than 57 data bytes came back or a year is not made of digits. Texts are
// code page 950.
std::optional<NhiBasicData> parseNhiBasicData(const QByteArray &reply);
