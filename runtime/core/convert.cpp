// Conversions between the script types: the lenient text-to-number and text-to-date rules of the
// runtime, values to fixed-width numbers (whole part, then the width's wrap), and the assignment
// conversion of an untyped value into a typed variable or column.

#include "runtime/core/convert.h"

#include "runtime/core/error.h"
#include "runtime/core/format.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace rt {

namespace {

// Turns script texts and values into numbers, dates and times, and converts a value to a wanted
// type for assignment. Texts go through small readers that move an index along and report failure
// without throwing; the text_to functions then put zero or a default date or time in place of a
// failure. Numeric values bound for a whole type meet in whole_of, which gives 64 bits that the
// caller cuts to its width. convert_to sits on top: it settles null and equal types first, then
// chooses by target and throws where no conversion exists.
std::string_view trim_blanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Unlike std::isdigit this accepts every char, including the negative ones that bytes of Chinese
// text can be.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The parts of a number text: [sign] digits [. digits] [e [sign] digits], at least one digit
// before the exponent.
struct NumberText {
    // A view into the text given to split_number, so it is good only while that text lives.
    std::string_view mantissa; // sign, digits and point
    int exponent{0};
    // Set when the exponent reaches 100000; the number in exponent may then be cut short and must
    // not be used.
    bool exponent_too_large{false};
};

std::optional<NumberText> split_number(std::string_view text)
{
    text = trim_blanks(text);
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (is_digit(text[i]))
            ++digits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass, while ".",
    // "-" and an empty text do not.
    if (digits == 0)
        return std::nullopt;
    NumberText out;
    out.mantissa = text.substr(0, i);
    if (i == text.size())
        return out;
    // Whatever ended the digits must start an exponent, so "12kg" and "1.2.3" are refused. So is
    // "1 000", because blanks are dropped at the ends only.
    if (text[i] != 'e' && text[i] != 'E')
        return std::nullopt;
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // An exponent sign or letter with no digit after it, as in "12e" or "12e+", is no number.
    if (i == text.size())
        return std::nullopt;
    long exponent = 0;
    for (; i < text.size(); ++i) {
        if (!is_digit(text[i]))
            return std::nullopt;
        // Stops adding digits once 100000 is reached, so a long exponent cannot overflow, while
        // the loop still checks the remaining characters. The largest possible value is 99999 * 10
        // + 9 = 999999.
        if (exponent < 100000)
            exponent = exponent * 10 + (text[i] - '0');
    }
    if (exponent >= 100000)
        out.exponent_too_large = true;
    out.exponent = int(negative ? -exponent : exponent);
    return out;
}

// The whole part of a decimal when it lies in [lo, hi], else 0.
template <typename T> T whole_in_range(const Decimal& d)
{
    // The fraction is cut before the range test, so 32767.9 fits a 16-bit integer as 32767, while
    // 32768 gives 0 and does not wrap. The limits pass through int64, which holds those of every
    // type used here.
    Decimal whole = d.truncate(0);
    if (whole < Decimal(std::int64_t(std::numeric_limits<T>::min())) ||
        whole > Decimal(std::int64_t(std::numeric_limits<T>::max())))
        return 0;
    return static_cast<T>(whole.truncated());
}

// Text that is no number and a number out of range both give 0, so the result alone does not tell
// them from a true zero.
template <typename T> T text_to_whole(std::string_view text)
{
    std::optional<Decimal> d = parse_number(text);
    return d ? whole_in_range<T>(*d) : T(0);
}

// A double's whole part toward zero as a 64-bit number; NaN and values beyond 64 bits give 0.
std::int64_t double_whole(double d)
{
    if (!std::isfinite(d))
        return 0;
    double t = std::trunc(d);
    // The bounds are minus and plus 2 to the 63rd. The lower one is itself a 64-bit value and the
    // upper one is not, hence < on one side and >= on the other. A cast from outside the range
    // would be undefined.
    if (t < -9.2233720368547758e18 || t >= 9.2233720368547758e18)
        return 0;
    return static_cast<std::int64_t>(t);
}

// Marked noreturn so that the switch in whole_of can end with this call and needs no value to
// return.
[[noreturn]] void not_a_number(const Value& v)
{
    throw RuntimeError("bad runtime function reference: " + std::string(type_name(v.type())) +
                       " where a number is expected");
}

// The whole part of any numeric or text value as 64 bits (wrapping later to the target width).
std::int64_t whole_of(const Value& v)
{
    // Comes before the type is looked at, so even a null date reads as 0 and does not throw.
    if (v.is_null())
        return 0;
    switch (v.type()) {
    case ValueType::Integer:
        return v.as<std::int16_t>();
    case ValueType::UInt:
        return v.as<std::uint16_t>();
    case ValueType::Long:
        return v.as<std::int32_t>();
    case ValueType::ULong:
        return v.as<std::uint32_t>();
    case ValueType::LongLong:
        return v.as<std::int64_t>();
    case ValueType::Real:
        return double_whole(v.as<float>());
    case ValueType::Double:
        return double_whole(v.as<double>());
    case ValueType::Decimal:
        return v.as<Decimal>().truncated();
    case ValueType::String:
        // Text is read at 64 bits whatever the final width. A string value "70000" taken by
        // to_integer therefore wraps to 70000 - 65536 = 4464, where text_to_integer gives 0 for
        // the same text.
        return text_to_longlong(v.as_string());
    default:
        not_a_number(v);
    }
}

// The result tells whether a blank was passed, which is how the callers know that a time stands
// apart from its date. Only spaces count, not tabs.
bool skip_blanks(std::string_view text, size_t& i)
{
    size_t start = i;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i > start;
}

// 1..max_digits decimal digits at i.
bool read_int(std::string_view text, size_t& i, int min_digits, int max_digits, int& out)
{
    int n = 0;
    int value = 0;
    while (i < text.size() && is_digit(text[i]) && n < max_digits) {
        value = value * 10 + (text[i] - '0');
        ++i;
        ++n;
    }
    // A digit left over after max_digits fails the read and does not start the next field, so the
    // year 20261 is refused and not read as 2026 and 1. The index may have moved by then; the
    // callers give up on failure and do not use it again.
    if (n < min_digits || (i < text.size() && is_digit(text[i])))
        return false;
    out = value;
    return true;
}

bool read_literal(std::string_view text, size_t& i, std::string_view literal)
{
    // substr throws when i lies past the end, so i may be at most text.size(). The comparison is
    // by bytes, so a multi-byte character such as 年 is matched and passed as a whole.
    if (text.substr(i, literal.size()) != literal)
        return false;
    i += literal.size();
    return true;
}

// A date at the start of text[i..]; i moves past it.
std::optional<Date> read_date(std::string_view text, size_t& i)
{
    int y = 0, m = 0, d = 0;
    if (!read_int(text, i, 4, 4, y))
        return std::nullopt;
    if (i < text.size() && (text[i] == '-' || text[i] == '/' || text[i] == '.')) {
        char sep = text[i++];
        // The second separator must equal the first: 2026-12-26 is read and 2026-12/26 is not.
        if (!read_int(text, i, 1, 2, m) || i >= text.size() || text[i] != sep)
            return std::nullopt;
        ++i;
        if (!read_int(text, i, 1, 2, d))
            return std::nullopt;
    } else {
        // The long date form of the date picker: 2026年12月26日
        if (!read_literal(text, i, "年") || !read_int(text, i, 1, 2, m) || !read_literal(text, i, "月") ||
            !read_int(text, i, 1, 2, d) || !read_literal(text, i, "日"))
            return std::nullopt;
    }
    // So far only the number of digits has been checked; whether such a day exists is left to
    // Date::make.
    return Date::make(y, m, d);
}

std::optional<Time> read_time(std::string_view text, size_t& i)
{
    int h = 0, m = 0, s = 0, us = 0;
    if (!read_int(text, i, 1, 2, h) || i >= text.size() || text[i] != ':')
        return std::nullopt;
    ++i;
    if (!read_int(text, i, 1, 2, m))
        return std::nullopt;
    // Seconds are optional, so 14:30 reads as 14:30:00, but a fraction needs seconds before it.
    if (i < text.size() && text[i] == ':') {
        ++i;
        if (!read_int(text, i, 1, 2, s))
            return std::nullopt;
        if (i < text.size() && text[i] == '.') {
            ++i;
            int n = 0;
            while (i < text.size() && is_digit(text[i]) && n < 6) {
                us = us * 10 + (text[i] - '0');
                ++i;
                ++n;
            }
            // A point with no digit after it and a seventh digit are both refused; nothing is
            // rounded.
            if (n == 0 || (i < text.size() && is_digit(text[i])))
                return std::nullopt;
            // Pads the fraction to microseconds: ".25" is read as 25 with n = 2, and four more
            // factors of ten make it 250000.
            for (; n < 6; ++n)
                us *= 10;
        }
    }
    return Time::make(h, m, s, us);
}

} // namespace

