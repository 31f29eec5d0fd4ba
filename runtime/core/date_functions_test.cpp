/*
 * Checks the date and time functions against a pinned clock and against fixed dates and times.
 * FixedClock holds the moment for its scope, and the first test ends with the real clock running
 * again, because the setting is shared state that would leak into later tests.
 */
#include "runtime/core/date_functions.h"

#include "runtime/core/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace rt {
namespace {

TEST(DateFunctions, TodayAndNowFollowTheFixedClock)
{
    {
        FixedClock fixed(DateTime(Date(2024, 3, 10), Time(8, 30, 0)));
        EXPECT_TRUE(Clock::is_fixed());
        EXPECT_EQ(today(), Date(2024, 3, 10));
        EXPECT_EQ(now(), Time(8, 30, 0));
        EXPECT_EQ(now_datetime(), DateTime(Date(2024, 3, 10), Time(8, 30, 0)));
        {
            FixedClock inner(DateTime(Date(2001, 2, 28)));
            EXPECT_EQ(today(), Date(2001, 2, 28));
        }
        // Leaving the inner scope must bring back the outer moment, not the real clock, so fixed
        // clocks can nest.
        EXPECT_EQ(today(), Date(2024, 3, 10));
    }
    EXPECT_FALSE(Clock::is_fixed());
    // the real clock answers a plausible valid moment
    DateTime real = Clock::now();
    EXPECT_TRUE(Date::is_valid(real.date().year(), real.date().month(), real.date().day()));
    EXPECT_GE(real.date().year(), 2020);

    // Set this way, no scope ends the fixed moment, so clear_fixed() has to follow.
    Clock::set_fixed(DateTime(Date(1999, 12, 31), Time(23, 59, 59)));
    EXPECT_EQ(Clock::today(), Date(1999, 12, 31));
    Clock::clear_fixed();
    EXPECT_FALSE(Clock::is_fixed());
}

TEST(DateFunctions, RelativeDateAndDaysAfter)
{
    struct Case {
        Date from;
        std::int64_t days;
        Date to;
    };
    const std::vector<Case> cases = {
        {Date(2024, 3, 10), 7, Date(2024, 3, 17)},
        {Date(2024, 12, 28), 7, Date(2025, 1, 4)},
        {Date(2023, 2, 28), 1, Date(2023, 3, 1)},
        {Date(2024, 2, 28), 1, Date(2024, 2, 29)},
        {Date(2024, 3, 10), -30, Date(2024, 2, 9)},
        {Date(2024, 3, 10), 0, Date(2024, 3, 10)},
        {Date(1900, 1, 1), -1, Date(1899, 12, 31)},
        {Date(2024, 1, 1), -32768, Date(1934, 4, 15)},
    };
    // Each row is checked three ways: the step forward, the distance back to the same count, and
    // the distance with its sign turned.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.to_iso() + " + " + std::to_string(c.days));
        EXPECT_EQ(relative_date(c.from, c.days), c.to);
        EXPECT_EQ(days_after(c.from, c.to), c.days);
        EXPECT_EQ(days_after(c.to, c.from), -c.days);
    }
}

TEST(DateFunctions, SecondsAfterAndRelativeTime)
{
    EXPECT_EQ(seconds_after(Time(10, 0, 0), Time(23, 59, 0)), 50340);
    EXPECT_EQ(seconds_after(Time(23, 59, 0), Time(10, 0, 0)), -50340);
    // One day is 86400 seconds and the times differ by 30 - 86340 = -86310, which leaves 90.
    EXPECT_EQ(seconds_after(DateTime(Date(2024, 5, 1), Time(23, 59, 0)), DateTime(Date(2024, 5, 2), Time(0, 0, 30))), 90);
    EXPECT_EQ(relative_time(Time(10, 0, 0), 3661), Time(11, 1, 1));
    EXPECT_EQ(relative_time(Time(10, 0, 0), -36000), Time(0, 0, 0));
    // 86340 + 120 = 86460 is past 86399, the last second of the day, so the result stops there
    // instead of running into the next day.
    EXPECT_EQ(relative_time(Time(23, 59, 0), 120), Time(23, 59, 59));
    EXPECT_EQ(relative_time(Time(0, 0, 10), -11), Time(0, 0, 0));
}

TEST(DateFunctions, Parts)
{
    Date d(2024, 3, 16);
    Time t(23, 5, 9);
    EXPECT_EQ(year(d), 2024);
    EXPECT_EQ(month(d), 3);
    EXPECT_EQ(day(d), 16);
    EXPECT_EQ(day_number(d), 7);
    EXPECT_EQ(hour(t), 23);
    EXPECT_EQ(minute(t), 5);
    EXPECT_EQ(second(t), 9);
}

} // namespace
} // namespace rt
