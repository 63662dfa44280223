#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fireserver {

// Reads how far an HTTP/1.1 request has arrived in the bytes of a connection, as they come:
// each call goes on where the last one stopped, so every byte is examined once however small
// the pieces. A chunked body is checked and joined in place chunk by chunk (its data moved
// down behind the head, its framing dropped), so that the complete request's body lies in
// one piece. Once the request is complete, too large, malformed or refused, that answer stays.
class RequestScan
{
public:
    enum class State { Nothing, Head, Body, Complete, TooLarge, Malformed, Refused };
    struct Result {
        State state = State::Nothing;
        std::size_t length = 0;     // Complete: the request's length in the bytes
        std::size_t bodyAt = 0;     // Complete: where its body starts
        std::size_t bodyLength = 0; // Complete: its length (a chunked body joined in place)
        bool expectsContinue = false;
    };

    // The most a request's line and headers, or a chunked body's trailers, may take.
    static constexpr std::size_t kMaxHead = 64 << 10;

    explicit RequestScan(std::size_t maxBody) : maxBody_(maxBody) {}

    // Goes on through `bytes`, which since the last call have only grown at their end; the
    // scan may move and drop bytes of a chunked body's framing it has read.
    const Result &scan(std::vector<std::uint8_t> &bytes);

    const Result &result() const { return result_; }
    bool finished() const;
    bool headIn() const { return headIn_; }
    // Where the body starts, once the head is in.
    std::size_t bodyAt() const { return bodyAt_; }
    // The whole request's length as its Content-Length declares it, once the head is in (0
    // for a chunked body, whose length is not declared).
    std::size_t declaredLength() const { return headIn_ && !chunked_ ? bodyAt_ + contentLength_ : 0; }
    // Renames the head's Expect header in place (once answered, it is not to be answered
    // again by whoever reads the request next).
    void hideExpect(std::vector<std::uint8_t> &bytes) const;
    // The request cannot be taken in (no room for it): the answer is Refused from now on.
    void refuse();

private:
    bool readHead(std::string_view text, std::size_t headEnd);
    const Result &scanChunked(std::vector<std::uint8_t> &bytes);

    std::size_t maxBody_;
    Result result_;
    bool headIn_ = false;
    std::size_t searched_ = 0;      // no end of the head before here
    std::size_t bodyAt_ = 0;        // once the head is in
    std::size_t contentLength_ = 0; // declared, without chunks
    bool chunked_ = false;
    std::size_t chunkAt_ = 0; // the next chunk's size line
    std::size_t joined_ = 0;  // the end of the chunk data joined so far (behind bodyAt_)
};

} // namespace fireserver