bool is_number(std::string_view text) { return split_number(text).has_value(); }

std::optional<Decimal> parse_number(std::string_view text)
{
    std::optional<NumberText> parts = split_number(text);
    if (!parts || parts->exponent_too_large)
        return std::nullopt;
    std::optional<Decimal> m = Decimal::parse(parts->mantissa);
    if (!m)
        return std::nullopt;
    if (parts->exponent == 0)
        return m;
    try {
        // Zero is settled ahead of the exponent limits, so 0e70 is 0 and not a failure.
        if (m->is_zero())
            return Decimal();
        // The limits treat the two ends differently: 1e61 is refused as too large, while 1e-61 is
        // so small that it becomes 0.
        if (parts->exponent > 60)
            return std::nullopt;
        if (parts->exponent < -60)
            return Decimal();
        // The exponent is applied by moving the scale, with no multiplication in binary. 1.5e3 has
        // mantissa 15 and scale 1; the new scale is 1 - 3 = -2, which stands for 15 * 100 = 1500.
        return Decimal::from_parts(m->mantissa(), m->scale() - parts->exponent).normalized();
    } catch (const RuntimeError&) {
        // A number that Decimal refuses ends as an empty result, like the other failures.
        return std::nullopt;
    }
}

std::int16_t text_to_integer(std::string_view text) { return text_to_whole<std::int16_t>(text); }
std::uint16_t text_to_uint(std::string_view text) { return text_to_whole<std::uint16_t>(text); }
std::int32_t text_to_long(std::string_view text) { return text_to_whole<std::int32_t>(text); }
std::uint32_t text_to_ulong(std::string_view text) { return text_to_whole<std::uint32_t>(text); }
std::int64_t text_to_longlong(std::string_view text) { return text_to_whole<std::int64_t>(text); }

