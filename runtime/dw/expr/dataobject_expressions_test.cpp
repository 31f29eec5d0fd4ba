// Every expression of the system's DataWindow objects (dataobject_expressions.txt) parses,
// prints back to an equal tree, binds against its object's columns and evaluates on every row
// of a small table of those columns, nulls included.

#include "runtime/dw/expr/binder.h"
#include "runtime/dw/expr/evaluator.h"
#include "runtime/dw/expr/expr_fixture.h"
#include "runtime/dw/expr/parser.h"

#include "runtime/core/clock.h"
#include "runtime/core/convert.h"
#include "runtime/core/encoding.h"
#include "runtime/core/error.h"
#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace rt;
using namespace rt::expr;

// Walks the expression list line by line against one current table: "object" lines replace it,
// "columns" lines fill it and "computed" lines extend it, so each line depends on those before it.
// An expression is parsed, printed and parsed again, bound to the table, then evaluated on its
// rows. Outside filters, a compiled form must also agree with the general evaluator. A failed
// ASSERT in the test body ends the whole walk, while a run-time error on one row is recorded and
// the next row still runs.
ValueType type_of(const std::string& name)
{
    if (name == "string")
        return ValueType::String;
    if (name == "long")
        return ValueType::Long;
    if (name == "decimal")
        return ValueType::Decimal;
    if (name == "double")
        return ValueType::Double;
    if (name == "date")
        return ValueType::Date;
    if (name == "datetime")
        return ValueType::DateTime;
    if (name == "time")
        return ValueType::Time;
    throw std::runtime_error("unknown column type " + name);
}

// Three rows: values, nulls, other values.
std::vector<Value> sample_values(ValueType t)
{
    // The null carries the column's type and always lands in row 2, between two rows that hold
    // values.
    Value n = Value::null(t);
    switch (t) {
    case ValueType::String:
        return {Value("京A12345"), n, Value("TS2026")};
    case ValueType::Long:
        return {Value(std::int32_t{1}), n, Value(std::int32_t{2})};
    case ValueType::Decimal:
        return {Value(*Decimal::parse("10.5")), n, Value(*Decimal::parse("30"))};
    case ValueType::Double:
        return {Value(0.5), n, Value(2.0)};
    case ValueType::Date:
        return {Value(Date(2026, 1, 5)), n, Value(Date(2026, 1, 31))};
    case ValueType::DateTime:
        return {Value(DateTime(Date(2026, 1, 5), Time(10, 0, 0))), n, Value(DateTime(Date(2026, 2, 1)))};
    default:
        return {Value(Time(10, 0, 0)), n, Value(Time(23, 59, 0))};
    }
}

void check_evaluates(const BoundExpr& expr, fixture::TestTable& table, bool condition)
{
    for (long row = 1; row <= table.row_count(); ++row) {
        try {
            if (condition) {
                // The answer is dropped: for a condition the check is only that no row raises a
                // RuntimeError.
                evaluate_condition(expr, table, row);
            } else {
                const Value v = evaluate(expr, table, row);
                // A compiled form answers as the general evaluator, to the type and places.
                if (expr.compiled_expression() != nullptr || expr.compiled_condition() != nullptr) {
                    const Value general = evaluate_general(expr, table, row);
                    EXPECT_EQ(v, general) << "row " << row;
                    EXPECT_EQ(v.type(), general.type()) << "row " << row;
                    if (v.type() == ValueType::Decimal && !v.is_null() && !general.is_null()) {
                        // Places are compared apart from the value, so 10.5 against 10.50 fails
                        // here even if the two count as equal.
                        EXPECT_EQ(v.as<Decimal>().scale(), general.as<Decimal>().scale()) << "row " << row;
                    }
                }
            }
        } catch (const RuntimeError& e) {
            ADD_FAILURE() << "row " << row << ": " << test::utf8(e.what());
        }
    }
}

