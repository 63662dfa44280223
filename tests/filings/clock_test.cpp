/*
 * FixedClock pins the moment that platform::clock::today, LocalNow and LocalDateTimeRec read; an
 * inner clock overrides the outer until it is destroyed, advanceSeconds moves the pinned moment,
 * and once the outer goes the system clock is read again.
 */
#include <gtest/gtest.h>

#include "library/data/sqlgen.h"
#include "platform/clock.h"

using platform::clock::FixedClock;

TEST(Clock, FixedMomentIsWhatEveryoneReadsUntilItGoes)
{
    const QDateTime before = QDateTime::currentDateTime();
    {
        FixedClock outer(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 750)));
        EXPECT_EQ(platform::clock::today(), QDate(2024, 2, 29));
        EXPECT_EQ(LocalNow(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58))); // no milliseconds
        {
            FixedClock inner(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
            EXPECT_EQ(platform::clock::today(), QDate(2030, 1, 1));
        }
        // 23:59:58.750 plus 2 s passes the leap day's midnight into 1 March, the 750 ms kept.
        outer.advanceSeconds(2);
        EXPECT_EQ(platform::clock::today(), QDate(2024, 3, 1));
        TLocalDateTimeRec rec;
        LocalDateTimeRec(true, rec);
        EXPECT_EQ(rec.Year, 2024);
        EXPECT_EQ(rec.Day, 1);
        EXPECT_EQ(rec.MilliSecond, 750);
    }
    EXPECT_GE(platform::clock::now(), before); // the system clock is back
}
