// Behaviour of the expression pipeline that the case files cannot show: error nodes and the
// depth cap of the parser, tree equality, quoting, sort texts, what the binder folds and
// records, the registry's door for host functions, the aggregate cache, self-referring computed
// fields, filter and find over rows, and Describe's Evaluate.

#include "runtime/dw/expr/binder.h"
#include "runtime/dw/expr/describe_evaluate.h"
#include "runtime/dw/expr/evaluator.h"
#include "runtime/dw/expr/expr_fixture.h"
#include "runtime/dw/expr/lexer.h"
#include "runtime/dw/expr/parser.h"
#include "runtime/dw/expr/select.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"
#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace rt;
using namespace rt::expr;
using fixture::TestTable;

// Checks the pipeline stage by stage, from tokens and trees through binding to evaluation, row
// selection and Evaluate requests. Most evaluation tests build a table, pass it to compile_ok() as
// the schema, and hand the bound result to evaluate() with the same table as context. Tables are
// local to a test, so changed cells do not leak between tests. Within one test the aggregate cache
// and the read counter carry on from one evaluation to the next, which makes the order of the
// calls matter where reads are counted.
std::string repeat(std::string_view piece, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += piece;
    return s;
}

BoundExpr compile_ok(std::string_view text, const ExprSchema& schema, const FunctionRegistry& registry = fixture::test_registry(),
                     const BindOptions& options = {})
{
    // Throws instead of using ASSERT_TRUE, because GoogleTest's fatal assertions work just in
    // functions that return void. The exception fails the running test with the binder's message.
    BindResult r = compile(text, schema, registry, options);
    if (r.has_error())
        throw std::logic_error(r.error().to_string());
    return r.take();
}

TEST(ExprParser, EmptyTextIsAnError)
{
    for (std::string_view text : {"", "   "}) {
        SCOPED_TRACE(std::string(text));
        ParseResult r = parse_expression(text);
        ASSERT_TRUE(r.has_error());
        EXPECT_EQ(r.error().message, "unexpected end of expression");
        // The error sits at the end of the text, after the blanks: 0 for the empty text and 3 for
        // three spaces.
        EXPECT_EQ(r.error().position, text.size());
    }
}

TEST(ExprParser, AnErrorLeavesAnErrorNodeInAWholeTree)
{
    ParseResult r = parse_expression("1 + * 2");
    ASSERT_TRUE(r.has_error());
    // Positions are stored from 0 and printed from 1: the '*' is at offset 4 and is reported as 5.
    EXPECT_EQ(r.error().to_string(), "unexpected '*' at position 5");
    // The cast below is valid only for a Binary node, so the kind is asserted first. The tree
    // keeps its sound left operand, and the error node stands where the right one is missing, so
    // code that walks the tree finds no hole.
    ASSERT_EQ(r.tree().kind(), ExprKind::Binary);
    const auto& sum = static_cast<const BinaryExpression&>(r.tree());
    EXPECT_EQ(sum.lhs().to_string(), "1");
    EXPECT_EQ(sum.rhs().kind(), ExprKind::Error);
}

TEST(ExprParser, NestingBeyondTheCapIsRefusedNotRecursedInto)
{
    struct DepthCase {
        const char* name;
        std::string shallow;
        std::string deep;
    };
    // Both sides of the cap are tested: 150 levels must parse and 5000 must be refused. The
    // operator chain has no brackets, yet its tree gets deeper with each operator, so it has to be
    // capped too, or walking the tree would recurse just as far.
    std::vector<DepthCase> cases = {
        {"parentheses", repeat("(", 150) + "1" + repeat(")", 150), repeat("(", 5000) + "1" + repeat(")", 5000)},
        {"unary minus", repeat("-", 150) + "1", repeat("-", 5000) + "1"},
        {"not", repeat("not ", 150) + "1 = 1", repeat("not ", 5000) + "1 = 1"},
        {"operator chain", "1" + repeat(" + 1", 150), "1" + repeat(" + 1", 5000)},
        {"calls", repeat("abs(", 150) + "1" + repeat(")", 150), repeat("abs(", 5000) + "1" + repeat(")", 5000)},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(parse_expression(c.shallow).has_error());
        ParseResult deep = parse_expression(c.deep);
        ASSERT_TRUE(deep.has_error());
        EXPECT_EQ(deep.error().message, "expression nested too deeply");
    }
}