Decimal text_to_dec(std::string_view text) { return parse_number(text).value_or(Decimal()); }

double text_to_double(std::string_view text)
{
    // strtod alone would also take hexadecimal, "inf" and "nan", and would stop quietly at
    // trailing letters, so the text must first pass the runtime's own rules.
    if (!is_number(text))
        return 0;
    // Copied because strtod needs a terminating zero, which a view does not promise.
    std::string s(trim_blanks(text));
    double d = std::strtod(s.c_str(), nullptr);
    // A text such as 1e400 passes is_number but overflows to infinity, and gives 0.
    return std::isfinite(d) ? d : 0;
}

float text_to_real(std::string_view text)
{
    double d = text_to_double(text);
    // Compared as doubles before the cast, since casting a finite double beyond the float range is
    // undefined.
    if (std::fabs(d) > double(std::numeric_limits<float>::max()))
        return 0;
    return static_cast<float>(d);
}

std::optional<Date> parse_date(std::string_view text)
{
    text = trim_blanks(text);
    size_t i = 0;
    std::optional<Date> d = read_date(text, i);
    if (!d)
        return std::nullopt;
    if (i == text.size())
        return d;
    // a time after the date is allowed and ignored
    if (!skip_blanks(text, i) || !read_time(text, i) || i != text.size())
        return std::nullopt;
    return d;
}

std::optional<Time> parse_time(std::string_view text)
{
    text = trim_blanks(text);
    size_t i = 0;
    std::optional<Time> t = read_time(text, i);
    if (!t || i != text.size())
        return std::nullopt;
    return t;
}

std::optional<DateTime> parse_datetime(std::string_view text)
{
    text = trim_blanks(text);
    size_t i = 0;
    std::optional<Date> d = read_date(text, i);
    if (!d)
        return std::nullopt;
    if (i == text.size())
        return DateTime(*d);
    // Either blanks or a single T may part date and time, not both: 2026-12-26T10:00 is read, but
    // with a blank before the T read_time meets the letter and fails. parse_date knows only the
    // blanks.
    bool separated = skip_blanks(text, i);
    if (!separated && i < text.size() && text[i] == 'T') {
        ++i;
        separated = true;
    }
    if (!separated)
        return std::nullopt;
    std::optional<Time> t = read_time(text, i);
    if (!t || i != text.size())
        return std::nullopt;
    return DateTime(*d, *t);
}

