#pragma once
// Days and moments of the generated shop, and the text forms the database stores them in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shopdata {

// A calendar day, counted from 1970-01-01.
struct Day {
    std::int64_t serial = 0;

    static Day from_civil(int year, int month, int day);
    // 'YYYY-MM-DD', or no value for text that is not a day of the calendar.
    static std::optional<Day> parse(std::string_view text);

    int year() const;
    int month() const;
    int day() const;

    Day plus(std::int64_t days) const { return {serial + days}; }
    std::int64_t minus(Day other) const { return serial - other.serial; }
    auto operator<=>(const Day&) const = default;

    // 'YYYY-MM-DD 00:00:00', the stored form of a date column.
    std::string stored() const;
    // "yyyymmdd" and "yymmdd", as document numbers carry the day.
    std::string compact() const;
    std::string compact_short() const;
};

// A moment: a day and the seconds since its midnight.
struct Moment {
    Day day;
    int seconds = 0;

    auto operator<=>(const Moment&) const = default;
    // 'YYYY-MM-DD HH:MM:SS', the stored form of a datetime column.
    std::string stored() const;
};

bool is_leap_year(int year);

} // namespace shopdata
