/*
 * Runs uf_isempty over tables of named values, grouped by the branch they take: nulls of several
 * types, strings, numeric zeros and ones, and other types. Each test passes its table to one
 * shared loop, so a new case is one more row. Together the rows show that the class a value
 * reports decides, not only its content.
 */
#include "grid/uf_isempty.h"

#include "runtime/core/date_time.h"
#include "runtime/core/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Case {
    const char* name;
    rt::Value value;
    bool expected;
};

// A failing row does not stop the loop: the trace names the row and the remaining ones still run.
void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uf_isempty(c.value), c.expected) << c.value;
    }
}

// Decimal, date and boolean nulls reach the final branch, which tests nothing but null; string,
// long and integer nulls are caught before the comparison in their own branches.
TEST(UfIsempty, NullIsEmptyWhateverItsType) {
    check({
        {"never assigned", rt::Value(), true},
        {"null string", rt::Value::null(rt::ValueType::String), true},
        {"null long", rt::Value::null(rt::ValueType::Long), true},
        {"null integer", rt::Value::null(rt::ValueType::Integer), true},
        {"null decimal", rt::Value::null(rt::ValueType::Decimal), true},
        {"null date", rt::Value::null(rt::ValueType::Date), true},
        {"null boolean", rt::Value::null(rt::ValueType::Boolean), true},
    });
}

// The text "0" is compared with the empty string, not with the number 0, so it counts as filled.
TEST(UfIsempty, StringsAreEmptyOnlyWhenEmpty) {
    check({
        {"empty", rt::Value(""), true},
        {"one blank", rt::Value(" "), false},
        {"three blanks", rt::Value("   "), false},
        {"zero as text", rt::Value("0"), false},
        {"full-width space", rt::Value("　"), false},
        {"text", rt::Value("京A12345"), false},
    });
}

// A 16-bit 0 is compared with a 32-bit 0 and must still match, while a decimal 0 goes to the
// null-only branch and gives false.
TEST(UfIsempty, ZeroIsEmptyOnlyAsLongOrInteger) {
    check({
        {"long 0", rt::Value(std::int32_t{0}), true},
        {"long 1", rt::Value(std::int32_t{1}), false},
        {"long -1", rt::Value(std::int32_t{-1}), false},
        {"integer 0", rt::Value(std::int16_t{0}), true},
        {"integer 1", rt::Value(std::int16_t{1}), false},
        {"integer -1", rt::Value(std::int16_t{-1}), false},
        {"decimal 0", rt::Value(rt::Decimal()), false},
        {"double 0", rt::Value(0.0), false},
        {"real 0", rt::Value(0.0f), false},
        {"uint 0", rt::Value(std::uint16_t{0}), false},
        {"ulong 0", rt::Value(std::uint32_t{0}), false},
        {"longlong 0", rt::Value(std::int64_t{0}), false},
    });
}

TEST(UfIsempty, OtherClassesAreNeverEmptyWhenNotNull) {
    check({
        {"false", rt::Value(false), false},
        {"default date", rt::Value(rt::Date(1900, 1, 1)), false},
        {"empty blob", rt::Value(rt::Blob{}), false},
    });
}

} // namespace
