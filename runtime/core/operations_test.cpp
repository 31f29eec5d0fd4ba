/*
 * Checks the script operators through their public functions, from result types and wrapping to
 * null handling, type errors, comparison and three-valued logic. Small builders make values of an
 * exact numeric type, since the type of an operand decides the type of the result. The broader
 * rules are driven by tables whose rows are run through several related operators, with a trace
 * naming the failing row. Each test builds its own values, so the tests share no state and can run
 * in any order.
 */
#include "runtime/core/operations.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace rt {
namespace {

// The cast picks the script type: i16 makes an integer and i32 a long, where a bare literal would
// leave the choice to overload resolution.
Value i16(int v) { return Value(static_cast<std::int16_t>(v)); }
Value i32(int v) { return Value(static_cast<std::int32_t>(v)); }
// Dereferences the parse result unchecked, so the text must be a valid decimal.
Value dec(const char* text) { return Value(*Decimal::parse(text)); }

// Turns the answer into a word, so a failed comparison prints "unknown" and not an enum number.
const char* truth_text(Truth t) { return t == Truth::True ? "true" : (t == Truth::False ? "false" : "unknown"); }

TEST(Operations, ResultTypesFollowTheNumericPromotion)
{
    // sum is the type expected of +, - and * alike; quotient is separate because whole numbers
    // divide into a decimal.
    struct Case {
        Value a, b;
        ValueType sum, quotient;
    };
    const std::vector<Case> cases = {
        {i16(1), i16(2), ValueType::Long, ValueType::Decimal},
        {Value(std::uint16_t{1}), i16(2), ValueType::Long, ValueType::Decimal},
        {i16(1), i32(2), ValueType::Long, ValueType::Decimal},
        {i32(1), Value(std::uint32_t{2}), ValueType::ULong, ValueType::Decimal},
        {i32(1), Value(std::int64_t{2}), ValueType::LongLong, ValueType::Decimal},
        {i32(1), dec("2.5"), ValueType::Decimal, ValueType::Decimal},
        {dec("1"), Value(2.0), ValueType::Double, ValueType::Double},
        {i16(1), Value(2.0f), ValueType::Real, ValueType::Real},
        {dec("1"), Value(2.0f), ValueType::Double, ValueType::Double},
        {Value(1.0f), Value(2.0), ValueType::Double, ValueType::Double},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(type_name(c.a.type())) + " " + std::string(type_name(c.b.type())));
        EXPECT_EQ(add(c.a, c.b).type(), c.sum);
        EXPECT_EQ(subtract(c.a, c.b).type(), c.sum);
        EXPECT_EQ(multiply(c.a, c.b).type(), c.sum);
        EXPECT_EQ(divide(c.a, c.b).type(), c.quotient);
        // Called with the operands swapped, so the row also proves that promotion does not depend
        // on their order.
        EXPECT_EQ(arithmetic_type(c.b.type(), c.a.type()), c.sum);
    }
}

TEST(Operations, WholeArithmeticWrapsAtItsWidth)
{
    Value sum = add(i16(32767), i16(1));
    // integer + integer is computed as a long, so 32768 still fits; wrapping comes only with the
    // conversion to integer on the next line.
    EXPECT_EQ(sum, i32(32768));
    EXPECT_EQ(to_integer(sum), -32768); // stored back into an integer
    // 2147483648 does not fit an int, so the smallest long is written as a subtraction.
    EXPECT_EQ(add(i32(2147483647), i32(1)), i32(-2147483647 - 1));
    // The product is 2^32, whose low 32 bits are all zero.
    EXPECT_EQ(multiply(i32(65536), i32(65536)), i32(0));
    // The ulong operand makes the result ulong, so 0 - 1 wraps to the largest 32-bit value.
    EXPECT_EQ(subtract(Value(std::uint32_t{0}), i32(1)), Value(std::uint32_t{4294967295u}));
    EXPECT_EQ(add(Value(INT64_MAX), Value(std::int64_t{1})), Value(INT64_MIN));
    // 32768 has no 16-bit form, so the smallest integer negates to itself.
    EXPECT_EQ(negate(i16(-32768)), i16(-32768));
    EXPECT_EQ(negate(i16(5)), i16(-5));
}

TEST(Operations, DecimalAndDoubleArithmetic)
{
    // Exact only in decimal: binary doubles would give a sum slightly above 0.3.
    EXPECT_EQ(add(dec("0.1"), dec("0.2")), dec("0.3"));
    EXPECT_EQ(multiply(dec("19.99"), i16(3)), dec("59.97"));
    EXPECT_EQ(divide(i32(25), i32(2)), dec("12.5"));
    // The fraction survives; integer division in C++ would have cut the quotient to -1.
    EXPECT_EQ(divide(i32(-3), i16(2)), dec("-1.5"));
    // These quotients are doubles, so they are checked as the text a script would show.
    EXPECT_EQ(string_of(divide(Value(70.0), Value(100.0))), "0.7");
    EXPECT_EQ(string_of(divide(Value(90.0), i32(100))), "0.9");
    EXPECT_EQ(string_of(divide(Value(100.0), i32(100))), "1");
    EXPECT_EQ(power(i16(2), i16(10)), Value(1024.0));
    EXPECT_EQ(negate(dec("2.5")), dec("-2.5"));
}

