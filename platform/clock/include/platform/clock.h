#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

// The local date and time as the windows see them: the defaults of date ranges, the year
// lists, the dates written on submission. Everything asks here instead of the system, so a
// test can fix the moment (FixedClock) and a window shows the same "today" from building to
// saving.
namespace platform::clock {

// The local date and time, with milliseconds.
QDateTime now();
// The local date of now().
QDate today();

// Reads the system's time zone once for the whole process. Without TZ in its environment the C
// library looks at /etc/localtime again at every conversion between local and universal time,
// which every local date and time read or shown makes (a list of dates stats the file once per
// cell); with TZ naming that file it reads it once. Does nothing when TZ is already set. Call it
// first thing in main(), before any thread starts.
void readZoneOnce();

// Replaces the source of now(); an empty function restores the system clock. Not
// thread-safe: set it before windows are made, as tests do.
void setSource(std::function<QDateTime()> source);

// The test double: while it lives, now() answers its moment (which the test may move), then
// the previous source comes back.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime &moment);
    ~FixedClock();
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;

    void set(const QDateTime &moment) { m_moment = moment; }
    void advanceSeconds(qint64 seconds) { m_moment = m_moment.addSecs(seconds); }
    const QDateTime &moment() const { return m_moment; }

private:
    QDateTime m_moment;
    std::function<QDateTime()> m_previous;
};

} // namespace platform::clock
