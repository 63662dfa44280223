/*
 * Opens a PC/SC context through the injected service and lists the readers during construction.
 * ReadData connects to one reader, sends two fixed commands and parses the second reply into the
 * holder's fields. The context lives as long as the object, while each read connects and
 * disconnects on its own. Failures during construction raise CardError; failures during a read
 * only make ReadData return false.
 */
#include "frame/cards/tnhicard.h"

#include <array>

#include "frame/cards/carderror.h"
#include "frame/cards/nhidata.h"

namespace {

using platform::pcsc::kSuccess;

// Selects the health-insurance application on the card.
constexpr std::array<std::uint8_t, 21> kSelectApplication = {0x00, 0xA4, 0x04, 0x00, 0x10, 0xD1, 0x58,
                                                             0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
                                                             0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x00};
// Reads the holder's basic data.
constexpr std::array<std::uint8_t, 7> kReadBasicData = {0x00, 0xCA, 0x11, 0x00, 0x02, 0x00, 0x00};
constexpr std::size_t kSelectReplyCapacity = 2;
constexpr std::size_t kBasicDataReplyCapacity = 59;

// A failed step of a read; never leaves ReadData.
struct ReadFailure {
    const char *step;
};

} // namespace

TNHIcard::TNHIcard(std::unique_ptr<platform::pcsc::Service> service) : service_(std::move(service))
{
    if (service_->establishContext(FContext) != kSuccess)
        throw CardError(QStringLiteral("SCardEstablishContext Error"));
    // Set only once the context exists, so the destructor releases only a context that was made.
    contextEstablished_ = true;

    try {
        std::uint32_t length = 0;
        // The first call has no buffer and only reports the length needed; the second call fills a
        // buffer of that length.
        if (service_->listReaders(FContext, nullptr, length) != kSuccess)
            throw CardError(QStringLiteral("SCardListReadersW 1 Error"));
        QByteArray names(qsizetype(length), '\0');
        if (service_->listReaders(FContext, names.data(), length) != kSuccess)
            throw CardError(QStringLiteral("SCardListReadersW 2 Error"));
        // Keeps only as many bytes as the second call reports.
        names.truncate(qsizetype(length));
        // The reader names come as a multi-string ending in extra NULs, so splitting yields empty
        // pieces, which are skipped: "A\0B\0\0" gives A and B.
        for (const QByteArray &name : names.split('\0')) {
            if (!name.isEmpty())
                tsReaderList.append(QString::fromUtf8(name));
        }
    } catch (...) {
        // A constructor that throws runs no destructor, so the context is released here before the
        // error goes on.
        service_->releaseContext(FContext);
        throw;
    }
}

TNHIcard::~TNHIcard()
{
    if (contextEstablished_)
        service_->releaseContext(FContext);
}

bool TNHIcard::ReadData(const QString &sReader)
{
    try {
        readCard(sReader);
        return true;
    } catch (const ReadFailure &) {
        return false;
    }
}

void TNHIcard::readCard(const QString &reader)
{
    platform::pcsc::Card card = 0;
    std::uint32_t protocol = 0;
    if (service_->connect(FContext, reader.toStdString(), card, protocol) != kSuccess)
        throw ReadFailure{"SCardConnectW Error"};

    // The card stays in the reader, as it was, whatever happens below.
    struct Disconnect {
        platform::pcsc::Service &service;
        platform::pcsc::Card card;
        ~Disconnect() { service.disconnect(card); }
    } disconnect{*service_, card};

    // The status word of the selection is not examined: a card without the application
    // answers the read with a short reply, which is refused below.
    std::array<std::uint8_t, kSelectReplyCapacity> selectReply{};
    std::size_t received = selectReply.size();
    if (service_->transmit(card, protocol, kSelectApplication.data(), kSelectApplication.size(), selectReply.data(),
                           received)
        != kSuccess)
        throw ReadFailure{"SCardTransmit Error 1"};

    std::array<std::uint8_t, kBasicDataReplyCapacity> reply{};
    // received is the buffer capacity going in and the reply length coming out, so it is reset
    // because the first transmit may have changed it.
    received = reply.size();
    if (service_->transmit(card, protocol, kReadBasicData.data(), kReadBasicData.size(), reply.data(), received)
        != kSuccess)
        throw ReadFailure{"SCardTransmit Error 2"};

    const auto data = parseNhiBasicData(QByteArray(reinterpret_cast<const char *>(reply.data()), qsizetype(received)));
    if (!data)
        throw ReadFailure{"parse"};
    // The fields are assigned only after a successful parse, so a failed read leaves their
    // previous values.
    sHID = data->cardNumber;
    sName = data->name;
    sCID = data->nationalId;
    sBirthday = data->birthday;
    sSex = data->sex;
    sCDate = data->issueDate;
}
