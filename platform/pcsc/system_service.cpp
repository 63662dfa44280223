#include <PCSC/winscard.h>
#include <PCSC/wintypes.h>

#include "platform/lazylibrary.h"
#include "platform/pcsc/pcsc.h"

namespace platform::pcsc {
namespace {

// pcsc-lite is loaded when a card is first asked for (the health-card login), not at start-up.
platform::LazyLibrary &pcscLibrary()
{
    static platform::LazyLibrary library(FIRE_PCSCLITE_SONAME);
    return library;
}
#define PCSC(name) FIRE_LAZY(pcscLibrary(), name)

// pcsc-lite keeps WinSCard's names, but its DWORD is unsigned long and its handles are
// LONG: every size and header here is pcsc-lite's own (16-byte protocol headers on 64-bit).
class PcscLiteService final : public Service
{
public:
    Result establishContext(Context &context) override
    {
        SCARDCONTEXT handle = 0;
        LONG rv = SCARD_E_NO_SERVICE; // without pcsc-lite there is no smart-card service
        try {
            rv = PCSC(SCardEstablishContext)(SCARD_SCOPE_USER, nullptr, nullptr, &handle);
        } catch (const platform::LazyLibraryError &) {
        }
        context = Context(handle);
        return Result(std::uint32_t(rv));
    }

    Result releaseContext(Context context) override
    {
        return Result(std::uint32_t(PCSC(SCardReleaseContext)(SCARDCONTEXT(context))));
    }

    Result listReaders(Context context, char *buffer, std::uint32_t &length) override
    {
        DWORD size = buffer ? DWORD(length) : 0;
        const LONG rv = PCSC(SCardListReaders)(SCARDCONTEXT(context), nullptr, buffer, &size);
        length = std::uint32_t(size);
        return Result(std::uint32_t(rv));
    }

    Result connect(Context context, const std::string &reader, Card &card, std::uint32_t &active) override
    {
        SCARDHANDLE handle = 0;
        DWORD protocol = 0;
        const LONG rv = PCSC(SCardConnect)(SCARDCONTEXT(context), reader.c_str(), SCARD_SHARE_SHARED, SCARD_PROTOCOL_T1,
                                           &handle, &protocol);
        card = Card(handle);
        active = std::uint32_t(protocol);
        return Result(std::uint32_t(rv));
    }

    Result transmit(Card card, std::uint32_t protocol, const std::uint8_t *command, std::size_t length,
                    std::uint8_t *reply, std::size_t &received) override
    {
        const SCARD_IO_REQUEST send{protocol, sizeof(SCARD_IO_REQUEST)};
        SCARD_IO_REQUEST receive{protocol, sizeof(SCARD_IO_REQUEST)};
        DWORD size = DWORD(received);
        const LONG rv = PCSC(SCardTransmit)(SCARDHANDLE(card), &send, command, DWORD(length), &receive, reply, &size);
        received = rv == SCARD_S_SUCCESS ? std::size_t(size) : 0;
        return Result(std::uint32_t(rv));
    }

    Result disconnect(Card card) override
    {
        return Result(std::uint32_t(PCSC(SCardDisconnect)(SCARDHANDLE(card), SCARD_LEAVE_CARD)));
    }
};

} // namespace

std::unique_ptr<Service> systemService()
{
    return std::make_unique<PcscLiteService>();
}

} // namespace platform::pcsc
