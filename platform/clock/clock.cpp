/*
 * Holds a replaceable source for now() in a function-local static; an empty source means the
 * system clock. FixedClock saves the previous source, installs a lambda that reads its own moment,
 * and restores the saved source when destroyed, so nested clocks unwind in reverse order.
 */
#include "platform/clock.h"

#include <cstdlib>
#include <ctime>

namespace platform::clock {
namespace {

std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> s;
    return s;
}

} // namespace

QDateTime now()
{
    const auto &s = source();
    return s ? s() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void readZoneOnce()
{
    if (std::getenv("TZ"))
        return;
    ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
}

void setSource(std::function<QDateTime()> s)
{
    source() = std::move(s);
}

FixedClock::FixedClock(const QDateTime &moment) : m_moment(moment), m_previous(source())
{
    source() = [this] { return m_moment; };
}

FixedClock::~FixedClock()
{
    source() = std::move(m_previous);
}

} // namespace platform::clock
