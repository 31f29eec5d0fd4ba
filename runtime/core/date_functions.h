#pragma once
// The script's date and time functions: Today(), Now(), RelativeDate(), DaysAfter(),
// SecondsAfter(), RelativeTime(), the parts of dates and times. Typed arguments: callers handle
// null (the script functions answer null for a null argument) before calling.

#include "runtime/core/date_time.h"

#include <cstdint>

namespace rt {

// The client's date and time (rt::Clock, so tests can fix them).
Date today();
Time now();
DateTime now_datetime();

// `days` days after `d` (before it when negative).
Date relative_date(const Date& d, std::int64_t days);
// Days from d1 to d2: positive when d2 is later.
std::int64_t days_after(const Date& d1, const Date& d2);
// Seconds from t1 to t2: positive when t2 is later.
std::int64_t seconds_after(const Time& t1, const Time& t2);
// Seconds from dt1 to dt2 across days.
std::int64_t seconds_after(const DateTime& dt1, const DateTime& dt2);
// `seconds` seconds after `t`, held within the day: a result past 23:59:59 gives 23:59:59 and
// one before 00:00:00 gives 00:00:00.
Time relative_time(const Time& t, std::int64_t seconds);

inline int year(const Date& d) { return d.year(); }
inline int month(const Date& d) { return d.month(); }
inline int day(const Date& d) { return d.day(); }
inline int hour(const Time& t) { return t.hour(); }
inline int minute(const Time& t) { return t.minute(); }
inline int second(const Time& t) { return t.second(); }
// 1 = Sunday .. 7 = Saturday
inline int day_number(const Date& d) { return d.day_number(); }

} // namespace rt
