/*
 * Compares the calendar arithmetic, validity checks, ordering and ISO texts of the date types with
 * fixed expected values. The serial day number is the pivot: it is converted both ways first, then
 * adding days and weekdays are tried across month ends, leap days and dates before 1900. Expected
 * dates come from the unchecked constructor, so a mistyped date in a table is not rejected when it
 * is built.
 */
#include "runtime/core/date_time.h"

#include <gtest/gtest.h>

#include <vector>

namespace rt {
namespace {

TEST(Date, ValidityAroundTheTwentyNinthOfFebruary)
{
    struct Case {
        int y, m, d;
        bool valid;
    };
    // A century year has a 29 February only when divisible by 400: 2000 and 2400 do, 1900 and 2100
    // do not. Years 0 and 10000 fall just outside the accepted range.
    const std::vector<Case> cases = {
        {1900, 2, 29, false}, {2000, 2, 29, true}, {2001, 2, 29, false}, {2004, 2, 29, true},
        {2100, 2, 29, false}, {2400, 2, 29, true}, {2001, 2, 28, true},  {2024, 4, 31, false},
        {2024, 12, 31, true}, {2024, 13, 1, false}, {2024, 0, 1, false}, {2024, 1, 0, false},
        {1899, 12, 31, true}, {1, 1, 1, true},      {0, 1, 1, false},    {10000, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(Date::is_valid(c.y, c.m, c.d), c.valid);
        EXPECT_EQ(Date::make(c.y, c.m, c.d).has_value(), c.valid);
    }
}

TEST(Date, SerialDaysCountFrom1900AndWorkBeforeIt)
{
    struct Case {
        Date date;
        std::int64_t serial;
    };
    // 1900-03-01 is 31 + 28 = 59, as 1900 has no leap day. 2000-01-01 is 100 * 365 plus the 24
    // leap days of 1904 to 1996, so 36524.
    const std::vector<Case> cases = {
        {Date(1900, 1, 1), 0},      {Date(1900, 1, 2), 1},       {Date(1899, 12, 31), -1},
        {Date(1900, 3, 1), 59},     {Date(1901, 1, 1), 365},     {Date(2000, 1, 1), 36524},
        {Date(1800, 1, 1), -36524}, {Date(1600, 3, 1), -109513}, {Date(2024, 2, 29), 45349},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.to_iso());
        EXPECT_EQ(c.date.serial(), c.serial);
        EXPECT_EQ(Date::from_serial(c.serial), c.date);
    }
    // every day of four centuries around 1900 goes there and back
    for (std::int64_t s = -80000; s <= 80000; ++s) {
        Date d = Date::from_serial(s);
        // The round trip alone would also pass if both directions agreed on a day that does not
        // exist.
        ASSERT_TRUE(Date::is_valid(d.year(), d.month(), d.day())) << s;
        ASSERT_EQ(d.serial(), s);
    }
}

TEST(Date, AddDaysCrossesMonthsYearsAndLeapDays)
{
    EXPECT_EQ(Date(2024, 2, 28).add_days(1), Date(2024, 2, 29));
    EXPECT_EQ(Date(2023, 2, 28).add_days(1), Date(2023, 3, 1));
    EXPECT_EQ(Date(1900, 2, 28).add_days(1), Date(1900, 3, 1));
    EXPECT_EQ(Date(2024, 12, 28).add_days(7), Date(2025, 1, 4));
    EXPECT_EQ(Date(2024, 3, 10).add_days(-30), Date(2024, 2, 9));
    EXPECT_EQ(Date(1900, 1, 1).add_days(-1), Date(1899, 12, 31));
    // The span crosses 2100, which has no leap day; counting one would give 17 September.
    EXPECT_EQ(Date(2024, 1, 1).add_days(32767), Date(2113, 9, 18));
}

TEST(Date, DayNumberStartsWithSunday)
{
    EXPECT_EQ(Date(1900, 1, 1).day_number(), 2); // Monday
    EXPECT_EQ(Date(2024, 3, 10).day_number(), 1); // Sunday
    EXPECT_EQ(Date(2024, 3, 16).day_number(), 7); // Saturday
    EXPECT_EQ(Date(1899, 12, 31).day_number(), 1);
    // The serial is negative here and % keeps the sign in C++, so a bare remainder could leave the
    // range 1..7.
    EXPECT_EQ(Date(1776, 7, 4).day_number(), 5); // Thursday
}

TEST(DateTime, IsoTexts)
{
    EXPECT_EQ(Date().to_iso(), "1900-01-01");
    EXPECT_EQ(Date(987, 6, 5).to_iso(), "0987-06-05");
    EXPECT_EQ(Time(9, 5, 7).to_iso(), "09:05:07");
    // Microseconds are padded to six digits; ".120" would read as 120 milliseconds.
    EXPECT_EQ(Time(23, 59, 0, 120).to_iso(), "23:59:00.000120");
    EXPECT_EQ(DateTime(Date(2024, 5, 1), Time(10, 0, 0)).to_iso(), "2024-05-01 10:00:00");
    EXPECT_EQ(DateTime().to_iso(), "1900-01-01 00:00:00");
}

TEST(DateTime, TimeValidityAndOrdering)
{
    EXPECT_TRUE(Time::make(23, 59, 59, 999999).has_value());
    EXPECT_FALSE(Time::make(24, 0, 0).has_value());
    EXPECT_FALSE(Time::make(12, 60, 0).has_value());
    EXPECT_FALSE(Time::make(12, 0, 60).has_value());
    EXPECT_FALSE(Time::make(-1, 0, 0).has_value());
    EXPECT_EQ(Time(23, 59, 0).seconds_of_day(), 86340);

    // The earlier date carries the later time, so this order holds only if the date is compared
    // first.
    DateTime a(Date(2024, 5, 1), Time(23, 59, 0));
    DateTime b(Date(2024, 5, 2), Time(0, 0, 0));
    EXPECT_LT(a, b);
    EXPECT_LE(b, b);
    EXPECT_EQ(b, DateTime(Date(2024, 5, 2)));
    EXPECT_LT(DateTime(Date(2024, 5, 1), Time(10, 0, 0)), DateTime(Date(2024, 5, 1), Time(10, 0, 1)));
}

} // namespace
} // namespace rt
