#pragma once

#include <QByteArray>
#include <QString>

#include "platform/wire/message.h"

// Conversions between Qt values and wire values, shared by the proxies.
namespace services {

platform::wire::Value ansiValue(const QString &text);    // code page 950 bytes
platform::wire::Value unicodeValue(const QString &text); // UTF-8
QByteArray toByteArray(platform::wire::Value &&binary);

} // namespace services
