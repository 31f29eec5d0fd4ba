#pragma once
// Conversions between the script types: text to numbers, dates and times (the lenient rules of
// the runtime's Integer(), Long(), Dec(), Date(), ...), values to the fixed-width numeric types,
// and the assignment conversion of an untyped value into a typed variable or column.
//
// Text to number: blanks (byte 32) before and after the number are ignored; then the whole text
// must be a number: an optional sign, digits with an optional decimal point, and an optional
// exponent ("1e3"). Anything else ("", "abc", "12abc", "1 2") converts to 0. A number with a
// fraction converts to a whole type by its whole part toward zero ("12.7" -> 12, "-12.7" -> -12);
// a number outside the target type's range gives 0.
//
// Text to date: "yyyy-mm-dd", "yyyy/mm/dd", "yyyy.mm.dd" (month and day of one or two digits,
// blanks around ignored), optionally followed by a blank and a time; and the long form
// "yyyy年mm月dd日". A text that is not such a date, or names a day that does not exist
// (2001-02-29), gives no date: the parse_* functions answer nothing, the text_to_* functions give
// the runtime's failure value 1900-01-01 (00:00:00 for a time), and is_date()/is_time() tell the
// two apart.
//
// Text to time: "hh:mm", "hh:mm:ss" or "hh:mm:ss.ffffff" (hour 0-23, one or two digits each).

#include "runtime/core/date_time.h"
#include "runtime/core/decimal.h"
#include "runtime/core/value.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace rt {

// ---- text to number ----
// True when the text is a number by the rule above; empty text is not a number.
bool is_number(std::string_view text);
// The number of a text, no value when the text is not a number. Exact: "0.1" is the decimal 0.1.
std::optional<Decimal> parse_number(std::string_view text);
std::int16_t text_to_integer(std::string_view text);
std::uint16_t text_to_uint(std::string_view text);
std::int32_t text_to_long(std::string_view text);
std::uint32_t text_to_ulong(std::string_view text);
std::int64_t text_to_longlong(std::string_view text);
Decimal text_to_dec(std::string_view text);
double text_to_double(std::string_view text);
float text_to_real(std::string_view text);

// ---- text to date and time ----
std::optional<Date> parse_date(std::string_view text);
std::optional<Time> parse_time(std::string_view text);
// A date text with an optional time ("2024-05-01", "2024-05-01 10:30:00").
std::optional<DateTime> parse_datetime(std::string_view text);
// Null or invalid texts are not dates; callers with a Value test is_null() first.
bool is_date(std::string_view text);
bool is_time(std::string_view text);
Date text_to_date(std::string_view text);         // 1900-01-01 when not a date
Time text_to_time(std::string_view text);         // 00:00:00 when not a time
DateTime text_to_datetime(std::string_view text); // 1900-01-01 00:00:00 when not a datetime

// ---- values to fixed types ----
// Null gives 0 (or the type's default): callers that must keep null test is_null() first or use
// convert_to(). A string converts by the text rules above. A number converts to a whole type by
// its whole part toward zero and then wraps to the width as C++ does when storing
// (to_integer of the long 32768 is -32768). A boolean, date, time, blob or object where a number
// is wanted is a run-time error.
std::int16_t to_integer(const Value& v);
std::uint16_t to_uint(const Value& v);
std::int32_t to_long(const Value& v);
std::uint32_t to_ulong(const Value& v);
std::int64_t to_longlong(const Value& v);
Decimal to_dec(const Value& v); // a double goes through its 15 significant digits
double to_double(const Value& v);
float to_real(const Value& v);
// A number to a 16-bit integer where the script asks for the whole part below: the largest
// whole number not above the value, and 0 when that lies outside -32768..32767 (or for null).
std::int16_t floor_to_integer(const Value& v);

// A date, datetime (its date) or date text; null gives 1900-01-01.
Date to_date(const Value& v);
// A time, datetime (its time) or time text; null gives 00:00:00.
Time to_time(const Value& v);
// A datetime, date (at 00:00:00) or datetime text; null gives 1900-01-01 00:00:00.
DateTime to_datetime(const Value& v);
DateTime to_datetime(const Date& d, const Time& t);
inline Date date_of(const DateTime& dt) { return dt.date(); }
inline Time time_of(const DateTime& dt) { return dt.time(); }

// The assignment conversion of a value into a variable or column of type `target`: null stays
// null (typed `target`); numbers convert among themselves as above; a string converts to a
// number, date, time or datetime by the text rules and any value except a blob or an object
// converts to a string by its default text (rt::string_of); a date becomes a datetime at
// 00:00:00 and a datetime a date or a time. ValueType::None keeps the value as it is.
// Anything else is a run-time error.
Value convert_to(const Value& v, ValueType target);

} // namespace rt
