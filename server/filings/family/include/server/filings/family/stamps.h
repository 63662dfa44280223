#pragma once

#include <chrono>
#include <string>

// Time stamps as the providers store them: local civil time "yyyy-MM-dd HH:mm:ss.zzz".
namespace fireserver::filings {

std::string stamp(std::chrono::system_clock::time_point at);
inline std::string stampNow()
{
    return stamp(std::chrono::system_clock::now());
}
// The same moment `days` days earlier (whole days of 24 hours).
inline std::chrono::system_clock::time_point daysBefore(std::chrono::system_clock::time_point at, int days)
{
    return at - std::chrono::hours(24) * days;
}

} // namespace fireserver::filings