TEST(ExprParser, TreesCompareByMeaningNamesWithoutLetterCase)
{
    auto same = [](std::string_view a, std::string_view b) {
        return parse_expression(a).tree() == parse_expression(b).tree();
    };
    EXPECT_TRUE(same("SUM(Zje FOR ALL)", "sum(zje for all)"));
    // Parentheses and blanks leave no trace of their own in the tree. What they group does, as the
    // a + b * c case below shows.
    EXPECT_TRUE(same("(a + b) * c", "(a+b)*c"));
    EXPECT_TRUE(same("Case(x When 1 Then 2 Else 3)", "case(x when 1 then 2 else 3)"));
    EXPECT_FALSE(same("a + b", "a - b"));
    EXPECT_FALSE(same("a + b * c", "(a + b) * c"));
    // Equal value is not enough for literals: 1 and 1.0 differ. String text keeps its letter case,
    // unlike names and keywords.
    EXPECT_FALSE(same("1", "1.0"));
    EXPECT_FALSE(same("'a'", "'A'"));
    EXPECT_FALSE(same("sum(x for group 1)", "sum(x for group 2)"));
    EXPECT_FALSE(same("count(x for all)", "count(x for all distinct)"));
    EXPECT_FALSE(same("case(x when 1 then 2)", "case(x when 1 then 2 else 3)"));
    // A range and a list of the same two numbers are different conditions, since 1 to 2 also
    // covers 1.5.
    EXPECT_FALSE(same("case(x when 1 to 2 then 3)", "case(x when 1, 2 then 3)"));
    EXPECT_FALSE(same("case(x when is < 1 then 3)", "case(x when is <= 1 then 3)"));
}

TEST(ExprLexer, QuotedTextReadsBackAsTheSameBytes)
{
    // "\x81\x7e" and "\x95\x5c" are double-byte characters whose trail bytes are '~' and '\';
    // "\xcd" before a quote, a CR or the end is a lead byte without its trail byte.
    std::vector<std::string> texts = {"",         "it's",          "say \"hi\"", "~",         "a~b~",      "\t\r\n",
                                      "京A12345", "\x81\x7e",      "a\x81\x7e'b", "\x95\x5c",   "100%",      "\xcd'",
                                      "\xcd\r",   "\xcd",          "\xcd\xcd'"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(test::utf8(text));
        // Quoting and reading are tested as a pair, so the exact escapes chosen are left open as
        // long as the bytes come back.
        std::string quoted = quote_string(text);
        std::vector<Token> tokens = tokenize(quoted);
        // Exactly the string and the end token. More tokens would mean that a quote in the text
        // closed the string early; a lone lead byte at the end could do the opposite and swallow
        // the closing quote.
        ASSERT_EQ(tokens.size(), 2u) << test::utf8(quoted);
        EXPECT_EQ(tokens[0].type, TokenType::String);
        EXPECT_EQ(tokens[0].text, text);
        EXPECT_EQ(tokens[1].type, TokenType::End);
    }
}

TEST(ExprLexer, ADoubleByteCharacterIsReadWhole)
{
    // A trail byte '~' inside a string does not escape the closing quote; inside a name it is
    // part of the name.
    std::vector<Token> tokens = tokenize("'\x81\x7e' + \x81\x7e");
    // String, plus sign, name and end. If the trail byte counted as an escape, the closing quote
    // would become part of the string and the rest of the text would go with it.
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].text, "\x81\x7e");
    EXPECT_EQ(tokens[2].type, TokenType::Name);
    EXPECT_EQ(tokens[2].text, "\x81\x7e");
}

