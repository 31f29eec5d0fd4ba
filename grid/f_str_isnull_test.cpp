/*
 * Runs the blank test over a table of values and compares each answer with the expected one. Null
 * values, the empty text and runs of spaces count as blank, while other whitespace and visible
 * text do not.
 */
#include "grid/f_str_isnull.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Case {
    const char* name;
    rt::Value value;
    bool expected;
};

TEST(FStrIsnull, NullEmptyAndSpacesAreBlank) {
    const std::vector<Case> cases{
        {"never assigned", rt::Value(), true},
        {"null string", rt::Value::null(rt::ValueType::String), true},
        {"empty", rt::Value(""), true},
        {"one space", rt::Value(" "), true},
        {"three spaces", rt::Value("   "), true},
        {"zero", rt::Value("0"), false},
        {"tab", rt::Value("\t"), false},
        {"carriage return and line feed", rt::Value("\r\n"), false},
        {"full-width space", rt::Value("　"), false},
        {"text between spaces", rt::Value("  a  "), false},
        {"space and tab", rt::Value(" \t "), false},
        {"Chinese text", rt::Value("客户"), false},
        {"a number is taken as its text", rt::Value(std::int32_t{0}), false},
    };
    // The number 0 is converted to the text "0" before the test, so it is not blank.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f_str_isnull(c.value), c.expected) << c.value;
    }
}

} // namespace
