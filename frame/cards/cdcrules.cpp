/*
 * Holds the pure rules behind the certificate-card login. They map the subject type OID to a card
 * type and that type to the library call for its ID, format the serial and extract the holder's
 * name. They also convert validity fields to Taiwan time and pick a PIN refusal message. None of
 * them touches the card library.
 */
#include "frame/cards/cdcrules.h"

#include <QStringList>
#include <QTimeZone>

namespace cdc {

int cardTypeFromOid(const QString &oid)
{
    static const struct {
        const char *oid;
        int type;
    } table[] = {
        {"2.16.886.1.100.3.1.1", 1},      {"2.16.886.1.100.3.2.2.1.1", 2},  {"2.16.886.1.100.3.2.3.3.1", 3},
        {"2.16.886.1.100.3.2.3.1", 4},    {"2.16.886.1.100.3.2.1.1", 10},   {"2.16.886.1.100.3.2.1.2", 11},
        {"2.16.886.1.100.3.2.2.2.1", 20}, {"2.16.886.1.100.3.2.2.2.2", 21}, {"2.16.886.1.100.3.2.11", 22},
        {"2.16.886.1.100.3.2.49", 23},    {"2.16.886.1.100.3.2.3.4", 24},
    };
    const QString trimmed = oid.trimmed();
    for (const auto &row : table) {
        // Only the input is trimmed and matching is exact; an OID missing from the table gives 0,
        // which cardIdSource maps to None.
        if (trimmed == QLatin1String(row.oid))
            return row.type;
    }
    return 0;
}

CardIdSource cardIdSource(int cardType)
{
    switch (cardType) {
    case 1:
        return CardIdSource::TailOfCitizenId;
    case 2:
    case 3:
    case 4:
        return CardIdSource::UniformOrganizationId;
    case 10:
    case 11:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
        return CardIdSource::EntityOid;
    default:
        return CardIdSource::None;
    }
}

QString serialText(const QByteArray &serial)
{
    return QString::fromLatin1(serial.toHex());
}

QString nameFromSubjectDn(const QString &subjectDn)
{
    QString name;
    const QStringList items = subjectDn.trimmed().split(QLatin1Char(','));
    for (const QString &item : items) {
        // Items are not trimmed. The values of the remaining items are joined with no separator,
        // so C=TW,CN=A,OU=B gives AB; an item without '=' adds nothing.
        if (item.isEmpty() || item == QLatin1String("C=TW") || item.startsWith(QLatin1String("serialNumber=")))
            continue;
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals >= 0)
            name += item.mid(equals + 1);
    }
    return applyNameRules(name);
}

QString applyNameRules(const QString &name)
{
    // Work on code points: a character beyond the BMP is one character, not two.
    QList<uint> chars = name.toUcs4();
    for (uint &c : chars) {
        if (c >= 0x20000)
            c = '?';
    }
    const auto index = [&chars](uint c) { return chars.indexOf(c); };
    // Needs at least 9 characters and all three marks. The text from the first '#' to the first
    // '>' becomes one '?', and at most 255 characters after '>' are kept, so AB#<U+20000>C gives
    // AB?C.
    if (chars.size() >= 9 && index('#') >= 0 && index('<') >= 0 && index('>') >= 0) {
        QList<uint> shortened = chars.mid(0, index('#'));
        shortened.append('?');
        shortened.append(chars.mid(index('>') + 1, 255));
        chars = shortened;
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()), chars.size());
}

QDateTime validityBound(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    // Shifted by a fixed offset, so 16:00 UTC becomes 00:00 of the next day at +08:00.
    return QDateTime(date, time, QTimeZone::utc()).toTimeZone(QTimeZone(kTaiwanOffsetSeconds));
}

std::optional<QString> pinMessage(std::uint32_t result, std::uint32_t statusWord)
{
    switch (result) {
    case 0xDA0000A0:
        if (statusWord == 0x63C2)
            return QStringLiteral("密碼錯誤，剩餘兩次機會");
        if (statusWord == 0x63C1)
            return QStringLiteral("密碼錯誤，剩餘一次機會");
        return std::nullopt;
    case 0xDA0000A4:
        return QStringLiteral("密碼錯誤，卡片已鎖卡");
    case 0xDA0000A2:
        return QStringLiteral("PIN碼長度必須是6~8碼間，不可太長或太短");
    default:
        // Any other result shows the status word as a decimal number.
        return QString::number(statusWord);
    }
}

} // namespace cdc
