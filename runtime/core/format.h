#pragma once
// Text of values: the default text (String(value) with no format) and display formats
// (String(value, format) and the DataWindow's column formats).
//
// Default text: whole numbers and decimals as plain digits without grouping ("-1234.5"); a double
// as its shortest text with at most 15 significant digits (70.0/100 -> "0.7", 100.0/100 -> "1",
// 1e20 -> "100000000000000000000"), a real as the shortest text that reads back as the same
// real (0.1 -> "0.1"); boolean "true"/"false"; date
// "yyyy-mm-dd"; time "hh:mm:ss" (with ".ffffff" when it has microseconds); datetime
// "yyyy-mm-dd hh:mm:ss"; a string as itself; a blob its bytes.
//
// Formats: up to four sections separated by ";": positive (and the general one), negative, zero,
// null. A section missing for a value uses the first (a negative number in the first section gets
// a leading "-"). Keywords in brackets, in any letter case: "[general]" the default text,
// "[shortdate]" yyyy-mm-dd, "[time]" hh:mm:ss, "[date]"/"[longdate]" as "[shortdate]".
// Number masks: "0" a digit always shown, "#" a digit shown when significant, "," thousands
// grouping, "." the decimal point, "%" multiplies by 100; other characters and "quoted" or
// \escaped ones are copied before and after the digits (literals between placeholders are
// dropped); bracketed colour words ("[red]") are ignored. Numbers are rounded half away from zero
// from their exact decimal digits (a double through its 15 significant digits), never through
// binary floating point; a double beyond 1e30 shows its default text.
// A number whose whole part is 0 with only "#" before the point shows no whole digits: 0.3 with
// "#,###" is "" and 0.5 with "#,###" is "1".
// Date and time masks: yyyy, yy, mm (month, or minutes after h/hh or before ss), m, dd, d, hh, h,
// ss, s, fff... (fractions of a second), and any other bytes (GBK text such as 年 月 日 too) are
// copied. A date mask on a string value formats the string's date when it is one; any mask on
// a string that is not a date keeps the string.

#include "runtime/core/value.h"

#include <string>
#include <string_view>

namespace rt {

// The default text; null gives "" (use to_string_value to keep null).
std::string string_of(const Value& v);
// The default text as a string value; null stays a null string.
Value to_string_value(const Value& v);
// The text of `v` in `format`; an empty format is the default text. Null gives the fourth section
// when the format has one, otherwise "".
std::string format(const Value& v, std::string_view format);
// As format(), but null (without a null section) stays a null string.
Value format_value(const Value& v, std::string_view format);

// The shortest text of a double with at most 15 significant digits, no exponent.
std::string double_text(double d);
// The shortest text that reads back as the same real (at most 9 significant digits).
std::string real_text(float f);
// A decimal in a number mask ("#,##0.00", "0.00%", "0000", ...).
std::string format_number(const Decimal& d, std::string_view mask);
// A datetime in a date/time mask ("yyyy-mm-dd", "yyyy年mm月dd日", "hh:mm:ss").
std::string format_datetime(const DateTime& dt, std::string_view mask);

} // namespace rt