void check_round_trip(const Expression& tree)
{
    std::string printed = tree.to_string();
    ParseResult again = parse_expression(printed);
    // ASSERT leaves only this helper; the caller goes on to bind the tree it already has.
    ASSERT_FALSE(again.has_error()) << test::utf8(printed);
    EXPECT_TRUE(tree == again.tree()) << test::utf8(printed);
}

TEST(DataObjectExpressions, EveryExpressionParsesBindsAndEvaluates)
{
    FixedClock clock(DateTime(Date(2026, 3, 15), Time(9, 30, 0)));
    std::ifstream in(std::filesystem::path(VQ_RUNTIME_SOURCE_DIR) / "dw" / "expr" / "dataobject_expressions.txt");
    ASSERT_TRUE(in.good());
    std::unique_ptr<fixture::TestTable> table;
    std::string object;
    int line_number = 0;
    int checked = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so the trace gives the line's real
        // place in the list.
        ++line_number;
        if (line.empty() || line[0] == '#')
            continue;
        // Splitting after the conversion is sound because the second byte of a GBK pair is 0x40 or
        // above, so a space or colon found below is never half of a character.
        std::string gbk = utf8_to_gbk(line);
        std::size_t space = gbk.find(' ');
        std::string keyword = gbk.substr(0, space);
        std::string rest = space == std::string::npos ? "" : gbk.substr(space + 1);
        SCOPED_TRACE("line " + std::to_string(line_number) + " (" + object + "): " + test::utf8(rest));
        if (keyword == "object") {
            object = rest;
            table = std::make_unique<fixture::TestTable>();
            continue;
        }
        ASSERT_TRUE(table) << "no object before this line";
        if (keyword == "columns") {
            std::istringstream columns(rest);
            for (std::string column; columns >> column;) {
                std::size_t colon = column.find(':');
                // In a word without a colon, npos + 1 wraps to 0 and the whole word is taken as
                // the type, so "price" alone throws in type_of.
                ValueType t = type_of(column.substr(colon + 1));
                table->add_column(column.substr(0, colon), t, sample_values(t));
            }
            // Row 2, the null row, stays unselected.
            table->set_selected({1, 3});
            continue;
        }
        if (keyword == "sort") {
            SortParseResult sort = parse_sort(rest);
            ASSERT_FALSE(sort.error.has_value()) << test::utf8(sort.error->to_string());
            // Without this, a sort that yields no keys would skip the loop and still count as
            // checked.
            ASSERT_FALSE(sort.keys.empty());
            for (const SortKey& key : sort.keys) {
                check_round_trip(*key.expression);
                BindResult bound = bind(*key.expression, *table, fixture::test_registry());
                ASSERT_FALSE(bound.has_error()) << test::utf8(bound.error().to_string());
                check_evaluates(bound.expr(), *table, false);
            }
            ++checked;
            continue;
        }
        std::string text = rest;
        if (keyword == "computed") {
            std::size_t blank = rest.find(' ');
            // For "computed total price * qty", rest is "total price * qty", blank is 5 and text
            // becomes "price * qty".
            text = rest.substr(blank + 1);
        }
        ParseResult parsed = parse_expression(text);
        ASSERT_FALSE(parsed.has_error()) << test::utf8(parsed.error().to_string());
        check_round_trip(parsed.tree());
        BindOptions options;
        options.condition = keyword == "filter";
        BindResult bound = bind(parsed.tree(), *table, fixture::test_registry(), options);
        ASSERT_FALSE(bound.has_error()) << test::utf8(bound.error().to_string());
        check_evaluates(bound.expr(), *table, options.condition);
        // The field joins the table only after its own expression has passed, so it is there for
        // later lines but not for itself. An unknown keyword is reported only here, after its text
        // has been parsed, bound and evaluated as a plain expression.
        if (keyword == "computed")
            table->add_computed(rest.substr(0, rest.find(' ')), text, fixture::test_registry());
        else
            ASSERT_TRUE(keyword == "expr" || keyword == "filter") << "unknown line kind " << keyword;
        ++checked;
    }
    // Keeps an empty or cut-off list from passing; a sort line counts once, however many keys it
    // has.
    EXPECT_GT(checked, 100);
}

} // namespace
