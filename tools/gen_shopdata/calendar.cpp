// Civil-calendar arithmetic for the generator (proleptic Gregorian, no time zones) and the stored
// text forms of its dates.

#include "tools/gen_shopdata/calendar.h"

#include <cstdio>

namespace shopdata {
namespace {

struct Civil {
    int year, month, day;
};

// Days since 1970-01-01 of a civil date, and back (the era-based algorithm).
std::int64_t days_from_civil(int y, int m, int d) {
    // Counts years from March, so January and February belong to the year before and a leap day
    // falls at the year's end.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1, which keeps the year of the era within
    // 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: 1 April gives 31, 1 January gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 is the distance from 0000-03-01 to
    // 1970-01-01. For 1970-01-01 the sum is 4 * 146097 + 135080 = 719468, so the result is 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

Civil civil_from_days(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last term keeps the era's final day,
    // 146096, in year 399 instead of 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// The month must be 1 to 12, as it indexes the table unchecked.
int days_in_month(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0);
}

} // namespace

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Doesn't check the date; a day past the month's end runs on, so 2023-02-30 becomes 2 March.
Day Day::from_civil(int year, int month, int day) {
    return {days_from_civil(year, month, day)};
}

std::optional<Day> Day::parse(std::string_view text) {
    int y = 0, m = 0, d = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // The length was tested first, so these positions exist, and `number` below can rely on
    // finding digits.
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    auto number = [&](size_t from, size_t count) {
        int v = 0;
        for (size_t i = from; i < from + count; ++i)
            v = v * 10 + (text[i] - '0');
        return v;
    };
    y = number(0, 4);
    m = number(5, 2);
    d = number(8, 2);
    // The month's range is tested before days_in_month uses it. 2023-02-29 fails here, as does any
    // year before 1900.
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > days_in_month(y, m))
        return std::nullopt;
    return from_civil(y, m, d);
}

int Day::year() const { return civil_from_days(serial).year; }
int Day::month() const { return civil_from_days(serial).month; }
int Day::day() const { return civil_from_days(serial).day; }

std::string Day::stored() const {
    Civil c = civil_from_days(serial);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d 00:00:00", c.year, c.month, c.day);
    return buffer;
}

std::string Day::compact() const {
    Civil c = civil_from_days(serial);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", c.year, c.month, c.day);
    return buffer;
}

// Drops the century: 20240305 becomes 240305.
std::string Day::compact_short() const {
    return compact().substr(2);
}

std::string Moment::stored() const {
    Civil c = civil_from_days(day.serial);
    char buffer[32];
    // `seconds` counts from midnight: 45296 prints as 12:34:56.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day,
                  seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buffer;
}

} // namespace shopdata