TEST(Operations, DivisionByZeroIsARuntimeError)
{
    // Whole numbers and decimals fail inside the decimal division, doubles at divide's own zero
    // test, so both routes are covered.
    EXPECT_THROW(divide(i16(1), i16(0)), RuntimeError);
    EXPECT_THROW(divide(dec("1"), dec("0.0")), RuntimeError);
    EXPECT_THROW(divide(Value(1.0), Value(0.0)), RuntimeError);
    // null wins over the zero divisor
    EXPECT_TRUE(divide(Value::null(ValueType::Long), i16(0)).is_null());
}

TEST(Operations, NullInGivesNullOut)
{
    using Fn = std::function<Value(const Value&, const Value&)>;
    // The five operators share one signature, which lets a single loop apply the same null checks
    // to them.
    const std::vector<std::pair<const char*, Fn>> ops = {
        {"+", add}, {"-", subtract}, {"*", multiply}, {"/", divide}, {"^", power}};
    const Value null_dec = Value::null(ValueType::Decimal);
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(op(null_dec, dec("1.5")).is_null());
        EXPECT_TRUE(op(dec("1.5"), null_dec).is_null());
        // Value() is a null without a type, which is accepted beside a number.
        EXPECT_TRUE(op(Value(), i32(1)).is_null());
    }
    // A null decimal with a long still promotes, to decimal; an untyped null has nothing to
    // promote with and takes the long's type.
    EXPECT_EQ(add(null_dec, i32(1)).type(), ValueType::Decimal);
    EXPECT_EQ(add(Value(), i32(1)).type(), ValueType::Long);
    EXPECT_TRUE(negate(null_dec).is_null());
    // cp + " - " + kh with a null kh
    Value text = add(add(Value("A1"), Value(" - ")), Value::null(ValueType::String));
    // The inner add gives "A1 - "; the null string then makes the whole text null, not just its
    // own part.
    EXPECT_TRUE(text.is_null());
    EXPECT_EQ(text.type(), ValueType::String);
    EXPECT_TRUE(add(Value(), Value("x")).is_null());
}

TEST(Operations, ConcatenationAndTypeMismatches)
{
    EXPECT_EQ(add(Value("记录总数："), Value("12")), Value("记录总数：12"));
    EXPECT_EQ(add(Value(""), Value("")), Value(""));
    // Tried with the string on either side, since one string is enough to send add to
    // concatenation, where the number is refused.
    EXPECT_THROW(add(Value("a"), i32(1)), RuntimeError);
    EXPECT_THROW(add(i32(1), Value("a")), RuntimeError);
    // Text that looks like a number is not converted.
    EXPECT_THROW(multiply(Value("2"), i32(1)), RuntimeError);
    EXPECT_THROW(subtract(Value(true), i32(1)), RuntimeError);
    EXPECT_THROW(negate(Value("1")), RuntimeError);
    // The operand's type is checked before its null can become the result.
    EXPECT_THROW(add(Value::null(ValueType::Date), i32(1)), RuntimeError);
}

