/*
 * Pins the conversion rules by example: texts first, then typed values, and last the assignment
 * into a typed target, which draws on both. Tables feed their rows to the functions in a loop, and
 * SCOPED_TRACE adds the row's text or name to a failure, since the rows share one assertion line.
 * Two overflow rules are kept apart: a text outside the range gives 0, while a typed whole number
 * such as the long 32768 wraps.
 */
#include "runtime/core/convert.h"

#include "runtime/core/error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rt {
namespace {

// Builds an expected value from decimal text, so no binary rounding enters it. The parse result is
// dereferenced unchecked: pass a well-formed number.
Decimal dec(const char* text) { return *Decimal::parse(text); }

TEST(Convert, TextToWholeNumbers)
{
    // One text has two expectations because the range is judged per target: "32768" fits the long
    // but is past 32767, so the integer result is 0 and not a wrapped -32768.
    struct Case {
        const char* text;
        std::int32_t as_long;
        std::int16_t as_integer;
    };
    const std::vector<Case> cases = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"12abc", 0, 0},
        {"1 2", 0, 0},
        {" 12 ", 12, 12},
        {"12", 12, 12},
        {"+7", 7, 7},
        {"-12", -12, -12},
        {"0012", 12, 12},
        {"12.7", 12, 12},   // whole part toward zero
        {"-12.7", -12, -12},
        {".5", 0, 0},
        {"1e3", 1000, 1000},
        {"\t12", 0, 0},     // only blanks are dropped
        {"12\r\n", 0, 0},
        {"-", 0, 0},
        {".", 0, 0},
        {"32767", 32767, 32767},
        {"32768", 32768, 0},          // outside the 16-bit range
        {"-32768", -32768, -32768},
        {"2147483647", 2147483647, 0},
        {"2147483648", 0, 0},         // outside the 32-bit range
        {"99999999999999999999999999999999999999999", 0, 0},
        {"１２", 0, 0},                // full-width digits are not digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text_to_long(c.text), c.as_long);
        EXPECT_EQ(text_to_integer(c.text), c.as_integer);
    }
    // The other widths are tested at their exact limits. For an unsigned type "-1" is out of range
    // and gives 0; it does not become 4294967295.
    EXPECT_EQ(text_to_ulong("4294967295"), 4294967295u);
    EXPECT_EQ(text_to_ulong("-1"), 0u);
    EXPECT_EQ(text_to_uint("65535"), 65535u);
    EXPECT_EQ(text_to_longlong("-9223372036854775808"), INT64_MIN);
}

TEST(Convert, TextToDecimalAndDouble)
{
    EXPECT_EQ(text_to_dec(""), Decimal(0));
    EXPECT_EQ(text_to_dec("abc"), Decimal(0));
    EXPECT_EQ(text_to_dec(" 12.50 "), dec("12.5"));
    EXPECT_EQ(text_to_dec("-0.01"), dec("-0.01"));
    EXPECT_EQ(text_to_dec("1.5e2"), dec("150"));
    EXPECT_EQ(text_to_dec("25E-2"), dec("0.25"));
    EXPECT_EQ(text_to_dec("7."), dec("7"));
    EXPECT_EQ(text_to_double("0.9"), 0.9);
    EXPECT_EQ(text_to_double(" -2.5 "), -2.5);
    // 1e400 is a well-formed number but lies above the largest double, about 1.8e308, so it gives
    // 0 and not infinity.
    EXPECT_EQ(text_to_double("1e400"), 0.0);
    // The C library's strtod accepts inf, nan and hexadecimal, so a conversion that handed it the
    // raw text would fail these three lines.
    EXPECT_EQ(text_to_double("inf"), 0.0);
    EXPECT_EQ(text_to_double("nan"), 0.0);
    EXPECT_EQ(text_to_double("0x10"), 0.0);
    EXPECT_EQ(text_to_real("0.5"), 0.5f);
}

