#pragma once

// The benchmarks' plain-HTTP client: libcurl, a well-kept client independent of ours, on one
// reused handle and so one kept-alive connection, as our channel keeps. Link CURL::libcurl.

#include <curl/curl.h>

#include <stdexcept>
#include <string>

namespace bench {

class PlainClient
{
public:
    // `readSize`: the size of libcurl's reads; 0 keeps its default of 16 KB.
    explicit PlainClient(long readSize = 0)
    {
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &answer_);
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_TCP_NODELAY, 1L);
        // An answer of status 400 or above is a failed call, not a body.
        curl_easy_setopt(curl_, CURLOPT_FAILONERROR, 1L);
        if (readSize > 0)
            curl_easy_setopt(curl_, CURLOPT_BUFFERSIZE, readSize);
    }
    ~PlainClient() { curl_easy_cleanup(curl_); }
    PlainClient(const PlainClient &) = delete;
    PlainClient &operator=(const PlainClient &) = delete;

    // The answer's body, valid until the next call.
    const std::string &get(const std::string &url)
    {
        answer_.clear();
        curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        if (const CURLcode code = curl_easy_perform(curl_); code != CURLE_OK)
            throw std::runtime_error(std::string("plain GET failed: ") + curl_easy_strerror(code));
        return answer_;
    }
    const std::string &post(const std::string &url, const std::string &body)
    {
        answer_.clear();
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        if (const CURLcode code = curl_easy_perform(curl_); code != CURLE_OK)
            throw std::runtime_error(std::string("plain POST failed: ") + curl_easy_strerror(code));
        return answer_;
    }

private:
    static std::size_t collect(char *data, std::size_t size, std::size_t n, void *user)
    {
        static_cast<std::string *>(user)->append(data, size * n);
        return size * n;
    }

    CURL *curl_ = curl_easy_init();
    std::string answer_;
};

} // namespace bench
