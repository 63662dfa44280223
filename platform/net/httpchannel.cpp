#include "platform/net/httpchannel.h"

#include <curl/curl.h>

#include <exception>
#include <mutex>

#include "platform/wire/errors.h"

namespace platform {
namespace {

// State of one post(): the answer being received and the progress reported so far.
struct Transfer {
    explicit Transfer(wire::Bytes &buffer) : answer(buffer) {}

    wire::Bytes &answer;
    CURL *curl = nullptr;
    const HttpChannel::ProgressHandler *progress = nullptr;
    std::exception_ptr handlerError;
    qint64 bodySize = 0;
    qint64 lastSent = -1;
    qint64 lastReceived = -1;
    bool sendingDone = false;
    bool receiving = false;
    bool sized = false;

    void report(ProgressType type, ProgressDirection direction, qint64 transferred, qint64 total)
    {
        if (!*progress || handlerError)
            return;
        try {
            (*progress)(type, direction, transferred, total);
        } catch (...) {
            handlerError = std::current_exception();
        }
    }

    // libcurl reports both directions at once and calls this before it knows the upload
    // size; the body's size is known here, so sending is measured against it.
    void onProgress(qint64 dlTotal, qint64 dlNow, qint64 ulNow)
    {
        if (!sendingDone && ulNow > 0 && ulNow != lastSent) {
            lastSent = ulNow;
            report(ProgressType::InProgress, ProgressDirection::Sending, ulNow, bodySize);
        }
        if (!sendingDone && (ulNow >= bodySize || dlNow > 0 || dlTotal > 0)) {
            sendingDone = true;
            report(ProgressType::Done, ProgressDirection::Sending, bodySize, bodySize);
        }
        if (!receiving && (dlTotal > 0 || dlNow > 0)) {
            receiving = true;
            report(ProgressType::Start, ProgressDirection::Receiving, 0, dlTotal);
        }
        if (receiving && dlNow != lastReceived) {
            lastReceived = dlNow;
            report(ProgressType::InProgress, ProgressDirection::Receiving, dlNow, dlTotal);
        }
    }
};

std::size_t writeAnswer(char *data, std::size_t size, std::size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const std::size_t n = size * count;
    wire::Bytes &answer = transfer->answer;
    if (answer.empty() && !transfer->sized) {
        transfer->sized = true;
        // Size the buffer once from Content-Length instead of growing it piece by piece.
        curl_off_t expected = -1;
        curl_easy_getinfo(transfer->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        if (expected > 0 && expected < (curl_off_t(1) << 31))
            answer.reserve(std::size_t(expected));
    }
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(data);
    answer.insert(answer.end(), bytes, bytes + n);
    return n;
}

int onTransferInfo(void *user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t ulNow)
{
    auto *transfer = static_cast<Transfer *>(user);
    transfer->onProgress(dlTotal, dlNow, ulNow);
    return transfer->handlerError ? 1 : 0; // non-zero stops the transfer
}

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

HttpChannel::HttpChannel(QString targetUrl) : url_(std::move(targetUrl))
{
    initCurlOnce();
}

HttpChannel::~HttpChannel()
{
    if (curl_)
        curl_easy_cleanup(static_cast<CURL *>(curl_));
}

const wire::Bytes &HttpChannel::post(const wire::Bytes &body)
{
    const std::string url = url_.toStdString();
    // A progress handler that calls through this channel would corrupt the running transfer.
    if (busy_)
        throw TransportError(url, "the channel is already in a call");
    busy_ = true;
    struct Release {
        bool &flag;
        ~Release() { flag = false; }
    } release{busy_};

    if (!curl_)
        curl_ = curl_easy_init();
    if (!curl_)
        throw TransportError(url, "libcurl could not be initialised");
    CURL *curl = static_cast<CURL *>(curl_);

    answer_.clear();
    Transfer transfer(answer_);
    transfer.curl = curl;
    transfer.bodySize = qint64(body.size());
    transfer.progress = &progress_;
    char errorText[CURL_ERROR_SIZE] = {};

    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/cbor");
    headers = curl_slist_append(headers, "Expect:"); // no 100-continue round trip
    struct FreeHeaders {
        curl_slist *list;
        ~FreeHeaders() { curl_slist_free_all(list); }
    } freeHeaders{headers};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeAnswer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onTransferInfo);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Answers of a long list run to megabytes: take them in large reads.
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeout_.count()));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(stallTimeout_.count()));

    transfer.report(ProgressType::Start, ProgressDirection::Sending, 0, qint64(body.size()));
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);

    if (transfer.handlerError)
        std::rethrow_exception(transfer.handlerError);
    if (rc != CURLE_OK)
        throw TransportError(url, errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(rc)));

    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200)
        throw TransportError(url, "HTTP status " + std::to_string(status));

    const auto size = qint64(transfer.answer.size());
    if (!transfer.sendingDone)
        transfer.report(ProgressType::Done, ProgressDirection::Sending, qint64(body.size()), qint64(body.size()));
    if (!transfer.receiving)
        transfer.report(ProgressType::Start, ProgressDirection::Receiving, 0, size);
    transfer.report(ProgressType::Done, ProgressDirection::Receiving, size, size);
    if (transfer.handlerError)
        std::rethrow_exception(transfer.handlerError);
    return answer_;
}

} // namespace platform
