#include "requestscan.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>

namespace fireserver {
namespace {

bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string_view textOf(const std::vector<std::uint8_t> &bytes)
{
    return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

} // namespace

bool RequestScan::finished() const
{
    const State s = result_.state;
    return s == State::Complete || s == State::TooLarge || s == State::Malformed || s == State::Refused;
}

void RequestScan::hideExpect(std::vector<std::uint8_t> &bytes) const
{
    if (!headIn_)
        return;
    const std::string_view text = textOf(bytes);
    const std::size_t headEnd = bodyAt_ - 4;
    for (std::size_t at = text.find("\r\n"); at < headEnd; at = text.find("\r\n", at + 2)) {
        if (sameText(text.substr(at + 2, 7), "Expect:"))
            bytes[at + 2] = 'X';
    }
}

void RequestScan::refuse()
{
    result_.state = State::Refused;
}

const RequestScan::Result &RequestScan::scan(std::vector<std::uint8_t> &bytes)
{
    if (finished())
        return result_;
    if (!headIn_) {
        if (bytes.empty())
            return result_;
        const std::string_view text = textOf(bytes);
        const std::size_t headEnd = text.find("\r\n\r\n", searched_ > 3 ? searched_ - 3 : 0);
        if (headEnd == std::string_view::npos) {
            searched_ = bytes.size();
            // Refused only once the head can no longer end within its bound: the bytes so far may
            // hold the first three of its closing CR LF CR LF.
            result_.state = bytes.size() > kMaxHead + 3 ? State::Malformed : State::Head;
            return result_;
        }
        if (headEnd > kMaxHead || !readHead(text, headEnd)) {
            result_.state = State::Malformed;
            return result_;
        }
        headIn_ = true;
        if (!chunked_ && contentLength_ > maxBody_) {
            result_.state = State::TooLarge;
            return result_;
        }
    }
    if (chunked_)
        return scanChunked(bytes);
    const std::size_t length = bodyAt_ + contentLength_;
    if (bytes.size() < length) {
        result_.state = State::Body;
        return result_;
    }
    result_.state = State::Complete;
    result_.length = length;
    result_.bodyAt = bodyAt_;
    result_.bodyLength = contentLength_;
    return result_;
}

// Reads the headers that count for the framing; false when they contradict themselves.
bool RequestScan::readHead(std::string_view text, std::size_t headEnd)
{
    bodyAt_ = headEnd + 4;
    std::optional<std::size_t> contentLength;
    std::size_t line = text.find("\r\n") + 2; // past the request line
    while (line < headEnd + 2) {
        const std::size_t end = text.find("\r\n", line);
        const std::string_view header = text.substr(line, end - line);
        line = end + 2;
        const std::size_t colon = header.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = trimmed(header.substr(0, colon)), value = trimmed(header.substr(colon + 1));
        if (sameText(name, "Content-Length")) {
            std::size_t n = 0;
            const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || p != value.data() + value.size() || (contentLength && *contentLength != n))
                return false;
            contentLength = n;
        } else if (sameText(name, "Transfer-Encoding")) {
            chunked_ = value.size() >= 7 && sameText(value.substr(value.size() - 7), "chunked");
        } else if (sameText(name, "Expect")) {
            result_.expectsContinue = sameText(value, "100-continue");
        }
    }
    contentLength_ = contentLength.value_or(0);
    chunkAt_ = joined_ = bodyAt_;
    return true;
}

// A chunked body: each chunk that has arrived whole is checked and its data moved down behind
// the data before it; complete once its last chunk and trailers are there.
const RequestScan::Result &RequestScan::scanChunked(std::vector<std::uint8_t> &bytes)
{
    const auto stop = [&](State state) -> const Result & {
        // The framing of the chunks joined so far goes, so that the next scan starts at the
        // chunk it waits for.
        if (state == State::Body && joined_ < chunkAt_) {
            bytes.erase(bytes.begin() + std::ptrdiff_t(joined_), bytes.begin() + std::ptrdiff_t(chunkAt_));
            chunkAt_ = joined_;
        }
        result_.state = state;
        return result_;
    };
    for (;;) {
        const std::string_view text = textOf(bytes);
        const std::size_t eol = text.find("\r\n", chunkAt_);
        if (eol == std::string_view::npos)
            // The line may still end within its bound: its last byte so far may be the CR.
            return stop(bytes.size() - chunkAt_ > 1024 + 1 ? State::Malformed : State::Body);
        if (eol - chunkAt_ > 1024)
            return stop(State::Malformed);
        std::size_t size = 0;
        const std::string_view line = text.substr(chunkAt_, eol - chunkAt_);
        const std::string_view hex = trimmed(line.substr(0, line.find(';')));
        const auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), size, 16);
        if (hex.empty() || ec != std::errc() || p != hex.data() + hex.size())
            return stop(State::Malformed);
        if (size == 0) {
            // Trailers, if any, end with an empty line.
            std::size_t end = std::string_view::npos;
            if (bytes.size() >= eol + 4 && text.compare(eol + 2, 2, "\r\n") == 0)
                end = eol + 4;
            else if (const std::size_t t = text.find("\r\n\r\n", eol); t != std::string_view::npos)
                end = t + 4;
            if (end == std::string_view::npos || end - eol > kMaxHead)
                return stop(end != std::string_view::npos || bytes.size() - eol > kMaxHead ? State::Malformed
                                                                                           : State::Body);
            // What follows (a next request) moves up behind the joined body.
            bytes.erase(bytes.begin() + std::ptrdiff_t(joined_), bytes.begin() + std::ptrdiff_t(end));
            result_.state = State::Complete;
            result_.length = joined_;
            result_.bodyAt = bodyAt_;
            result_.bodyLength = joined_ - bodyAt_;
            return result_;
        }
        // A size is weighed against what may still come before it is added, so that no sum
        // of sizes wraps.
        if (size > maxBody_ - (joined_ - bodyAt_))
            return stop(State::TooLarge);
        const std::size_t dataEnd = eol + 2 + size;
        // Data longer than its size is refused, not waited for.
        if (bytes.size() < dataEnd + 2)
            return stop(bytes.size() > dataEnd && bytes[dataEnd] != '\r' ? State::Malformed : State::Body);
        if (bytes[dataEnd] != '\r' || bytes[dataEnd + 1] != '\n')
            return stop(State::Malformed);
        std::memmove(bytes.data() + joined_, bytes.data() + eol + 2, size);
        joined_ += size;
        chunkAt_ = dataEnd + 2;
    }
}

} // namespace fireserver
