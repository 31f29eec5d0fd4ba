// The amount in capital figures: rounding to the fen, the zero rules inside and between the
// 万 and 亿 groups, 整, 负, zero and null.

#include "host/f_amount_upper.h"

#include <gtest/gtest.h>

namespace {

// The text must be a valid decimal, since the parsed result is dereferenced directly.
rt::Decimal dec(const char* text) {
    return *rt::Decimal::parse(text);
}

// "-0.004" rounds to zero before the sign is looked at, so it has no 负. In "100005000" the 万 group
// is all zeros and gets no unit, and its zeros make a single 零 before 伍仟. In "1000000000000" the 1
// ends a 万 group and the zeros after it still close with 亿, giving 壹万亿.
TEST(FAmountUpper, ReadsAmountsAsWrittenCheques) {
    const struct {
        const char* amount;
        const char* words;
    } cases[] = {
        {"1204.50", "壹仟贰佰零肆元伍角整"},
        {"0", "零元整"},
        {"0.004", "零元整"},
        {"-0.004", "零元整"},
        {"0.005", "壹分"},
        {"0.5", "伍角整"},
        {"0.05", "伍分"},
        {"0.35", "叁角伍分"},
        {"1", "壹元整"},
        {"10", "壹拾元整"},
        {"10.01", "壹拾元零壹分"},
        {"100.10", "壹佰元零壹角整"},
        {"1005", "壹仟零伍元整"},
        {"1050", "壹仟零伍拾元整"},
        {"10000", "壹万元整"},
        {"10050", "壹万零伍拾元整"},
        {"100000", "壹拾万元整"},
        {"105000", "壹拾万零伍仟元整"},
        {"1000000.99", "壹佰万元零玖角玖分"},
        {"100000000", "壹亿元整"},
        {"100010000", "壹亿零壹万元整"},
        {"120000000", "壹亿贰仟万元整"},
        {"123456789.12", "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
        {"1234567890123", "壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁元整"},
        {"19.999", "贰拾元整"},
        {"100005000", "壹亿零伍仟元整"},
        {"1000000000000", "壹万亿元整"},
        {"-1204.5", "负壹仟贰佰零肆元伍角整"},
        {"-0.05", "负伍分"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(host::f_amount_upper(dec(c.amount)), c.words);
    }
}

// A typed null and a default Value both give "", not 零元整. A double and an integer are converted to
// a decimal first.
TEST(FAmountUpper, TakesAnyNumberAndGivesNothingForNull) {
    EXPECT_EQ(host::f_amount_upper(rt::Value::null(rt::ValueType::Decimal)), "");
    EXPECT_EQ(host::f_amount_upper(rt::Value()), "");
    EXPECT_EQ(host::f_amount_upper(rt::Value(12.3)), "壹拾贰元叁角整");
    EXPECT_EQ(host::f_amount_upper(rt::Value(std::int32_t{-7})), "负柒元整");
}

} // namespace
