// The global functions: the picker date as text, the headings and operator name from the
// globals, the replaceable random source, and the host functions in DataWindow expressions.

#include "host/global_functions.h"

#include "host/host_test_fixture.h"
#include "host/uo_comctl_datetime.h"
#include "runtime/core/clock.h"
#include "runtime/core/convert.h"
#include "runtime/dw/expr/binder.h"
#include "runtime/dw/expr/eval_context.h"
#include "runtime/dw/expr/evaluator.h"
#include "runtime/dw/expr/function_registry.h"
#include "runtime/dw/expr/schema.h"

#include <set>

namespace {

using GlobalFunctions = host::test::HostTest;

// Exercises the global functions both by direct calls and through expression text that is compiled
// and evaluated. The fixture gives each of its tests a new runtime with the globals declared, and
// its destructor restores the default random source. OneRow stands in for a DataWindow: it is the
// schema while an expression is bound and the data while it is evaluated.
TEST_F(GlobalFunctions, GetdateGivesTheDateMaskTextOrNullWithoutADate) {
    // The clock is fixed before the picker is made, because the new picker is expected to start on
    // the clock's day. One second before midnight the date must still be the 5th.
    rt::FixedClock clock(rt::DateTime(rt::Date(2024, 3, 5), rt::Time(23, 59, 59)));
    auto picker = rt::make_object<host::uo_comctl_datetime>();
    const rt::Value today = host::gf_getdate(*picker);
    EXPECT_EQ(today, rt::Value("2024-03-05"));
    EXPECT_TRUE(rt::is_date(today.as<std::string>()));
    // The text must convert back to a real date: 2024-03-05 plus one day is 2024-03-06.
    EXPECT_EQ(rt::text_to_date(today.as<std::string>()).add_days(1), rt::Date(2024, 3, 6));

    picker->set_value(rt::Date(1999, 12, 31));
    EXPECT_EQ(host::gf_getdate(*picker), rt::Value("1999-12-31"));

    picker->set_style(host::uo_comctl_datetime::show_none_style);
    // Asserted, not just expected: if the picker kept 1999-12-31, the null checks below would test
    // nothing.
    ASSERT_TRUE(picker->set_value(std::nullopt));
    const rt::Value none = host::gf_getdate(*picker);
    EXPECT_TRUE(none.is_null());
    EXPECT_EQ(none.type(), rt::ValueType::String);
    rt::destroy_object(std::move(picker));
}

TEST_F(GlobalFunctions, HeadingsAndOperatorComeFromTheGlobalsAndAreNeverNull) {
    runtime.globals().set("gs_zgs", rt::Value("某某汽车服务有限公司"));
    // Declared but null, which takes a different branch of the lookup than an undeclared name.
    runtime.globals().set("gs_gs", rt::Value::null(rt::ValueType::String));
    runtime.globals().set("gs_opername", rt::Value("张三"));
    EXPECT_EQ(host::gf_zgs(), "某某汽车服务有限公司");
    EXPECT_EQ(host::gf_gs(), "");
    EXPECT_EQ(host::gf_czr(), "张三");
}

// Uses a bare runtime because the fixture's constructor declares these names; here the lookup ends
// at has().
TEST(GlobalFunctionsWithoutGlobals, UndeclaredGlobalsGiveEmptyTexts) {
    rt::Runtime runtime;
    EXPECT_EQ(host::gf_zgs(), "");
    EXPECT_EQ(host::gf_czr(), "");
}

TEST_F(GlobalFunctions, GetrandDrawsFromTheInstalledSourceWithTheBoundsInOrder) {
    std::vector<std::pair<std::int32_t, std::int32_t>> asked;
    // The source holds a reference to the local `asked`, so it must be replaced before this test
    // returns.
    host::set_random_source([&](std::int32_t low, std::int32_t high) {
        asked.emplace_back(low, high);
        return high;
    });
    EXPECT_EQ(host::f_getrand(1, 99), 99);
    EXPECT_EQ(host::f_getrand(99, 1), 99);
    // The call with (99, 1) also arrives as {1, 99}, so the swap happens before the source is
    // asked.
    EXPECT_EQ(asked, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 99}, {1, 99}}));

    host::set_random_source(nullptr);
    std::set<std::int16_t> seen;
    // The chance that one of the five values is missing after 2000 uniform draws is about 5 *
    // 0.8^2000, which is practically zero.
    for (int i = 0; i < 2000; ++i) {
        const std::int16_t n = host::f_getrand(1, 5);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 5);
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 5u) << "both bounds are drawn";
    EXPECT_EQ(host::f_getrand(7, 7), 7);
}

// One row of one column `zje`, for expressions that call the host functions.
class OneRow : public rt::expr::ExprSchema, public rt::expr::EvalContext {
public:
    explicit OneRow(rt::Value zje) : m_zje(std::move(zje)) {}
    // The match is exact, and any other name stays unresolved.
    std::optional<rt::expr::NameBinding> find_name(std::string_view name) const override {
        if (name != "zje")
            return std::nullopt;
        return rt::expr::NameBinding{rt::expr::NameKind::Column, 0, rt::ValueType::Decimal};
    }
    std::optional<rt::expr::NameBinding> find_column_number(int) const override { return std::nullopt; }
    // Column and row are ignored, since there is only one value to give.
    rt::Value column_value(int, long) override { return m_zje; }
    long row_count() override { return 1; }

private:
    rt::Value m_zje;
};

// The row is passed twice, as schema to compile and as context to evaluate. A bind error comes
// back as a text value, so a failed comparison shows the reason.
rt::Value evaluate(std::string_view text, OneRow& row) {
    rt::expr::BindResult bound = rt::expr::compile(text, row);
    if (bound.has_error())
        return rt::Value("error: " + bound.error().to_string());
    return rt::expr::evaluate(bound.expr(), row, 1);
}

TEST_F(GlobalFunctions, HostFunctionsAreCallableFromExpressions) {
    runtime.globals().set("gs_zgs", rt::Value("某某汽车服务有限公司"));
    runtime.globals().set("gs_gs", rt::Value("维修车间"));
    runtime.globals().set("gs_opername", rt::Value("张三"));
    // Always answering the low bound makes f_getrand(1, 99) give 1 below.
    host::set_random_source([](std::int32_t low, std::int32_t) { return low; });
    OneRow row(rt::Value(*rt::Decimal::parse("1204.50")));
    // 1204.50 reads as one thousand, two hundred, a zero for the empty tens, four yuan and five
    // jiao, with the closing character because no fen follow.
    EXPECT_EQ(evaluate("f_amount_upper(zje)", row), rt::Value("壹仟贰佰零肆元伍角整"));
    // The second call is in capitals to show that function names match without regard to case.
    EXPECT_EQ(evaluate("gf_zgs() + ' ' + GF_GS()", row), rt::Value("某某汽车服务有限公司 维修车间"));
    EXPECT_EQ(evaluate("'操作员:' + gf_czr()", row), rt::Value("操作员:张三"));
    EXPECT_EQ(evaluate("f_getrand(1, 99)", row), rt::Value(std::int16_t{1}));

    // Read when evaluated, not when bound.
    runtime.globals().set("gs_zgs", rt::Value("另一家"));
    EXPECT_EQ(evaluate("gf_zgs()", row), rt::Value("另一家"));

    // The registered lambda passes the null amount on unchecked, and the expected result is an
    // empty text, not a null.
    OneRow empty(rt::Value::null(rt::ValueType::Decimal));
    EXPECT_EQ(evaluate("f_amount_upper(zje)", empty), rt::Value(""));
}

} // namespace
