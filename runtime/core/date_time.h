#pragma once
// Date, time and datetime of the script language. The default date is 1900-01-01; dates before
// 1900 exist. The Gregorian calendar is used throughout (2000-02-29 exists, 2001-02-29 does not).

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Date {
public:
    constexpr Date() = default; // 1900-01-01
    constexpr Date(int year, int month, int day) : m_year(year), m_month(month), m_day(day) {}
    // Checked construction: no value for a day that does not exist.
    static std::optional<Date> make(int year, int month, int day);
    static bool is_valid(int year, int month, int day);
    static bool is_leap_year(int year);
    static int days_in_month(int year, int month);
    // Days since 1900-01-01 (negative before it) and back.
    std::int64_t serial() const;
    static Date from_serial(std::int64_t serial);

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    // 1 = Sunday .. 7 = Saturday
    int day_number() const;
    Date add_days(std::int64_t days) const { return from_serial(serial() + days); }
    // "yyyy-mm-dd"
    std::string to_iso() const;

    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;

private:
    int m_year{1900};
    int m_month{1};
    int m_day{1};
};

class Time {
public:
    constexpr Time() = default; // 00:00:00
    constexpr Time(int hour, int minute, int second, int microsecond = 0)
        : m_hour(hour), m_minute(minute), m_second(second), m_microsecond(microsecond) {}
    static std::optional<Time> make(int hour, int minute, int second, int microsecond = 0);

    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    int second() const { return m_second; }
    int microsecond() const { return m_microsecond; }
    std::int64_t seconds_of_day() const { return m_hour * 3600 + m_minute * 60 + m_second; }
    // "hh:mm:ss", with ".ffffff" when there are microseconds
    std::string to_iso() const;

    friend bool operator==(const Time&, const Time&) = default;
    friend auto operator<=>(const Time&, const Time&) = default;

private:
    int m_hour{0};
    int m_minute{0};
    int m_second{0};
    int m_microsecond{0};
};

class DateTime {
public:
    constexpr DateTime() = default; // 1900-01-01 00:00:00
    constexpr DateTime(Date date, Time time = {}) : m_date(date), m_time(time) {}

    const Date& date() const { return m_date; }
    const Time& time() const { return m_time; }
    // "yyyy-mm-dd hh:mm:ss[.ffffff]"
    std::string to_iso() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
    friend auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    Date m_date;
    Time m_time;
};

// ISO texts, for logs and test messages.
std::ostream& operator<<(std::ostream& out, const Date& d);
std::ostream& operator<<(std::ostream& out, const Time& t);
std::ostream& operator<<(std::ostream& out, const DateTime& dt);

} // namespace rt