TEST(ExprSort, SortTextsGiveKeysAndDirections)
{
    // Covers both letter cases of the direction, a column given by number, and a key without a
    // direction, which sorts ascending.
    SortParseResult r = parse_sort("cp A, js_date D, #2 a, qty");
    ASSERT_FALSE(r.error.has_value()) << r.error->to_string();
    ASSERT_EQ(r.keys.size(), 4u);
    EXPECT_EQ(r.keys[0].expression->to_string(), "cp");
    EXPECT_TRUE(r.keys[0].ascending);
    EXPECT_FALSE(r.keys[1].ascending);
    EXPECT_EQ(r.keys[2].expression->to_string(), "#2");
    EXPECT_TRUE(r.keys[2].ascending);
    EXPECT_TRUE(r.keys[3].ascending);

    // Unlike an expression, a sort text may be empty or blank: it means no keys and is not an
    // error.
    EXPECT_TRUE(parse_sort("").keys.empty());
    EXPECT_FALSE(parse_sort("  ").error.has_value());

    struct Bad {
        const char* text;
        const char* error;
    };
    // A comma promises another key, so "cp A," fails at its end: five characters, hence position
    // 6. A key takes one direction, so the second letter in "cp A D" is unexpected.
    for (const Bad& b : {Bad{"cp X", "unexpected 'X' at position 4"}, Bad{"cp A,", "unexpected end of expression at position 6"},
                         Bad{"cp A D", "unexpected 'D' at position 6"}}) {
        SCOPED_TRACE(b.text);
        SortParseResult bad = parse_sort(b.text);
        ASSERT_TRUE(bad.error.has_value());
        EXPECT_EQ(bad.error->to_string(), b.error);
    }
}