TEST(Convert, IsNumber)
{
    for (const char* text : {"0", "12", " 12 ", "-1.5", "+.5", "5.", "1e5", "1E-5", "007"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(is_number(text));
    }
    // An exponent needs digits on both sides of its letter, so "e5", "1e" and "1e+" fail. A
    // thousands comma is not skipped either.
    for (const char* text : {"", " ", "abc", "12abc", "1.2.3", "e5", "1e", "1e+", "--1", "1,000", "0x1F", "inf", "nan"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(is_number(text));
    }
}

TEST(Convert, TextToDate)
{
    struct Case {
        const char* text;
        bool valid;
        Date date;
    };
    // 2000 is a leap year because it divides by 400; 1900 divides by 100 but not by 400, so it has
    // no 29 February. Both separators must match, and a bad time such as 25:00:00 spoils the whole
    // text although its date part is good.
    const std::vector<Case> cases = {
        {"2024-05-01", true, Date(2024, 5, 1)},
        {"2024/05/01", true, Date(2024, 5, 1)},
        {"2024.5.1", true, Date(2024, 5, 1)},
        {" 2024-5-1 ", true, Date(2024, 5, 1)},
        {"2024-05-01 10:30:00", true, Date(2024, 5, 1)},
        {"2026年12月26日", true, Date(2026, 12, 26)},
        {"2026年1月2日", true, Date(2026, 1, 2)},
        {"2000-02-29", true, Date(2000, 2, 29)},
        {"1899-12-31", true, Date(1899, 12, 31)},
        {"2001-02-29", false, Date()},
        {"1900-02-29", false, Date()},
        {"2024-13-01", false, Date()},
        {"2024-00-10", false, Date()},
        {"2024-05", false, Date()},
        {"2024-05/01", false, Date()},
        {"24-05-01", false, Date()},
        {"20240501", false, Date()},
        {"2024-05-01x", false, Date()},
        {"2024-05-01 25:00:00", false, Date()},
        {"2026年12月26", false, Date()},
        {"", false, Date()},
        {"abc", false, Date()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_date(c.text), c.valid);
        EXPECT_EQ(parse_date(c.text).has_value(), c.valid);
        EXPECT_EQ(text_to_date(c.text), c.date); // a failure gives 1900-01-01
    }
}

TEST(Convert, TextToTimeAndDateTime)
{
    EXPECT_EQ(text_to_time("23:59:00"), Time(23, 59, 0));
    EXPECT_EQ(text_to_time("9:05"), Time(9, 5, 0));
    // The digits after the point are a fraction of a second, not a count of microseconds: .5
    // becomes 500000.
    EXPECT_EQ(text_to_time("10:00:00.5"), Time(10, 0, 0, 500000));
    EXPECT_TRUE(is_time("00:00:00"));
    for (const char* text : {"24:00:00", "12:60:00", "12:00:60", "12", "", "12:00:00.", "12:00:00.1234567", "noon"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(is_time(text));
        EXPECT_EQ(text_to_time(text), Time());
    }
    EXPECT_EQ(text_to_datetime("2024-05-01 23:59:00"), DateTime(Date(2024, 5, 1), Time(23, 59, 0)));
    EXPECT_EQ(text_to_datetime("2024-05-01T08:00:00"), DateTime(Date(2024, 5, 1), Time(8, 0, 0)));
    EXPECT_EQ(text_to_datetime("2024-05-01"), DateTime(Date(2024, 5, 1)));
    // A bad day discards the valid time too: the result is the default datetime, not 1900-01-01
    // 10:00:00.
    EXPECT_EQ(text_to_datetime("2001-02-29 10:00:00"), DateTime());
    // The two parts need a separator; the text is not split after the second digit of the day.
    EXPECT_FALSE(parse_datetime("2024-05-0110:00:00").has_value());
}

TEST(Convert, ValuesToWholeNumbersTakeTheWholePartThenWrap)
{
    struct Case {
        const char* name;
        Value v;
        std::int16_t integer;
        std::int32_t as_long;
    };
    // The fraction goes first, then the value wraps: 40000.9 becomes 40000, which the long keeps,
    // and 40000 - 65536 = -25536 as an integer. NaN and 1e300 give 0 instead, as casting them
    // straight to an integer type is undefined in C++.
    const std::vector<Case> cases = {
        {"decimal 12.5", Value(dec("12.5")), 12, 12},
        {"decimal -12.5", Value(dec("-12.5")), -12, -12},
        {"decimal -1.5", Value(dec("-1.5")), -1, -1},
        {"double 2.99", Value(2.99), 2, 2},
        {"double -0.5", Value(-0.5), 0, 0},
        {"long 32768", Value(std::int32_t{32768}), -32768, 32768},
        {"long 65537", Value(std::int32_t{65537}), 1, 65537},
        {"decimal 40000.9", Value(dec("40000.9")), -25536, 40000},
        {"ulong max", Value(std::uint32_t{4294967295u}), -1, -1},
        {"text 12", Value("12"), 12, 12},
        {"text 12abc", Value("12abc"), 0, 0},
        {"null", Value::null(ValueType::Decimal), 0, 0},
        {"double nan", Value(std::nan("")), 0, 0},
        {"double huge", Value(1e300), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(to_integer(c.v), c.integer);
        EXPECT_EQ(to_long(c.v), c.as_long);
    }
    EXPECT_THROW(to_long(Value(true)), RuntimeError);
    EXPECT_THROW(to_integer(Value(Date())), RuntimeError);
}

TEST(Convert, FloorToIntegerGivesZeroOutsideTheRange)
{
    struct Case {
        const char* name;
        Value v;
        std::int16_t expected;
    };
    // Rounding down comes before the range test, which decides the edge rows: 32767.9 becomes
    // 32767 and stays, but -32768.5 becomes -32769 and gives 0. A long of 40000 also gives 0 here,
    // where to_integer() would wrap it.
    const std::vector<Case> cases = {
        {"7.9", Value(dec("7.9")), 7},
        {"-1.5", Value(dec("-1.5")), -2},
        {"-2", Value(dec("-2.00")), -2},
        {"13 x 0.5", Value(6.5), 6},
        {"-3 x 0.5", Value(-1.5), -2},
        {"32767.9", Value(dec("32767.9")), 32767},
        {"32768", Value(dec("32768")), 0},
        {"-32768.5", Value(-32768.5), 0},
        {"-32768", Value(std::int32_t{-32768}), -32768},
        {"long 40000", Value(std::int32_t{40000}), 0},
        {"null", Value::null(ValueType::Decimal), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(floor_to_integer(c.v), c.expected);
    }
}

TEST(Convert, ValuesToDecimalDoubleAndDates)
{
    EXPECT_EQ(to_dec(Value(0.1)), dec("0.1"));
    // Widened to double, 0.1f is about 0.10000000149, so converting through the double would miss
    // the expected 0.1.
    EXPECT_EQ(to_dec(Value(0.1f)), dec("0.1")); // a real by its own digits, not its double's
    EXPECT_EQ(to_real(Value(1e300)), 0.0f);
    EXPECT_EQ(to_dec(Value(std::int16_t{-3})), Decimal(-3));
    EXPECT_EQ(to_dec(Value("1.25")), dec("1.25"));
    EXPECT_EQ(to_double(Value(dec("0.7"))), 0.7);
    EXPECT_EQ(to_double(Value::null(ValueType::Double)), 0.0);

    DateTime dt(Date(2024, 5, 1), Time(10, 0, 0));
    EXPECT_EQ(to_date(Value(dt)), Date(2024, 5, 1));
    EXPECT_EQ(to_time(Value(dt)), Time(10, 0, 0));
    EXPECT_EQ(to_datetime(Value(Date(2024, 5, 1))), DateTime(Date(2024, 5, 1)));
    EXPECT_EQ(to_date(Value("2024-05-01")), Date(2024, 5, 1));
    EXPECT_EQ(to_date(Value("2001-02-29")), Date());
    EXPECT_EQ(to_datetime(Date(2024, 5, 1), Time(23, 59, 0)), DateTime(Date(2024, 5, 1), Time(23, 59, 0)));
    EXPECT_EQ(date_of(dt), Date(2024, 5, 1));
    EXPECT_EQ(time_of(dt), Time(10, 0, 0));
    EXPECT_THROW(to_date(Value(std::int32_t{1})), RuntimeError);
}

TEST(Convert, AssignmentConversionKeepsNull)
{
    // An untyped null must take on the target's type, and a typed null must change to it, so the
    // type is checked as well as the null state.
    Value n = convert_to(Value(), ValueType::String);
    EXPECT_TRUE(n.is_null());
    EXPECT_EQ(n.type(), ValueType::String);
    EXPECT_EQ(convert_to(Value::null(ValueType::Decimal), ValueType::Long).type(), ValueType::Long);

    EXPECT_EQ(convert_to(Value(std::int32_t{32768}), ValueType::Integer), Value(std::int16_t{-32768}));
    EXPECT_EQ(convert_to(Value(dec("12.5")), ValueType::Long), Value(std::int32_t{12}));
    EXPECT_EQ(convert_to(Value(std::int16_t{5}), ValueType::Decimal), Value(Decimal(5)));
    EXPECT_EQ(convert_to(Value(" 42 "), ValueType::Long), Value(std::int32_t{42}));
    EXPECT_EQ(convert_to(Value(0.75), ValueType::String), Value("0.75"));
    EXPECT_EQ(convert_to(Value(Date(2024, 5, 1)), ValueType::String), Value("2024-05-01"));
    EXPECT_EQ(convert_to(Value("2024-05-01"), ValueType::Date), Value(Date(2024, 5, 1)));
    EXPECT_EQ(convert_to(Value(Date(2024, 5, 1)), ValueType::DateTime), Value(DateTime(Date(2024, 5, 1))));
    EXPECT_EQ(convert_to(Value(DateTime(Date(2024, 5, 1), Time(1, 2, 3))), ValueType::Time), Value(Time(1, 2, 3)));
    // A string is accepted for a blob target, and its characters become the blob's content.
    EXPECT_EQ(convert_to(Value("ab"), ValueType::Blob), Value(Blob{"ab"}));
    EXPECT_EQ(convert_to(Value(std::int32_t{7}), ValueType::None), Value(std::int32_t{7}));

    // Booleans and numbers do not convert in either direction, and a time holds no day to make a
    // date from, unlike a datetime.
    EXPECT_THROW(convert_to(Value(true), ValueType::Long), RuntimeError);
    EXPECT_THROW(convert_to(Value(std::int32_t{1}), ValueType::Boolean), RuntimeError);
    EXPECT_THROW(convert_to(Value(std::int32_t{1}), ValueType::Date), RuntimeError);
    EXPECT_THROW(convert_to(Value(Time()), ValueType::Date), RuntimeError);
}

} // namespace
} // namespace rt