bool is_date(std::string_view text) { return parse_date(text).has_value(); }
bool is_time(std::string_view text) { return parse_time(text).has_value(); }
// Unreadable text gives the default date, so a caller that must notice bad input has to ask
// is_date first.
Date text_to_date(std::string_view text) { return parse_date(text).value_or(Date()); }
Time text_to_time(std::string_view text) { return parse_time(text).value_or(Time()); }
DateTime text_to_datetime(std::string_view text) { return parse_datetime(text).value_or(DateTime()); }

// The cast keeps the low 16 bits, so a long of 70000 becomes 4464. The other narrow conversions
// below wrap in the same way; -1 as an unsigned integer is 65535.
std::int16_t to_integer(const Value& v) { return static_cast<std::int16_t>(whole_of(v)); }
std::uint16_t to_uint(const Value& v) { return static_cast<std::uint16_t>(whole_of(v)); }
std::int32_t to_long(const Value& v) { return static_cast<std::int32_t>(whole_of(v)); }
std::uint32_t to_ulong(const Value& v) { return static_cast<std::uint32_t>(whole_of(v)); }
std::int64_t to_longlong(const Value& v) { return whole_of(v); }

Decimal to_dec(const Value& v)
{
    if (v.is_null())
        return Decimal();
    switch (v.type()) {
    case ValueType::Real: {
        // through the real's own shortest text, so 0.1 stays 0.1 and not 0.100000001490116
        float f = v.as<float>();
        if (!std::isfinite(f))
            return Decimal::from_double(f); // refuses
        return parse_number(real_text(f)).value_or(Decimal());
    }
    case ValueType::Double:
        return Decimal::from_double(v.as<double>());
    case ValueType::Decimal:
        return v.as<Decimal>();
    case ValueType::String:
        return text_to_dec(v.as_string());
    default:
        // The remaining number types are whole and fit 64 bits, so nothing is lost on the way; a
        // type that is no number throws inside whole_of.
        return Decimal(whole_of(v));
    }
}

double to_double(const Value& v)
{
    if (v.is_null())
        return 0;
    switch (v.type()) {
    case ValueType::Real:
        return v.as<float>();
    case ValueType::Double:
        return v.as<double>();
    case ValueType::Decimal:
        return v.as<Decimal>().to_double();
    case ValueType::String:
        return text_to_double(v.as_string());
    default:
        return double(whole_of(v));
    }
}

float to_real(const Value& v)
{
    // A real is handed back before the range test below, which would turn an infinite one into 0.
    if (v.type() == ValueType::Real && !v.is_null())
        return v.as<float>();
    // Text has its own path, so that both ways of converting it share the limits of text_to_real.
    if (v.type() == ValueType::String && !v.is_null())
        return text_to_real(v.as_string());
    double d = to_double(v);
    if (std::fabs(d) > double(std::numeric_limits<float>::max()))
        return 0; // outside the range of a real
    return static_cast<float>(d);
}

// Rounds down where to_integer drops the fraction: -2.5 gives -3 here and -2 there. A result
// outside 16 bits gives 0 and does not wrap.
std::int16_t floor_to_integer(const Value& v)
{
    if (v.is_null())
        return 0;
    Decimal floor;
    // Reals and doubles stay in binary, because to_dec refuses a value that is not finite and here
    // such a value must give 0.
    if (v.type() == ValueType::Real || v.type() == ValueType::Double) {
        double d = std::floor(to_double(v));
        if (!std::isfinite(d) || d < -32768 || d > 32767)
            return 0;
        return static_cast<std::int16_t>(d);
    }
    Decimal d = to_dec(v);
    floor = d.truncate(0);
    // truncate cuts toward zero, which leaves a negative number with a fraction one too high: -2.5
    // is cut to -2 and lowered to -3, while -2 stays as it is.
    if (d.is_negative() && floor != d)
        floor = floor - Decimal(1);
    if (floor < Decimal(-32768) || floor > Decimal(32767))
        return 0;
    return static_cast<std::int16_t>(floor.truncated());
}

