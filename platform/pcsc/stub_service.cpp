/*
 * Readers are kept in the order they were added. Connect hands out increasing card handles mapped
 * to the index of a reader, transmit looks up that map, logs the command and runs the reader's
 * card function, and disconnect removes the mapping.
 */
#include <algorithm>
#include <cstring>

#include "platform/pcsc/pcsc.h"

namespace platform::pcsc {

void StubService::addReader(const std::string &name, CardFunction card)
{
    readers_.emplace_back(name, std::move(card));
}

Result StubService::establishContext(Context &context)
{
    // Zeroed before the failure check, so a failed establish leaves the context at 0.
    context = 0;
    if (establishResult_ != kSuccess)
        return establishResult_;
    ++contexts_;
    context = 1;
    return kSuccess;
}

Result StubService::releaseContext(Context)
{
    // The handle is not checked: openContexts reports establishes minus releases.
    --contexts_;
    return kSuccess;
}

Result StubService::listReaders(Context, char *buffer, std::uint32_t &length)
{
    if (readers_.empty())
        return kNoReadersAvailable;
    std::string multi;
    for (const auto &reader : readers_) {
        multi += reader.first;
        multi += '\0';
    }
    // The closing NUL makes, for readers "A" and "B", the 5 bytes "A\0B\0\0".
    multi += '\0';
    if (buffer) {
        // A short buffer gets nothing copied, only the size it needs.
        if (length < multi.size()) {
            length = std::uint32_t(multi.size());
            return kInsufficientBuffer;
        }
        std::memcpy(buffer, multi.data(), multi.size());
    }
    length = std::uint32_t(multi.size());
    return kSuccess;
}

Result StubService::connect(Context, const std::string &reader, Card &card, std::uint32_t &active)
{
    const auto found =
        std::find_if(readers_.begin(), readers_.end(), [&](const auto &entry) { return entry.first == reader; });
    if (found == readers_.end())
        return kUnknownReader;
    if (!found->second)
        return kNoSmartcard;
    // Handles start at 1 and are never reused, so a handle that was disconnected gets kCommError.
    card = nextCard_++;
    active = kProtocolT1;
    connections_[card] = std::size_t(found - readers_.begin());
    return kSuccess;
}

Result StubService::transmit(Card card, std::uint32_t, const std::uint8_t *command, std::size_t length,
                             std::uint8_t *reply, std::size_t &received)
{
    const auto connection = connections_.find(card);
    if (connection == connections_.end())
        return kCommError;
    const auto &reader = readers_[connection->second];
    const Bytes apdu(command, command + length);
    // Logged before the card runs, so a command whose reply is too long is still in the log.
    log_.emplace_back(reader.first, apdu);
    const Bytes answer = reader.second(apdu);
    // `received` is the reply capacity on entry; a longer reply sets it to 0, and the card
    // function has already run.
    if (answer.size() > received) {
        received = 0;
        return kInsufficientBuffer;
    }
    std::copy(answer.begin(), answer.end(), reply);
    received = answer.size();
    return kSuccess;
}

Result StubService::disconnect(Card card)
{
    // Erase returns the number of entries removed, so an unknown or already closed handle gives
    // kCommError.
    return connections_.erase(card) ? kSuccess : kCommError;
}

} // namespace platform::pcsc
