/*
 * Checks the default text of values and the display formats through tables of value, mask and
 * expected text. Most tables go through one helper that calls format(), while the default texts
 * are compared with string_of directly. Single checks after some tables cover what a table of
 * plain texts cannot show: whether a null stays a null string. Texts are converted to UTF-8 before
 * the table comparisons, so a failed case prints readably.
 */
#include "runtime/core/format.h"

#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

#include <vector>

namespace rt {
namespace {

// Builds an exact decimal, so a case does not depend on how a double stores the number. The text
// must parse, since the result is dereferenced unchecked.
Value dec(const char* text) { return Value(*Decimal::parse(text)); }

struct Case {
    Value value;
    const char* format;
    std::string expected;
};

// Runs every row even after a failure, because EXPECT_EQ does not stop the test; the trace names
// the mask and value of the row that failed.
void check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // A null is spelled out here because string_of would give an empty text for it.
        SCOPED_TRACE(test::utf8(std::string(c.format) + " of " + (c.value.is_null() ? "null" : string_of(c.value))));
        EXPECT_EQ(test::utf8(format(c.value, c.format)), test::utf8(c.expected));
    }
}

// Covers the limits of the integer types and the digit rules of doubles: 1.0 / 3 stops at 15
// digits, and 123456789012345678.0 keeps 15 and fills up with zeros. Negative zero must lose its
// sign.
TEST(Format, DefaultText)
{
    struct TextCase {
        Value value;
        const char* expected;
    };
    const std::vector<TextCase> cases = {
        {Value(std::int16_t{-32768}), "-32768"},
        {Value(std::uint16_t{65535}), "65535"},
        {Value(std::int32_t{1234567}), "1234567"},
        {Value(std::uint32_t{4294967295u}), "4294967295"},
        {Value(std::int64_t{-9000000000}), "-9000000000"},
        {dec("12.50"), "12.5"},
        {dec("-0.75"), "-0.75"},
        {dec("1000"), "1000"},
        {Value(70.0 / 100), "0.7"},
        {Value(90.0 / 100), "0.9"},
        {Value(100.0 / 100), "1"},
        {Value(0.1 + 0.2), "0.3"},
        {Value(1.0 / 3), "0.333333333333333"},
        {Value(2.0 / 3), "0.666666666666667"},
        {Value(123456789012345678.0), "123456789012346000"},
        {Value(1e20), "100000000000000000000"},
        {Value(1e-7), "0.0000001"},
        {Value(-2.5), "-2.5"},
        {Value(-0.0), "0"},
        {Value(0.1f), "0.1"},
        {Value(3.14159f), "3.14159"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value("张三 "), "张三 "},
        {Value(Date(2024, 5, 1)), "2024-05-01"},
        {Value(Date(1899, 12, 31)), "1899-12-31"},
        {Value(Time(23, 59, 0)), "23:59:00"},
        {Value(DateTime(Date(2024, 5, 1), Time(9, 5, 7))), "2024-05-01 09:05:07"},
        {Value(Blob{"ab"}), "ab"},
        {Value(), ""},
        {Value::null(ValueType::String), ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(test::utf8(c.expected));
        EXPECT_EQ(test::utf8(string_of(c.value)), test::utf8(c.expected));
    }
    EXPECT_EQ(double_text(0.7), "0.7");
    // The null must survive and also change its type from Decimal to String; an empty text would
    // pass neither check.
    EXPECT_TRUE(to_string_value(Value::null(ValueType::Decimal)).is_null());
    EXPECT_EQ(to_string_value(Value::null(ValueType::Decimal)).type(), ValueType::String);
    EXPECT_EQ(to_string_value(Value(std::int32_t{7})), Value("7"));
}

// Includes the empty mask, which takes the same path as the keyword, and types other than numbers,
// since the keyword is tested before the type is looked at.
TEST(Format, GeneralKeywordInAnyCase)
{
    check({
        {Value(0.7), "[general]", "0.7"},
        {Value(0.7), "[General]", "0.7"},
        {Value(0.7), "[GENERAL]", "0.7"},
        {dec("1234.50"), "[general]", "1234.5"},
        {Value(std::int32_t{-5}), "[general]", "-5"},
        {Value(Date(2024, 5, 1)), "[general]", "2024-05-01"},
        {Value(DateTime(Date(2024, 5, 1), Time(10, 30, 5))), "[General]", "2024-05-01 10:30:05"},
        {Value("abc"), "[general]", "abc"},
        {Value(0.7), "", "0.7"},
    });
}

// Ties go away from zero on both sides: 1.25 gives "1.3" and -1.25 gives "-1.3". A negative value
// that rounds to zero must lose its minus. The nine-place case shows that a real is taken from its
// short text: the binary value of 0.1f would end in 1.
TEST(Format, FixedPlaces)
{
    check({
        {dec("12.5"), "0", "13"},
        {dec("12.4"), "0", "12"},
        {dec("-2.5"), "0", "-3"},
        {dec("-0.4"), "0", "0"},
        {Value(std::int32_t{0}), "0", "0"},
        {dec("0"), "0.0", "0.0"},
        {dec("1.25"), "0.0", "1.3"},
        {dec("-1.25"), "0.0", "-1.3"},
        {Value(3.0), "0.0", "3.0"},
        {dec("12"), "0.00", "12.00"},
        {dec("-0.004"), "0.00", "0.00"},
        {dec("1.005"), "0.00", "1.01"},
        {Value(1.005), "0.00", "1.01"}, // from its 15 significant digits, not the binary value
        {Value(70.0 / 100), "0.00", "0.70"},
        {Value(std::int16_t{-7}), "0.00", "-7.00"},
        {Value(0.1f), "0.000000000", "0.100000000"},
        {dec("123456.785"), "0.00", "123456.79"},
    });
}

// The minus is not counted in the width, so -5 in "0000" is "-0005". Placeholders set a minimum
// and never cut digits: 10000 in "0000" stays whole.
TEST(Format, LeadingZerosAndOptionalDigits)
{
    check({
        {Value(std::int32_t{5}), "0000", "0005"},
        {Value(std::int32_t{10000}), "0000", "10000"},
        {Value(std::int32_t{0}), "0000", "0000"},
        {Value(std::int32_t{-5}), "0000", "-0005"},
        {Value(std::int32_t{0}), "#0", "0"},
        {Value(std::int32_t{42}), "#0", "42"},
        {dec("4.6"), "#0", "5"},
        {Value(std::int32_t{12345}), "#####", "12345"},
        {Value(std::int32_t{123456}), "#####", "123456"},
        {Value(std::int32_t{0}), "#####", ""},
        {Value(std::int32_t{12}), "####", "12"},
    });
}

// 999.5 shows that rounding comes before grouping, since only the rounded 1000 needs a comma. With
// "#" alone before the point, 0.5 in "###,###.00" starts at the point: ".50".
TEST(Format, Grouping)
{
    check({
        {Value(std::int32_t{1234567}), "#,##0", "1,234,567"},
        {Value(std::int32_t{0}), "#,##0", "0"},
        {dec("-1234.5"), "#,##0", "-1,235"},
        {dec("999.5"), "#,##0", "1,000"},
        {Value(std::int32_t{100}), "#,##0", "100"},
        {dec("1234.5"), "#,##0.00", "1,234.50"},
        {dec("0"), "#,##0.00", "0.00"},
        {dec("-0.5"), "#,##0.00", "-0.50"},
        {dec("1234567.891"), "#,##0.00", "1,234,567.89"},
        {Value(1234567.891), "#,##0.00", "1,234,567.89"},
        {Value(std::int32_t{1234}), "#,###", "1,234"},
        {Value(std::int32_t{-1234}), "#,###", "-1,234"},
        {Value(std::int32_t{100}), "#,###", "100"},
        // a value below one shows no whole digit under "#" placeholders
        {Value(std::int32_t{0}), "#,###", ""},
        {dec("0.3"), "#,###", ""},
        {dec("0.5"), "#,###", "1"},
        {dec("1234.5"), "###,###.00", "1,234.50"},
        {dec("0.5"), "###,###.00", ".50"},
        {dec("123456789"), "###,###.00", "123,456,789.00"},
    });
}

// A whole 1 is "100.00%", because the value is a ratio. The last case has a tie that appears only
// after scaling: -0.005 goes to -0.01.
TEST(Format, Percent)
{
    check({
        {Value(0.2534), "0.00%", "25.34%"},
        {dec("0.2534"), "0.00%", "25.34%"},
        {Value(std::int32_t{1}), "0.00%", "100.00%"},
        {Value(0.0), "0.00%", "0.00%"},
        {Value(0.7), "0.00%", "70.00%"},
        {Value(1.0 / 3), "0.00%", "33.33%"},
        {dec("-0.00005"), "0.00%", "-0.01%"},
    });
}

// Covers the choice of section and its fallbacks: a zero with only two sections uses the first,
// and a null without a fourth section is empty. In the negative section the brackets replace the
// minus, and a colour word before them leaves no trace.
TEST(Format, Sections)
{
    check({
        {dec("-5"), "#,##0.00;(#,##0.00)", "(5.00)"},
        {dec("5"), "#,##0.00;(#,##0.00)", "5.00"},
        {dec("-5"), "#,##0.00;[RED](#,##0.00)", "(5.00)"},
        {dec("0"), "0;-0;零", "零"},
        {dec("0"), "0;-0", "0"},
        {Value::null(ValueType::Decimal), "0;-0;0;无", "无"},
        {Value::null(ValueType::Decimal), "0.00", ""},
        {Value("12"), "0.00", "12"}, // a string that is not a date keeps its text
        {dec("3"), "\"共\"0\"条\"", "共3条"},
        {dec("3"), "0 元", "3 元"},
        {Value(1e300), "#,##0.00", "1" + std::string(300, '0')}, // too large for a decimal
    });
    // format() gives "" for this same null and mask; only format_value keeps it a null.
    EXPECT_TRUE(format_value(Value::null(ValueType::Decimal), "0.00").is_null());
    EXPECT_EQ(format_value(Value::null(ValueType::Decimal), "0;-0;0;无"), Value("无"));
    EXPECT_EQ(format_value(dec("2"), "0.00"), Value("2.00"));
}

// The masks with both "mm" uses check that the month and the minutes are told apart by their
// neighbours. "yyyymmdd" has no separators, so tokens must split where the letter changes. Quoted
// "mm" must stay text.
TEST(Format, DateAndTimeMasks)
{
    // The same day with and without a time, so the cases show that a plain date fills time letters
    // with zeros and a datetime drops the time under a date mask.
    const Value d(Date(2024, 5, 1));
    const Value dt(DateTime(Date(2024, 5, 1), Time(10, 30, 5)));
    check({
        {d, "[shortdate]", "2024-05-01"},
        {dt, "[shortdate]", "2024-05-01"},
        {dt, "[ShortDate]", "2024-05-01"},
        {dt, "[time]", "10:30:05"},
        {Value(Time(23, 59, 0)), "[time]", "23:59:00"},
        {dt, "[shortdate] [time]", "2024-05-01 10:30:05"},
        {d, "[shortdate] [time]", "2024-05-01 00:00:00"},
        {d, "yyyy-mm-dd", "2024-05-01"},
        {d, "YYYY-MM-DD", "2024-05-01"},
        {d, "Yyyy-mM-dD", "2024-05-01"},
        {dt, "yyyymmdd", "20240501"},
        {d, "yymmdd", "240501"},
        {Value(Date(2009, 12, 31)), "yymmdd", "091231"},
        {d, "mm-dd", "05-01"},
        {d, "yyyy/mm/dd", "2024/05/01"},
        {d, "yyyy年mm月dd日", "2024年05月01日"},
        {Value(Date(2026, 12, 26)), "yyyy年mm月dd日", "2026年12月26日"},
        {dt, "hh:mm:ss", "10:30:05"},
        {dt, "yyyy-mm-dd hh:mm", "2024-05-01 10:30"},
        {dt, "m/d h:mm", "5/1 10:30"},
        {Value(Date(1899, 12, 31)), "yyyy-mm-dd", "1899-12-31"},
        {Value(DateTime(Date(2024, 5, 1), Time(10, 30, 5, 123456))), "hh:mm:ss.fff", "10:30:05.123"},
        // a GBK character whose second byte is a mask letter ('m') stays as it is
        {d, "yyyy\x81\x6D", "2024\x81\x6D"},
        {d, "yyyy\"mm\"", "2024mm"},
        {Value::null(ValueType::Date), "yyyy-mm-dd", ""},
        // a date text takes a date mask
        {Value("2024-05-01"), "yyyymmdd", "20240501"},
        {Value("2024-05-01 10:30:05"), "[shortdate] [time]", "2024-05-01 10:30:05"},
        {Value("not a date"), "yyyymmdd", "not a date"},
    });
    // A null is settled before any mask is read, so a date keyword makes no difference to it.
    EXPECT_TRUE(format_value(Value::null(ValueType::DateTime), "[shortdate] [time]").is_null());
}

} // namespace
} // namespace rt