TEST(Operations, ComparisonsAcrossTypes)
{
    // eq and lt hold the expected equals and less for a against b; the other four operators are
    // derived from these two in the loop. A row with both F is either a greater-than or a
    // mismatch.
    struct Case {
        const char* name;
        Value a, b;
        Truth eq, lt;
    };
    const Truth T = Truth::True, F = Truth::False, U = Truth::Unknown;
    const std::vector<Case> cases = {
        {"integer = long", i16(5), i32(5), T, F},
        {"long = decimal", i32(5), dec("5.00"), T, F},
        {"decimal < double", dec("0.5"), Value(0.75), F, T},
        {"double = long", Value(3.0), i32(3), T, F},
        {"ulong > long", Value(std::uint32_t{4000000000u}), i32(-1), F, F},
        {"decimal ordering", dec("-1.5"), dec("-1.25"), F, T},
        {"bytewise case", Value("B"), Value("a"), F, T},
        {"trailing blank counts", Value("ab"), Value("ab "), F, T},
        {"GBK bytes order above ASCII", Value("z"), Value("张"), F, T},
        {"equal strings", Value("张三"), Value("张三"), T, F},
        {"dates", Value(Date(2024, 1, 1)), Value(Date(2024, 1, 2)), F, T},
        {"date = datetime at midnight", Value(Date(2024, 1, 2)), Value(DateTime(Date(2024, 1, 2))), T, F},
        {"date < datetime later that day", Value(Date(2024, 1, 2)),
         Value(DateTime(Date(2024, 1, 2), Time(0, 0, 1))), F, T},
        {"times", Value(Time(10, 0, 0)), Value(Time(23, 59, 0)), F, T},
        {"booleans", Value(false), Value(true), F, T},
        {"null string", Value::null(ValueType::String), Value(""), U, U},
        {"null long", i32(0), Value::null(ValueType::Long), U, U},
        {"untyped null", Value(), Value(), U, U},
        {"string and long mismatch", Value(""), i32(0), F, F},
        {"string and date mismatch", Value("2024-01-01"), Value(Date(2024, 1, 1)), F, F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(truth_text(equals(c.a, c.b)), truth_text(c.eq));
        EXPECT_STREQ(truth_text(less(c.a, c.b)), truth_text(c.lt));
        if (c.eq != U) {
            EXPECT_STREQ(truth_text(not_equals(c.a, c.b)), truth_text(logical_not(c.eq)));
            // The operands are swapped: b > a must agree with a < b, and b >= a with a <= b.
            EXPECT_EQ(is_true(greater(c.b, c.a)), is_true(c.lt));
            EXPECT_EQ(is_true(less_equal(c.a, c.b)), is_true(c.lt) || is_true(c.eq));
            EXPECT_EQ(is_true(greater_equal(c.b, c.a)), is_true(c.lt) || is_true(c.eq));
        } else {
            // One null operand makes negated and combined comparisons Unknown too, so not_equals
            // does not become True.
            EXPECT_EQ(not_equals(c.a, c.b), U);
            EXPECT_EQ(greater_equal(c.a, c.b), U);
        }
    }
}

// The emptiness test of an untyped value compares it with "" and with the long 0.
TEST(Operations, AnyComparedWithEmptyTextAndLongZero)
{
    // The two flags are plain booleans, because a script condition treats Unknown like False.
    struct Case {
        const char* name;
        Value any;
        bool equals_empty_text;
        bool equals_long_zero;
    };
    // Only a value of the matching kind counts as empty: "0" is not the number 0, and "" is not 0
    // either. The number zero matches in integer, long, decimal and double form, while a null
    // matches neither.
    const std::vector<Case> cases = {
        {"empty string", Value(""), true, false},   {"blank string", Value(" "), false, false},
        {"text zero", Value("0"), false, false},    {"long zero", i32(0), false, true},
        {"integer zero", i16(0), false, true},      {"decimal zero", dec("0.00"), false, true},
        {"double zero", Value(0.0), false, true},   {"one", i32(1), false, false},
        {"date", Value(Date()), false, false},      {"null", Value(), false, false},
        {"typed null", Value::null(ValueType::String), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // is_true folds Unknown into false, which is what makes the null rows expect false twice.
        EXPECT_EQ(is_true(equals(c.any, Value(""))), c.equals_empty_text);
        EXPECT_EQ(is_true(equals(c.any, i32(0))), c.equals_long_zero);
    }
}

TEST(Operations, ThreeValuedLogic)
{
    const Truth T = Truth::True, F = Truth::False, U = Truth::Unknown;
    // One False settles an "and" whatever the other side holds, while True leaves the Unknown
    // standing.
    EXPECT_EQ(logical_and(F, U), F);
    EXPECT_EQ(logical_and(T, U), U);
    EXPECT_EQ(logical_and(T, T), T);
    EXPECT_EQ(logical_or(T, U), T);
    EXPECT_EQ(logical_or(F, U), U);
    EXPECT_EQ(logical_or(F, F), F);
    EXPECT_EQ(logical_not(U), U);
    EXPECT_FALSE(is_true(U));
    EXPECT_EQ(truth_of(Value::null(ValueType::Boolean)), U);
    EXPECT_EQ(truth_of(Value(true)), T);
    // Numbers have no truth value: a long 1 is an error, not true.
    EXPECT_THROW(truth_of(i32(1)), RuntimeError);
    EXPECT_TRUE(value_of(U).is_null());
    // The null keeps the boolean type, so it can go back through truth_of as Unknown.
    EXPECT_EQ(value_of(U).type(), ValueType::Boolean);
    EXPECT_EQ(value_of(F), Value(false));
}

TEST(Operations, CompareBytesIsUnsigned)
{
    EXPECT_LT(compare_bytes("abc", "abd"), 0);
    // 0xB0 is 176 and 'z' is 122. Read as signed chars, 0xB0 would be -80 and the order would
    // flip.
    EXPECT_GT(compare_bytes("\xB0\xA1", "z"), 0);
    EXPECT_LT(compare_bytes("ab", "abc"), 0);
    // With no common bytes the lengths alone decide: equal here, and longer first operand on the
    // next line.
    EXPECT_EQ(compare_bytes("", ""), 0);
    EXPECT_GT(compare_bytes("a", ""), 0);
}

} // namespace
} // namespace rt
