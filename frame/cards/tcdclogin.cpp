/*
 * Drives the login card through the bound library. FindTokenSlot picks the first slot holding a
 * token. CheckCardType opens that token, reads serial, type, ID, validity and name from the
 * signature certificate, then closes it again. CheckValid compares those bounds with the clock in
 * Taiwan time. VerifyUserPIN repeats both checks before presenting the PIN. Library failures
 * become CardError.
 */
#include "frame/cards/tcdclogin.h"

#include <QTimeZone>

#include "frame/cards/carderror.h"
#include "frame/cards/cdcrules.h"

namespace {

// The library's answers come in buffers of this size.
constexpr std::uint32_t kTextCapacity = 256;

[[noreturn]] void raiseToolFailure()
{
    throw CardError(QStringLiteral("無法正常使用憑證管理工具"));
}

void check(std::uint32_t result)
{
    if (result != HISECURE_OK)
        raiseToolFailure();
}

} // namespace

TCDCLogin::TCDCLogin(CardEnvironment environment)
    : TBaseCDC(environment.programFolder), environment_(std::move(environment))
{}

bool TCDCLogin::FindTokenSlot()
{
    // In: the array's capacity; out: how many slots the library reports. The loop is still capped
    // at the array size in case the count comes back larger.
    std::uint32_t count = std::uint32_t(std::size(slotID));
    check(_GetSlotID(&p11, slotID, &count));
    slotIDNum = kNoSlot;
    for (std::uint32_t i = 0; i < count && i < std::size(slotID); ++i) {
        // Only a return of exactly 1 counts as present. slotIDNum holds the index into slotID, not
        // the slot ID, and stays kNoSlot when no token is found.
        if (_IsTokenPresent(&p11, slotID[i]) == 1) {
            slotIDNum = i;
            return true;
        }
    }
    return false;
}

bool TCDCLogin::CheckCardType(bool bShowMessage)
{
    // Cleared first, so a missing or unreadable card never leaves a previous card's type, ID, name
    // or serial behind.
    FCardType = 0;
    FCardID.clear();
    FCardName.clear();
    FCardSerialNumber.clear();

    if (!FindTokenSlot()) {
        if (bShowMessage)
            throw CardError(QStringLiteral("請確認讀卡機已正確安裝，憑證卡片已可正常讀取。"));
        return false;
    }

    bool result = false;
    try {
        check(_LoginToken(&p11, slotID[slotIDNum], nullptr, nullptr));
        check(_GetSignatureCert(&p11, &sig_cert));
        // A missing certificate is not an error: result stays false and the token is still closed
        // below.
        if (sig_cert)
            result = ReadCardInfo();
    } catch (...) {
        // The reading failed: close what was opened, but report the first failure.
        if (sig_cert)
            _FreeCert(sig_cert);
        sig_cert = nullptr;
        _LogoutToken(&p11);
        throw;
    }
    closeToken();
    return result;
}

void TCDCLogin::closeToken()
{
    // Both release calls run before either result is checked, so a failed FreeCert does not leave
    // the token logged in; the FreeCert failure is reported first.
    std::uint32_t freed = HISECURE_OK;
    if (sig_cert)
        freed = _FreeCert(sig_cert);
    sig_cert = nullptr;
    const std::uint32_t closed = _LogoutToken(&p11);
    check(freed);
    check(closed);
}

QString TCDCLogin::readText(HiSecureGetTextFn getter)
{
    char buffer[kTextCapacity];
    std::uint32_t length = kTextCapacity;
    check(getter(sig_cert, buffer, &length));
    // The library reports the length it needs; a length beyond the buffer is treated as a tool
    // failure instead of being read.
    if (length > kTextCapacity)
        raiseToolFailure();
    return QString::fromUtf8(buffer, qsizetype(length)).trimmed();
}

QDateTime TCDCLogin::readBound(HiSecureGetTimeFn getter)
{
    HiSecureTime time{};
    check(getter(sig_cert, &time));
    // The library counts years from 1900 and months from 0, so year 124, month 0 becomes year
    // 2024, month 1.
    const QDateTime bound =
        cdc::validityBound(time.year + 1900, time.month + 1, time.day, time.hour, time.minute, time.second);
    if (!bound.isValid())
        raiseToolFailure();
    return bound;
}

bool TCDCLogin::ReadCardInfo()
{
    unsigned char serial[kTextCapacity];
    std::uint32_t length = kTextCapacity;
    check(_GetCertSerialNumber(sig_cert, serial, &length));
    if (length > kTextCapacity)
        raiseToolFailure();
    FCardSerialNumber = cdc::serialText(QByteArray(reinterpret_cast<const char *>(serial), qsizetype(length)));

    FCardType = cdc::cardTypeFromOid(readText(_GetSubjectTypeOID));
    switch (cdc::cardIdSource(FCardType)) {
    case cdc::CardIdSource::TailOfCitizenId:
        FCardID = readText(_GetTailOfCitizenID);
        break;
    case cdc::CardIdSource::UniformOrganizationId:
        FCardID = readText(_GetUniformOrganizationID);
        break;
    case cdc::CardIdSource::EntityOid:
        FCardID = readText(_GetEntityOID);
        break;
    case cdc::CardIdSource::None:
        break;
    }

    FCardDate = readBound(_GetNotBefore);
    FLimitDate = readBound(_GetNotAfter);

    char dn[kTextCapacity];
    length = kTextCapacity;
    check(_GetSubjectDN(sig_cert, HISECURE_DN_PLAIN, dn, &length));
    if (length > kTextCapacity)
        raiseToolFailure();
    FCardName = cdc::nameFromSubjectDn(QString::fromUtf8(dn, qsizetype(length)));

    return FCardType != 0;
}

QDateTime TCDCLogin::now() const
{
    const QDateTime current = environment_.clock ? environment_.clock() : QDateTime::currentDateTimeUtc();
    return current.toTimeZone(QTimeZone(cdc::kTaiwanOffsetSeconds));
}

void TCDCLogin::showMessage(const QString &text) const
{
    if (environment_.showMessage)
        environment_.showMessage(text);
}

bool TCDCLogin::CheckValid()
{
    const QDateTime current = now();
    if (current < FCardDate) {
        showMessage(QStringLiteral("系統日期有誤:"));
        return false;
    }
    // The end bound is compared with midnight of today, so a card whose validity ends later today
    // still passes for the rest of the day.
    const QDateTime today(current.date(), QTime(0, 0), current.timeZone());
    if (today > FLimitDate) {
        showMessage(QStringLiteral("卡片使用期限逾期:") + FLimitDate.toString(QStringLiteral("yyyy/MM/dd")));
        return false;
    }
    return true;
}

bool TCDCLogin::VerifyUserPIN(const QByteArray &sPin, bool bLogout, bool bShowMessage)
{
    // CheckCardType finds the slot and reads the card again, so slotIDNum below refers to the card
    // present now.
    if (!CheckCardType() || !CheckValid())
        return false;

    std::uint32_t statusWord = 0;
    const std::uint32_t result = _LoginToken(&p11, slotID[slotIDNum], sPin.constData(), &statusWord);
    if (result == HISECURE_OK) {
        if (bLogout)
            check(_LogoutToken(&p11));
        return true;
    }
    if (bShowMessage) {
        if (const auto message = cdc::pinMessage(result, statusWord))
            showMessage(*message);
    }
    return false;
}
