// The script's date and time functions over typed dates and times; the clock comes from
// rt::Clock so that tests can fix "today".

#include "runtime/core/date_functions.h"

#include "runtime/core/clock.h"

namespace rt {

Date today() { return Clock::now().date(); }

Time now() { return Clock::now().time(); }

DateTime now_datetime() { return Clock::now(); }

Date relative_date(const Date& d, std::int64_t days) { return d.add_days(days); }

std::int64_t days_after(const Date& d1, const Date& d2) { return d2.serial() - d1.serial(); }

std::int64_t seconds_after(const Time& t1, const Time& t2) { return t2.seconds_of_day() - t1.seconds_of_day(); }

std::int64_t seconds_after(const DateTime& dt1, const DateTime& dt2)
{
    return days_after(dt1.date(), dt2.date()) * 86400 + seconds_after(dt1.time(), dt2.time());
}

Time relative_time(const Time& t, std::int64_t seconds)
{
    std::int64_t s = t.seconds_of_day() + seconds;
    if (s < 0)
        return Time(0, 0, 0);
    if (s > 86399)
        return Time(23, 59, 59);
    return Time(int(s / 3600), int(s / 60 % 60), int(s % 60), t.microsecond());
}

} // namespace rt
