#include "frame/cards/nhidata.h"

#include "platform/text/qt/cp950qt.h"

namespace {

// Data bytes the layout needs; the status word follows them.
constexpr qsizetype kDataLength = 57;
constexpr qsizetype kStatusWordLength = 2;

// Removes control characters and blanks at both ends, as the card pads with either.
QByteArray trimmed(QByteArray bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && quint8(bytes[begin]) <= 0x20)
        ++begin;
    while (end > begin && quint8(bytes[end - 1]) <= 0x20)
        --end;
    return bytes.mid(begin, end - begin);
}

QString text(const QByteArray &reply, qsizetype offset, qsizetype length)
{
    return platform::cp950::decode(trimmed(reply.mid(offset, length)));
}

bool allDigits(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (c < '0' || c > '9')
            return false;
    }
    return !bytes.isEmpty();
}

// A date stored as a 3-digit year of the Republic of China era, a month and a day.
std::optional<QString> rocDate(const QByteArray &reply, qsizetype offset)
{
    const QByteArray year = reply.mid(offset, 3);
    if (!allDigits(year))
        return std::nullopt;
    return QStringLiteral("%1/%2/%3")
        .arg(year.toInt() + 1911, 4, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(reply.mid(offset + 3, 2)), QString::fromLatin1(reply.mid(offset + 5, 2)));
}

} // namespace

std::optional<NhiBasicData> parseNhiBasicData(const QByteArray &reply)
{
    if (reply.size() < kDataLength + kStatusWordLength)
        return std::nullopt;
    NhiBasicData data;
    data.cardNumber = text(reply, 0, 12);
    QByteArray name = reply.mid(12, 20);
    name.replace('\0', QByteArray());
    data.name = platform::cp950::decode(trimmed(name));
    data.nationalId = text(reply, 32, 10);
    const auto birthday = rocDate(reply, 42);
    data.sex = QString::fromLatin1(reply.mid(49, 1));
    const auto issueDate = rocDate(reply, 50);
    if (!birthday || !issueDate)
        return std::nullopt;
    data.birthday = *birthday;
    data.issueDate = *issueDate;
    return data;
}
