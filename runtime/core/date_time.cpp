// Calendar arithmetic for the script's date, time and datetime: validity in the proleptic
// Gregorian calendar, serial day numbers counted from 1900-01-01 (negative before it), day of the
// week and the ISO texts.

#include "runtime/core/date_time.h"

#include <cstdio>
#include <ostream>

namespace rt {

namespace {

// Days from 0000-03-01 style civil counting: days since 1970-01-01 for a Gregorian date.
std::int64_t days_from_civil(std::int64_t y, int m, int d)
{
    // Years start in March here, which puts the leap day at the end: January 2024 counts as part
    // of 2023.
    y -= m <= 2 ? 1 : 0;
    // Subtracting 399 makes the division round down for negative years: -1 gives era -1, not 0.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    // The formula yields the days before a month counted from March: 0 for March, (153 + 2) / 5 =
    // 31 for April, 61 for May.
    std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of days_from_civil(), with the date returned through the references.
void civil_from_days(std::int64_t z, std::int64_t& y, int& m, int& d)
{
    z += 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    // Removes the leap days before dividing. Day 1460 ends the fourth year: 1459 / 365 = 3, where
    // 1460 / 365 would already give 4.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year, so their calendar year is one higher.
    if (m <= 2)
        ++y;
}

const std::int64_t serial_base = days_from_civil(1900, 1, 1);

} // namespace

bool Date::is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int Date::days_in_month(int year, int month)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A wrong month has 0 days, so is_valid() finds no day that fits and needs no month test of
    // its own.
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && is_leap_year(year))
        return 29;
    return days[month - 1];
}

bool Date::is_valid(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && day >= 1 && day <= days_in_month(year, month);
}

std::optional<Date> Date::make(int year, int month, int day)
{
    if (!is_valid(year, month, day))
        return std::nullopt;
    return Date(year, month, day);
}

std::int64_t Date::serial() const { return days_from_civil(m_year, m_month, m_day) - serial_base; }

Date Date::from_serial(std::int64_t serial)
{
    std::int64_t y = 0;
    int m = 0;
    int d = 0;
    civil_from_days(serial + serial_base, y, m, d);
    return Date(int(y), m, d);
}

int Date::day_number() const
{
    // 1900-01-01 was a Monday (2).
    std::int64_t r = (serial() + 1) % 7;
    // The C++ remainder keeps the sign: 1899-12-30 has serial -2, giving -1, then 6, and so 7 for
    // Saturday.
    if (r < 0)
        r += 7;
    return int(r) + 1;
}

std::string Date::to_iso() const
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", m_year, m_month, m_day);
    return buf;
}

std::optional<Time> Time::make(int hour, int minute, int second, int microsecond)
{
    // Hour 24 and second 60 are refused, so neither an end-of-day 24:00:00 nor a leap second can
    // be made here.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || microsecond < 0 ||
        microsecond > 999999)
        return std::nullopt;
    return Time(hour, minute, second, microsecond);
}

std::string Time::to_iso() const
{
    char buf[40];
    // The fraction appears when it is not zero, padded to six digits: 500 microseconds print as
    // .000500.
    if (m_microsecond != 0)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%06d", m_hour, m_minute, m_second, m_microsecond);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", m_hour, m_minute, m_second);
    return buf;
}

std::string DateTime::to_iso() const { return m_date.to_iso() + " " + m_time.to_iso(); }

std::ostream& operator<<(std::ostream& out, const Date& d) { return out << d.to_iso(); }
std::ostream& operator<<(std::ostream& out, const Time& t) { return out << t.to_iso(); }
std::ostream& operator<<(std::ostream& out, const DateTime& dt) { return out << dt.to_iso(); }

} // namespace rt
