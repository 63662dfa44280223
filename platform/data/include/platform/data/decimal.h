#pragma once

#include <QString>
#include <optional>

// Exact decimals kept as canonical text: optional '-', digits, optional '.' and digits,
// no leading zeros beyond one, no trailing fractional zeros, never "-0".
namespace platform::data::decimal {

// Canonical form of a decimal text (blanks around it allowed; ',' grouping not allowed).
// std::nullopt when the text is not a decimal.
std::optional<QString> canonical(const QString &text);

// Rounds half away from zero to `scale` decimals (canonical result).
QString round(const QString &canonicalText, int scale);

// Number of digits before the decimal point (0 for "0.5").
int integerDigits(const QString &canonicalText);

// Integer part, truncated toward zero; saturates at the 64-bit limits.
qint64 toInt64(const QString &canonicalText);

double toDouble(const QString &canonicalText);

// -1, 0, 1 comparing two canonical texts numerically.
int compare(const QString &a, const QString &b);

// Formats with a display format of '0', '#', ',' and '.' (as "##,###,##0" or "0.00").
QString format(const QString &canonicalText, const QString &pattern);

QString fromDouble(double value, int scale);

} // namespace platform::data::decimal
