/*
 * Exercises decimal parsing, printing, rounding, arithmetic, comparison and conversion from and to
 * double, mostly by comparing printed text. Most operands are made from text by one helper, so a
 * parsing fault shows up in the other tests too. Printed text drops trailing fractional zeros, so
 * the stored scale has to be checked separately where it matters.
 */
#include "runtime/core/decimal.h"

#include "runtime/core/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt {
namespace {

// Reports unparsable text as a failure but returns zero, so the calling test goes on without
// reading an empty optional. The fatal ASSERT macros cannot be used here because they need a
// function returning void.
Decimal dec(const char* text)
{
    std::optional<Decimal> d = Decimal::parse(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

TEST(Decimal, ParseRejectsWhatIsNotAPlainNumber)
{
    // A sign counts only as the first character, and at least one digit is required, which is why
    // "-." and "." fail while ".5" and "5." parse.
    for (const char* text : {"", "-", "+", ".", "-.", "1..2", "1.2.3", "abc", "12abc", " 12", "12 ", "1e3", "1,000",
                             "0x10", "--1", "1-"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Decimal::parse(text).has_value());
    }
}

TEST(Decimal, ParseAndPrint)
{
    struct Case {
        const char* text;
        const char* printed;
        int scale;
    };
    // The last column is the scale as parsed, before normalizing: "12.50" keeps scale 2 although
    // it prints as "12.5". The 19th decimal place is not stored; it only decides whether the 18th
    // is rounded up.
    const std::vector<Case> cases = {
        {"0", "0", 0},
        {"-0", "0", 0},
        {"12.50", "12.5", 2},
        {"-12.50", "-12.5", 2},
        {".5", "0.5", 1},
        {"-.75", "-0.75", 2},
        {"+3", "3", 0},
        {"5.", "5", 0},
        {"007.010", "7.01", 3},
        {"0.000000000000000001", "0.000000000000000001", 18},
        // beyond max_scale places: rounded half away from zero
        {"0.0000000000000000005", "0.000000000000000001", 18},
        {"-0.0000000000000000005", "-0.000000000000000001", 18},
        {"0.0000000000000000004", "0", 18},
        {"123456789012345678901234567890", "123456789012345678901234567890", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Decimal d = dec(c.text);
        EXPECT_EQ(d.to_string(), c.printed);
        EXPECT_EQ(d.scale(), c.scale);
    }
    EXPECT_EQ(dec("12.5").to_fixed(2), "12.50");
    // The sign is taken from the rounded mantissa, which is zero here, so no "-0.00" appears.
    EXPECT_EQ(dec("-0.004").to_fixed(2), "0.00");
    EXPECT_EQ(dec("0.005").to_fixed(2), "0.01");
    EXPECT_EQ(dec("7").to_fixed(0), "7");
}

TEST(Decimal, WholeNumbersRoundHalfAwayFromZeroOrTruncate)
{
    struct Case {
        const char* text;
        std::int64_t rounded;
        std::int64_t truncated;
    };
    // Rounding works on the magnitude and restores the sign afterwards, so -2.5 becomes -3. All
    // dropped digits are judged in one step: 0.4999 gives 0, while rounding digit by digit would
    // climb to 0.5 and then 1.
    const std::vector<Case> cases = {
        {"0.5", 1, 0},   {"-0.5", -1, 0}, {"1.5", 2, 1},     {"-1.5", -2, -1}, {"2.5", 3, 2},
        {"-2.5", -3, -2}, {"2.49", 2, 2}, {"-2.49", -2, -2}, {"12.5", 13, 12}, {"0.4999", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dec(c.text).rounded(), c.rounded);
        EXPECT_EQ(dec(c.text).truncated(), c.truncated);
    }
}

TEST(Decimal, RoundAndTruncateToPlaces)
{
    EXPECT_EQ(dec("1.005").round(2).to_string(), "1.01");
    EXPECT_EQ(dec("-1.005").round(2).to_string(), "-1.01");
    EXPECT_EQ(dec("1.0049").round(2).to_string(), "1");
    // Negative places round whole digits: 1250 / 100 leaves 12 remainder 50, which rounds to 13,
    // and scale -2 is then multiplied back out to 1300.
    EXPECT_EQ(dec("1250").round(-2).to_string(), "1300");
    EXPECT_EQ(dec("-1250").round(-2).to_string(), "-1300");
    // Asking for more places than the value has returns it unchanged.
    EXPECT_EQ(dec("1.25").round(5).to_string(), "1.25");
    EXPECT_EQ(dec("-1.259").truncate(2).to_string(), "-1.25");
    EXPECT_EQ(dec("1299").truncate(-2).to_string(), "1200");
}

TEST(Decimal, ArithmeticIsExact)
{
    EXPECT_EQ((dec("0.1") + dec("0.2")).to_string(), "0.3");
    EXPECT_EQ((dec("0.1") + dec("0.2")), dec("0.3"));
    // The operands are first brought to the larger scale: 100 - 99 = 1 at scale 2, hence 0.01.
    EXPECT_EQ((dec("1") - dec("0.99")).to_string(), "0.01");
    EXPECT_EQ((dec("19.99") * dec("3")).to_string(), "59.97");
    EXPECT_EQ((dec("-1.5") * dec("1.5")).to_string(), "-2.25");
    EXPECT_EQ((dec("12.34") * dec("0")).to_string(), "0");
    EXPECT_EQ((-dec("2.5")).to_string(), "-2.5");
    // a product with more than max_scale places is rounded
    EXPECT_EQ((dec("0.000000001") * dec("0.0000000005")).to_string(), "0.000000000000000001");
}

TEST(Decimal, DivisionKeepsMaxScalePlacesRounded)
{
    EXPECT_EQ((dec("1") / dec("3")).to_string(), "0.333333333333333333");
    // Long division yields 18 sixes; the next digit is 6 as well, so the last place goes up to 7.
    EXPECT_EQ((dec("2") / dec("3")).to_string(), "0.666666666666666667");
    EXPECT_EQ((dec("-2") / dec("3")).to_string(), "-0.666666666666666667");
    EXPECT_EQ((dec("25") / dec("2")).to_string(), "12.5");
    EXPECT_EQ((dec("-3") / dec("2")).to_string(), "-1.5");
    // Mantissas 1 and 1 give 1 at scale -3, which becomes 1000 at scale 0.
    EXPECT_EQ((dec("1") / dec("0.001")).to_string(), "1000");
    // The dividend already uses all 18 places, so no further digit is produced and the quotient
    // rounds to zero.
    EXPECT_EQ((dec("0.000000000000000001") / dec("1000")).to_string(), "0");
    EXPECT_EQ((dec("70") / dec("100")).to_string(), "0.7");
    EXPECT_THROW(dec("1") / dec("0"), RuntimeError);
    // A zero divisor is recognised by its mantissa, whatever its scale.
    EXPECT_THROW(dec("1") / dec("0.00"), RuntimeError);
}

TEST(Decimal, ComparisonIgnoresScale)
{
    EXPECT_EQ(dec("1.50"), dec("1.5"));
    EXPECT_LT(dec("1.49"), dec("1.5"));
    EXPECT_LT(dec("-2"), dec("-1.99"));
    EXPECT_GT(dec("0.001"), dec("-1000"));
    // Bringing the large value to scale 18 would exceed 128 bits. The comparison stops there and
    // takes it as the larger magnitude; for the negative pair below, that result is reversed.
    EXPECT_GT(dec("100000000000000000000000000000000000"), dec("0.000000000000000001"));
    EXPECT_LT(dec("-100000000000000000000000000000000000"), dec("-0.000000000000000001"));
    EXPECT_EQ(Decimal(0), dec("-0.00"));
}

TEST(Decimal, OverflowIsARuntimeError)
{
    // The largest mantissa allowed. The sum and the product still fit 128 bits and fail only at
    // the 36-digit limit, as there are no fraction digits left to drop. The quotient fails when
    // its scale of -1 is multiplied out.
    Decimal big = dec("999999999999999999999999999999999999");
    EXPECT_THROW(big + big, RuntimeError);
    EXPECT_THROW(big * dec("10"), RuntimeError);
    EXPECT_THROW(big / dec("0.1"), RuntimeError);
    // Parsing reports too many whole digits as no value instead of throwing.
    EXPECT_FALSE(Decimal::parse("1000000000000000000000000000000000000").has_value());
    // fraction digits give way before the whole part does
    EXPECT_EQ((dec("100000000000000000000000000000") + dec("0.000000000000000001")).to_string(),
              "100000000000000000000000000000");
}

TEST(Decimal, FromDoubleKeepsFifteenSignificantDigits)
{
    struct Case {
        double value;
        const char* text;
    };
    // Fifteen digits hide binary noise: 0.1 + 0.2 is read as 3.00000000000000e-01 and becomes 0.3.
    // With nine whole digits, 123456789.123456789 keeps six places. 1e-20 lies below the 18th
    // place and rounds to zero.
    const std::vector<Case> cases = {
        {0.1, "0.1"},
        {0.7, "0.7"},
        {70.0 / 100, "0.7"},
        {0.1 + 0.2, "0.3"},
        {-1.005, "-1.005"},
        {1.0 / 3, "0.333333333333333"},
        {123456789.123456789, "123456789.123457"},
        {1e20, "100000000000000000000"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {1e-20, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Decimal::from_double(c.value).to_string(), c.text);
    }
    EXPECT_DOUBLE_EQ(dec("0.7").to_double(), 0.7);
    EXPECT_DOUBLE_EQ(dec("-12.25").to_double(), -12.25);
}

} // namespace
} // namespace rt
