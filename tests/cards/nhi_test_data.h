#pragma once

#include <QByteArray>

#include "platform/text/qt/cp950qt.h"

// The basic data of a health-insurance card, laid out as the card returns it (57 bytes,
// before the status word).
struct NhiCardBytes {
    QByteArray cardNumber = "000012345678";
    QByteArray name = platform::cp950::encode(QStringLiteral("王小明")).leftJustified(20, '\0');
    QByteArray nationalId = "A000001234";
    QByteArray birth = "0750309";
    QByteArray sex = "M";
    QByteArray issue = "0990115";

    QByteArray data() const { return cardNumber + name + nationalId + birth + sex + issue; }
    QByteArray reply() const { return data() + QByteArray::fromHex("9000"); }
};
