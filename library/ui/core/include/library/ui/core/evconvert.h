#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

// Conversions from the notations in which window code writes colours, widths and formats.
namespace evconvert {

// Colours are written blue-green-red: 0xFF0000 is blue, 0x0000FF red.
QColor colorFromBgr(quint32 bgr);

// Width of a text in code-page-950 bytes (two per Chinese character). Hot-key marks are not
// removed here; see captionAnsiWidth.
int ansiWidth(const QString &text);

// Width of a caption as shown: every "&" removed, then measured in code-page-950 bytes.
int captionAnsiWidth(const QString &caption);

// Date and time display format ("yyyy/mm/dd hh:nn:ss") to a QDateTime format ("yyyy/MM/dd hh:mm:ss").
// "m"/"mm" right after an hour part means minutes, as does "n"/"nn"; "am/pm" and "ampm" become "AP";
// quoted text stays literal.
QString qtDateTimeFormat(const QString &displayFormat);

// Shows a date-time by a display format ("yyyy/mm/dd hh:nn"); an invalid value shows empty.
QString formatDateTime(const QDateTime &value, const QString &displayFormat);
QString formatDate(const QDate &value, const QString &displayFormat = QStringLiteral("yyyy/mm/dd"));

// A numeric display format ("##,###,##0", "0.00", "##0"), read once.
struct NumberFormat {
    int minIntegerDigits = 0; // "0" placeholders before the decimal point
    int minDecimals = 0;      // "0" placeholders after it
    int maxDecimals = 0;      // "0" and "#" placeholders after it
    bool grouping = false;    // a "," anywhere in the integer part
    QString prefix;           // literal text before the first placeholder
    QString suffix;           // literal text after the last placeholder
};
NumberFormat parseNumberFormat(const QString &displayFormat);

// Formats a value by a numeric display format; an empty format gives the shortest plain text.
// A format with sections ("#,##0;(#,##0);-") uses the second for negatives and the third for zero.
QString formatNumber(double value, const QString &displayFormat);

} // namespace evconvert