Date to_date(const Value& v)
{
    // A Date has no null, so a null becomes the default date here. convert_to keeps nulls by
    // settling them before it calls this function.
    if (v.is_null())
        return Date();
    switch (v.type()) {
    case ValueType::Date:
        return v.as<Date>();
    case ValueType::DateTime:
        return v.as<DateTime>().date();
    case ValueType::String:
        return text_to_date(v.as_string());
    default:
        throw RuntimeError("bad runtime function reference: " + std::string(type_name(v.type())) +
                           " where a date is expected");
    }
}

Time to_time(const Value& v)
{
    if (v.is_null())
        return Time();
    switch (v.type()) {
    case ValueType::Time:
        return v.as<Time>();
    case ValueType::DateTime:
        return v.as<DateTime>().time();
    case ValueType::String:
        return text_to_time(v.as_string());
    default:
        throw RuntimeError("bad runtime function reference: " + std::string(type_name(v.type())) +
                           " where a time is expected");
    }
}

DateTime to_datetime(const Value& v)
{
    if (v.is_null())
        return DateTime();
    switch (v.type()) {
    case ValueType::DateTime:
        return v.as<DateTime>();
    case ValueType::Date:
        return DateTime(v.as<Date>());
    case ValueType::String:
        return text_to_datetime(v.as_string());
    default:
        throw RuntimeError("bad runtime function reference: " + std::string(type_name(v.type())) +
                           " where a datetime is expected");
    }
}

DateTime to_datetime(const Date& d, const Time& t) { return DateTime(d, t); }

Value convert_to(const Value& v, ValueType target)
{
    // A target without a type takes the value as it stands, and a null keeps the type it had.
    if (target == ValueType::None)
        return v;
    // Null is settled before sources and targets are matched, so a null string converts even to
    // Boolean, where a string with a value would throw.
    if (v.is_null())
        return Value::null(target);
    if (v.type() == target)
        return v;
    // Always throws; it is declared to return a Value so that it can be the other arm of the
    // conditional expressions below.
    auto mismatch = [&]() -> Value {
        throw RuntimeError("cannot convert " + std::string(type_name(v.type())) + " to " +
                           std::string(type_name(target)));
    };
    // Text counts as a numeric source, so a string that is no number is assigned as 0 and raises
    // no mismatch.
    bool numeric_source = v.is_numeric() || v.type() == ValueType::String;
    switch (target) {
    case ValueType::Integer:
        return numeric_source ? Value(to_integer(v)) : mismatch();
    case ValueType::UInt:
        return numeric_source ? Value(to_uint(v)) : mismatch();
    case ValueType::Long:
        return numeric_source ? Value(to_long(v)) : mismatch();
    case ValueType::ULong:
        return numeric_source ? Value(to_ulong(v)) : mismatch();
    case ValueType::LongLong:
        return numeric_source ? Value(to_longlong(v)) : mismatch();
    case ValueType::Real:
        return numeric_source ? Value(to_real(v)) : mismatch();
    case ValueType::Double:
        return numeric_source ? Value(to_double(v)) : mismatch();
    case ValueType::Decimal:
        return numeric_source ? Value(to_dec(v)) : mismatch();
    case ValueType::String:
        if (v.type() == ValueType::Object)
            return mismatch();
        return Value(string_of(v));
    case ValueType::Date:
        if (v.type() == ValueType::DateTime || v.type() == ValueType::String)
            return Value(to_date(v));
        return mismatch();
    case ValueType::Time:
        if (v.type() == ValueType::DateTime || v.type() == ValueType::String)
            return Value(to_time(v));
        return mismatch();
    case ValueType::DateTime:
        if (v.type() == ValueType::Date || v.type() == ValueType::String)
            return Value(to_datetime(v));
        return mismatch();
    case ValueType::Blob:
        if (v.type() == ValueType::String)
            return Value(Blob{v.as_string()});
        return mismatch();
    // Boolean and Object accept only a null or a value already of their type, and both have
    // returned above; no number or text is read as a boolean. None was answered at the top and is
    // listed to complete the switch.
    case ValueType::Boolean:
    case ValueType::Object:
    case ValueType::None:
        break;
    }
    return mismatch();
}

} // namespace rt
