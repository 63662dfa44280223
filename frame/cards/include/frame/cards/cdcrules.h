#pragma once

#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The rules that turn a certificate card's data into the login's fields. Pure functions,
// kept apart from the library calls so that each rule is tested directly.
namespace cdc {

// Which library call reads the card ID of a card type.
enum class CardIdSource { None, TailOfCitizenId, UniformOrganizationId, EntityOid };

// Card type from the certificate's subject type OID (compared after trimming); 0 = unusable.
int cardTypeFromOid(const QString &oid);
CardIdSource cardIdSource(int cardType);

// The serial number bytes as lower-case hexadecimal.
QString serialText(const QByteArray &serial);

// The holder's name from a plain subject DN (C=TW,CN=王小明,serialNumber=1234), with the
// rules for characters beyond the code page applied.
QString nameFromSubjectDn(const QString &subjectDn);

// Characters at or above U+20000 become "?", and a name that spells a rare character as
// "#<U+xxxxx>" keeps the text around it with "?" in its place. Counted in characters.
QString applyNameRules(const QString &name);

// A validity bound of the card (UTC fields as the library gives them) in Taiwan time,
// UTC + 8 hours; invalid when the fields do not make a date and time.
QDateTime validityBound(int year, int month, int day, int hour, int minute, int second);

// Taiwan's offset from UTC, in which the card's dates and the clock are compared.
inline constexpr int kTaiwanOffsetSeconds = 8 * 3600;

// The message for a refused PIN; none for a wrong PIN when the card tells nothing of the
// tries left.
std::optional<QString> pinMessage(std::uint32_t result, std::uint32_t statusWord);

} // namespace cdc