TEST(ExprBinder, ConstantPartsAreComputedWhenBound)
{
    TestTable table = TestTable::standard();
    struct FoldCase {
        const char* text;
        bool constant;
    };
    // The third case is constant although it names mc, because its condition is known when bound
    // and picks 'a'. today() and getrow() take no arguments but still vary between evaluations, so
    // lack of arguments alone must not lead to folding.
    for (const FoldCase& c : {FoldCase{"rgb(102,147,251)", true}, FoldCase{"-5", true}, FoldCase{"if(1 = 1, 'a', mc)", true},
                              FoldCase{"string(0.2534, '0.00%')", true}, FoldCase{"today()", false},
                              FoldCase{"getrow()", false}, FoldCase{"1 / 0", false}, FoldCase{"mc + 'a'", false}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(compile_ok(c.text, table).is_constant(), c.constant);
    }
    // A constant that fails stays to fail where it is evaluated, not where it is bound.
    BoundExpr zero = compile_ok("1 / 0", table);
    EXPECT_THROW(evaluate(zero, table, 1), RuntimeError);
}

TEST(ExprBinder, RecordsWhatTheGridNeedsToKnow)
{
    TestTable table = TestTable::standard();
    BoundExpr colour = compile_ok("if(getrow()=currentRow(),RGB(102,147,251) ,rgb(255,255,255))", table);
    // The flag tells whether moving the current row can change the result. getrow() alone, checked
    // below, depends on the row being evaluated and must not set it.
    EXPECT_TRUE(colour.uses_current_row());
    EXPECT_FALSE(colour.has_aggregates());
    EXPECT_EQ(colour.type(), ValueType::Long);

    BoundExpr number = compile_ok("getrow()", table);
    EXPECT_FALSE(number.uses_current_row());

    BoundExpr total = compile_ok("sum(je for all) - sum(cb for all)", table);
    EXPECT_TRUE(total.has_aggregates());
    // Counts aggregate calls, so the two sums give 2 although they run over the same range.
    EXPECT_EQ(total.aggregate_count(), 2);
    EXPECT_EQ(total.type(), ValueType::Decimal);

    EXPECT_EQ(compile_ok("'共' + count(mc)", table).type(), ValueType::String);
    // None here means that binding leaves the type open; it is not an error, since compile_ok()
    // would have thrown.
    EXPECT_EQ(compile_ok("number(mc)", table).type(), ValueType::None);
}

TEST(ExprRegistry, HostFunctionsComeInByTheSameDoor)
{
    TestTable table = TestTable::standard();
    // A separate registry, because the shared one already holds gf_zgs and the first step needs it
    // to be unknown.
    FunctionRegistry registry = FunctionRegistry::with_builtins();
    BindResult before = compile("gf_zgs()", table, registry);
    ASSERT_TRUE(before.has_error());
    EXPECT_EQ(before.error().to_string(), "unknown function 'gf_zgs' at position 1");

    int calls = 0;
    registry.add_host_function("gf_zgs", {}, ValueType::String, [&calls](const CallFrame&) {
        ++calls;
        return Value("first");
    });
    BoundExpr heading = compile_ok("GF_ZGS()", table, registry);
    EXPECT_FALSE(heading.is_constant()) << "a host function may read globals: never folded";
    EXPECT_EQ(evaluate(heading, table, 1), Value("first"));
    EXPECT_EQ(evaluate(heading, table, 2), Value("first"));
    // Two evaluations, two calls. This shows both that binding did not call the function and that
    // its result was not kept for the next row.
    EXPECT_EQ(calls, 2);

    // Registering the same signature again replaces it.
    registry.add_host_function("gf_zgs", {}, ValueType::String, [](const CallFrame&) { return Value("second"); });
    EXPECT_EQ(evaluate(compile_ok("gf_zgs()", table, registry), table, 1), Value("second"));
    // Adding instead of replacing would leave two overloads with the same signature, and the call
    // would be ambiguous. The lookup also ignores letter case.
    EXPECT_EQ(registry.find("Gf_Zgs")->overloads.size(), 1u);
}

TEST(ExprRegistry, GlobalRegistryHoldsEveryFamily)
{
    const FunctionRegistry& r = FunctionRegistry::global();
    // Names from the text, number, date, conversion, row, page and aggregate functions. find()
    // gives a null pointer for an unknown name, so a family that was not registered shows up by
    // name in the trace.
    for (const char* name : {"len", "mid", "replace", "abs", "round", "rgb", "mod", "today", "relativedate", "daysafter",
                             "string", "number", "date", "isnull", "getrow", "currentrow", "isselected", "lookupdisplay",
                             "page", "pagecount", "sum", "count", "avg", "percent", "cumulativepercent"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(r.find(name), nullptr);
    }
    // max and min: one argument is the aggregate, two the larger or smaller value.
    ASSERT_NE(r.find("MAX"), nullptr);
    EXPECT_EQ(r.find("MAX")->overloads.size(), 2u);
}

// 1,000 rows of v = 1..1000 and a group every 100 rows.
TestTable numbers_table()
{
    std::vector<Value> values;
    for (std::int32_t i = 1; i <= 1000; ++i)
        values.emplace_back(i);
    TestTable t;
    t.add_column("v", ValueType::Long, std::move(values));
    std::vector<long> starts;
    // Gives ten groups, starting at rows 1, 101 and so on up to 901. The starts have to ascend, as
    // group_range() takes the last one that is not above the row.
    for (long first = 1; first <= 1000; first += 100)
        starts.push_back(first);
    t.set_groups(std::move(starts));
    return t;
}

TEST(ExprEvaluator, AnAggregateIsComputedOncePerRangeNotOncePerRow)
{
    TestTable table = numbers_table();
    BoundExpr colour = compile_ok("if(v > avg(v for all), rgb(255,0,0), 0)", table);
    long red = 0;
    for (long row = 1; row <= 1000; ++row)
        red += evaluate(colour, table, row) == Value(std::int32_t{255}) ? 1 : 0;
    // The average of 1 to 1000 is 500.5, so rows 501 to 1000 are red. Red alone is 255 because
    // rgb() puts it in the lowest byte.
    EXPECT_EQ(red, 500);
    // Without the cache the average would read the whole column again for each row, making
    // 1,001,000 reads.
    EXPECT_EQ(table.cell_reads(), 2000) << "one pass for the average, one read per row";

    // Group sums: one pass per group, each row in its own group's range.
    table.reset_cell_reads();
    BoundExpr group_sum = compile_ok("sum(v for group 1)", table);
    // Rows 1 to 100 add up to 5050. Row 150 lies in rows 101 to 200, where each value is 100
    // higher: 5050 + 10000 = 15050.
    EXPECT_EQ(evaluate(group_sum, table, 1), Value(std::int64_t{5050}));
    EXPECT_EQ(evaluate(group_sum, table, 150), Value(std::int64_t{15050}));
    // Goes back to the first group after the second was computed. The total of 200 reads holds
    // only if the cache keeps more than one range at a time.
    EXPECT_EQ(evaluate(group_sum, table, 100), Value(std::int64_t{5050}));
    EXPECT_EQ(table.cell_reads(), 200);

    // A changed value is seen once the cache is invalidated.
    table.set_value("v", 1, Value(std::int32_t{1001}));
    EXPECT_EQ(evaluate(group_sum, table, 1), Value(std::int64_t{6050}));
}

TEST(ExprEvaluator, CumulativeShareOverTheSortedRowsMatchesTheClassBounds)
{
    // Shares A 70 and B 20: the bounds 0.7 and 0.9 arrive as text and the row on a bound takes
    // the earlier class, whatever the column's type. Sums of doubles such as 0.7 + 0.2 + 0.1 or
    // 2.1 + 0.6 + 0.3 must not make a share that shows 70.00% fall into B.
    struct Case {
        const char* name;
        ValueType type;
        std::vector<double> values;
        std::vector<std::int32_t> classes;
        std::vector<std::string> shown; // each row's share and cumulative share
    };
    const std::vector<Case> cases = {
        {"decimal", ValueType::Decimal, {50, 30, 10, 6, 4}, {255, 65535, 65535, 16777215, 16777215},
         {"50.00% 50.00%", "30.00% 80.00%", "10.00% 90.00%", "6.00% 96.00%", "4.00% 100.00%"}},
        {"decimal on the bounds", ValueType::Decimal, {0.7, 0.2, 0.1}, {255, 65535, 16777215},
         {"70.00% 70.00%", "20.00% 90.00%", "10.00% 100.00%"}},
        {"number", ValueType::Double, {0.7, 0.2, 0.1}, {255, 65535, 16777215},
         {"70.00% 70.00%", "20.00% 90.00%", "10.00% 100.00%"}},
        {"number, thirds", ValueType::Double, {2.1, 0.6, 0.3}, {255, 65535, 16777215},
         {"70.00% 70.00%", "20.00% 90.00%", "10.00% 100.00%"}},
        {"real", ValueType::Real, {0.7, 0.2, 0.1}, {255, 65535, 16777215},
         {"70.00% 70.00%", "20.00% 90.00%", "10.00% 100.00%"}},
        {"real, thirds", ValueType::Real, {2.1, 0.6, 0.3}, {255, 65535, 16777215},
         {"70.00% 70.00%", "20.00% 90.00%", "10.00% 100.00%"}},
        {"long", ValueType::Long, {7, 2, 1}, {255, 65535, 16777215},
         {"70.00% 70.00%", "20.00% 90.00%", "10.00% 100.00%"}},
    };
    const std::string per1 = string_of(Value(70.0 / 100));
    const std::string per2 = string_of(Value(static_cast<double>(70 + 20) / 100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Value> values;
        for (double v : c.values)
            values.push_back(convert_to(Value(v), c.type));
        TestTable table;
        table.add_column("value", c.type, std::move(values));
        table.add_computed("percent_cumulative", "cumulativepercent(value for all)", fixture::test_registry());
        table.add_computed("percent_current", "percent(value for all)", fixture::test_registry());
        BoundExpr colour = compile_ok("Case(percent_cumulative when is<=" + per1 + " then 255 when is<=" + per2 +
                                          " then 65535 Else 16777215)",
                                      table);
        BoundExpr current = compile_ok("percent_current", table);
        BoundExpr cumulative = compile_ok("percent_cumulative", table);
        for (long row = 1; row <= static_cast<long>(c.values.size()); ++row) {
            SCOPED_TRACE(row);
            const std::size_t i = static_cast<std::size_t>(row - 1);
            EXPECT_EQ(evaluate(colour, table, row), Value(c.classes[i]));
            EXPECT_EQ(format(evaluate(current, table, row), "0.00%") + " " +
                          format(evaluate(cumulative, table, row), "0.00%"),
                      c.shown[i]);
        }
    }
}

TEST(ExprEvaluator, SumsOfNumbersThatShowAsDecimalsAreExact)
{
    TestTable table;
    table.add_column("d", ValueType::Double, {Value(0.7), Value(0.2), Value(0.1)});
    table.add_column("r", ValueType::Real, {Value(0.7f), Value(0.2f), Value(0.1f)});
    table.add_column("t", ValueType::Double, {Value(1.0 / 3), Value(1.0 / 3), Value(1.0 / 3)});
    EXPECT_EQ(evaluate(compile_ok("sum(d for all)", table), table, 1), Value(1.0));
    EXPECT_EQ(evaluate(compile_ok("sum(r for all)", table), table, 1), Value(1.0));
    EXPECT_EQ(evaluate(compile_ok("avg(d for all)", table), table, 1), Value(1.0 / 3));
    EXPECT_EQ(evaluate(compile_ok("cumulativepercent(d for all)", table), table, 1), Value(0.7));
    EXPECT_EQ(evaluate(compile_ok("percent(r for all)", table), table, 2), Value(0.2));
    // A third has no decimal of its own: such a column sums as doubles, as before.
    EXPECT_EQ(evaluate(compile_ok("sum(t for all)", table), table, 1), Value(1.0 / 3 + 1.0 / 3 + 1.0 / 3));
    EXPECT_EQ(evaluate(compile_ok("cumulativepercent(t for all)", table), table, 2),
              Value((1.0 / 3 + 1.0 / 3) / (1.0 / 3 + 1.0 / 3 + 1.0 / 3)));
}

TEST(ExprEvaluator, CompiledConditionsAnswerAsTheGeneralEvaluator)
{
    // Cells of every kind the fast form meets: decimals at other scales than the constant's, a
    // constant with more places than a cell, nulls, a cell whose type is not its column's, texts
    // that are prefixes of each other, doubles and dates (left to the general comparison).
    TestTable table;
    table.add_column("d", ValueType::Decimal,
                     {Value(Decimal(500)), Value(Decimal::from_parts(50001, 2)), Value(Decimal::from_parts(12345, 3)),
                      Value::null(ValueType::Decimal), Value(std::int32_t{501}), Value(Decimal::from_parts(-125, 1))});
    table.add_column("l", ValueType::Long,
                     {Value(std::int32_t{3}), Value(std::int32_t{2}), Value::null(ValueType::Long),
                      Value(Decimal::from_parts(25, 1)), Value(std::int16_t{3}), Value(std::int32_t{-7})});
    table.add_column("s", ValueType::String,
                     {Value("abc"), Value("ab"), Value(""), Value::null(ValueType::String), Value("车牌"), Value("abcd")});
    table.add_column("f", ValueType::Double,
                     {Value(1.5), Value(0.1 + 0.2), Value::null(ValueType::Double), Value(2.0), Value(-1.0), Value(0.3)});
    struct Case {
        const char* condition;
        bool compiled;
    };
    const Case cases[] = {
        {"d > 500", true},          {"500 < d", true},          {"d = 500.01", true},      {"d >= 12.345", true},
        {"d <> 0", true},           {"d <= 12.3456", true},     {"d < -12.5", true},       {"l = 3", true},
        {"l > 2.5", true},          {"3 <= l", true},           {"l <> -7", true},         {"s = 'abc'", true},
        {"s > 'ab'", true},         {"s = ''", true},           {"'ab' >= s", true},       {"s = '车牌'", true},
        {"f > 1.5", true},          {"f = 0.3", true},          {"d > 500 and s = 'abc'", true},
        {"not (l = 3) or d < 1", true},                         {"l = 3 or s = 'x'", true},
        {"d > 500 and l > 0 or not (s < 'b')", true},           {"d > l", false},          {"d + 1 > 500", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        BindOptions options;
        options.condition = true;
        BoundExpr e = compile_ok(c.condition, table, fixture::test_registry(), options);
        EXPECT_EQ(e.compiled_condition() != nullptr, c.compiled);
        for (long row = 1; row <= 6; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(evaluate(e, table, row), evaluate_general(e, table, row));
        }
    }
}

TEST(ExprEvaluator, AggregatesOfNoRows)
{
    // The columns exist but hold no values, so names bind and row_count() is 0. Evaluating at row
    // 1 works because the aggregates find no rows to read, and column_value() is not asked for a
    // missing row.
    TestTable table;
    table.add_column("je", ValueType::Decimal, {});
    table.add_column("mc", ValueType::String, {});
    struct EmptyCase {
        const char* text;
        Value expected;
    };
    // A sum or count of nothing is 0, while a minimum, average or share of nothing has no value
    // and is null. The count joined to text therefore gives a 0 in the heading instead of turning
    // the whole text null.
    for (const EmptyCase& c : {EmptyCase{"sum(je for all)", Value(Decimal(0))}, EmptyCase{"count(mc for all)", Value(std::int32_t{0})},
                               EmptyCase{"min(je for all)", Value()}, EmptyCase{"avg(je for all)", Value()},
                               EmptyCase{"percent(je for all)", Value()}, EmptyCase{"cumulativepercent(je for all)", Value()},
                               EmptyCase{"'共' + count(mc) + '行'", Value("共0行")}}) {
        SCOPED_TRACE(c.text);
        Value v = evaluate(compile_ok(c.text, table), table, 1);
        // Value() carries no particular type, so nulls are compared by nullness alone and values
        // are compared just where one is expected.
        EXPECT_EQ(v.is_null(), c.expected.is_null());
        if (!c.expected.is_null()) {
            EXPECT_EQ(v, c.expected);
        }
    }
}

TEST(ExprEvaluator, AComputedFieldThatUsesItselfIsARunTimeError)
{
    TestTable table = TestTable::standard();
    // Binds without an error because add_computed() registers the name before it compiles the
    // expression. The loop shows itself at evaluation, when computed_value() enters the evaluator
    // for the same field again.
    table.add_computed("loop", "loop + 1", fixture::test_registry());
    BoundExpr expr = compile_ok("loop", table);
    try {
        evaluate(expr, table, 1);
        // Reached if nothing was thrown. EXPECT_THROW would check the type but not the message,
        // hence the explicit try block.
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_STREQ(e.what(), "a computed field refers to itself");
    }
    // The context is usable afterwards.
    EXPECT_EQ(evaluate(compile_ok("margin", table), table, 1), Value(*Decimal::parse("5.5")));
}

TEST(ExprEvaluator, OnlyTheChosenBranchIsEvaluated)
{
    TestTable table = TestTable::standard();
    // In row 2 qty is 0, so evaluating 1 / qty throws, as the last check confirms. A result here
    // proves that the division was skipped. The same holds for "or" after a true left side and
    // "and" after a false one.
    EXPECT_EQ(evaluate(compile_ok("if(qty = 0, 0, 1 / qty)", table), table, 2), Value(Decimal(0)));
    EXPECT_EQ(evaluate(compile_ok("qty = 0 or 1 / qty > 0", table), table, 2), Value(true));
    EXPECT_EQ(evaluate(compile_ok("qty <> 0 and 1 / qty > 0", table), table, 2), Value(false));
    EXPECT_THROW(evaluate(compile_ok("1 / qty", table), table, 2), RuntimeError);
}

TEST(ExprSelect, FilterAndFindOverRows)
{
    TestTable table = TestTable::standard();
    BindOptions condition;
    // Binds the text as a condition, the form used here for select_rows() and find_row().
    condition.condition = true;
    BoundExpr marked = compile_ok("bz = 'y'", table, fixture::test_registry(), condition);
    EXPECT_EQ(select_rows(marked, table, 1, 5), (std::vector<long>{1, 4}));
    std::vector<long> order = {5, 4, 3, 1};
    // Rows come back in the order they were given, not sorted, so filtering keeps an existing sort
    // order.
    EXPECT_EQ(select_rows(marked, table, order), (std::vector<long>{4, 1}));

    // Null does not pass: row 3 has no sh.
    BoundExpr status = compile_ok(" sh <> 2", table, fixture::test_registry(), condition);
    // The column holds 1, 0, null, 1 and 2. Comparing null with 2 yields no true result, so row 3
    // drops out although it is not 2 either.
    EXPECT_EQ(select_rows(status, table, 1, 5), (std::vector<long>{1, 2, 4}));

    struct FindCase {
        long first;
        long last;
        long found;
    };
    // The matches are rows 1 and 4. When first is above last the search runs backwards, so 5 to 1
    // finds 4 before 1. Bounds beyond the table are cut to it: 100 to 2 starts at row 5. A range
    // without a match, or wholly past the end, gives 0, which is no valid row number.
    for (const FindCase& c : {FindCase{1, 5, 1}, FindCase{2, 5, 4}, FindCase{5, 1, 4}, FindCase{3, 1, 1},
                              FindCase{1, 100, 1}, FindCase{2, 3, 0}, FindCase{10, 20, 0}, FindCase{100, 2, 4}}) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        EXPECT_EQ(find_row(marked, table, c.first, c.last), c.found);
    }
}

TEST(ExprDescribeEvaluate, EvaluatesOnDemandAndAnswersText)
{
    TestTable table = TestTable::standard();
    struct DescribeCase {
        const char* request;
        const char* answer;
    };
    // Rows 2 and 4 are selected, so the sum is 2 for the whole table; the group or page of row 3
    // would give 1. A null display value answers with empty text. In the fourth case ~" stands for
    // a quote, leaving mc + "-". The last four fail in parsing, binding, division and row lookup,
    // and all answer "!" instead of throwing.
    for (const DescribeCase& c : {DescribeCase{"evaluate('sum(if(IsSelected(),1,0))',3)", "2"},
                                  DescribeCase{"Evaluate('LookUpDisplay(ts_lx)', 2)", "服务投诉"},
                                  DescribeCase{"Evaluate('LookUpDisplay(ts_lx)', 3)", ""},
                                  DescribeCase{"EVALUATE(\"mc + ~\"-~\"\", 1)", "京A12345-"},
                                  DescribeCase{"evaluate('sum(', 1)", "!"}, DescribeCase{"evaluate('nosuch', 1)", "!"},
                                  DescribeCase{"evaluate('1 / 0', 1)", "!"}, DescribeCase{"evaluate('mc', 99)", "!"}}) {
        SCOPED_TRACE(c.request);
        std::optional<EvaluateRequest> request = parse_evaluate_request(c.request);
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(test::utf8(describe_evaluate(*request, table, table, fixture::test_registry())), test::utf8(c.answer));
    }
    // These are refused as requests and never reach evaluation, unlike a well-formed request with
    // a bad expression, which answers "!". They have an unquoted expression, trailing text, no
    // row, another function name and a fractional row.
    for (const char* text : {"evaluate(1, 2)", "evaluate('x', 1) and", "evaluate('x')", "describe('x', 1)", "evaluate('x', 1.5)"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_evaluate_request(text).has_value());
    }
}

} // namespace
