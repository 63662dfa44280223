/*
 * Formats and steps the local-time stamps that the declaration tables store to the millisecond.
 */
#include "internal.h"

#include <chrono>
#include <cstdio>

namespace fireserver::declarations {

std::string storedTime(const std::tm &tm, int ms)
{
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, which explains these offsets; nextMillisecond
    // undoes them.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return text;
}

std::string clockNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    return storedTime(
        tm, int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000));
}

std::string nextMillisecond(const std::string &stamp)
{
    std::tm tm{};
    int ms = 0;
    if (std::sscanf(stamp.c_str(), "%d-%d-%d %d:%d:%d.%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &ms)
        != 7)
        throw std::invalid_argument("not a stored time: " + stamp);
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // tm_isdst of -1 lets mktime decide daylight saving itself.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    // At .999 the carry moves to the next second, and localtime_r then rolls any minute, hour or
    // day over.
    if (++ms == 1000) {
        ms = 0;
        ++t;
    }
    localtime_r(&t, &tm);
    return storedTime(tm, ms);
}

} // namespace fireserver::declarations
