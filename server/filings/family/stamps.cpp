/*
 * Formats time points as local-time stamps with milliseconds.
 */
#include "server/filings/family/stamps.h"

#include <cstdio>
#include <ctime>

namespace fireserver::filings {

std::string stamp(std::chrono::system_clock::time_point at)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm tm{};
    localtime_r(&t, &tm);
    // For times before the epoch % keeps the sign, e.g. -1 ms gives -1, shifted below to 999.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count() % 1000;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms < 0 ? ms + 1000 : ms));
    return text;
}

} // namespace fireserver::filings
