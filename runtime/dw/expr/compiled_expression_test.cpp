// The compiled form of arithmetic expressions against the general evaluator, row by row, over
// cells at the edges: decimals at several scales and next to the mantissa limit, whole numbers at
// the ends of their widths, nulls, doubles that are not numbers, and cells whose type is not
// their column's. Each answer (value, type, null, a decimal's places, or the run-time error) must
// be the general evaluator's.

#include "runtime/dw/expr/binder.h"
#include "runtime/dw/expr/compiled_expression.h"
#include "runtime/dw/expr/evaluator.h"
#include "runtime/dw/expr/expr_fixture.h"
#include "runtime/dw/expr/typed_column.h"

#include "runtime/core/error.h"
#include "runtime/core/format.h"
#include "runtime/core/operations.h"
#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <cstdio>
#include <limits>
#include <string>

namespace {

using namespace rt;
using namespace rt::expr;
using fixture::TestTable;

// Everything an answer is: the type, null or the value, a decimal's places; or the error.
std::string outcome(const BoundExpr& e, TestTable& table, long row, bool general)
{
    try {
        const Value v = general ? evaluate_general(e, table, row) : evaluate(e, table, row);
        std::string text(type_name(v.type()));
        if (v.is_null())
            return text + " null";
        if (v.type() == ValueType::Double) {
            char buf[40];
            std::snprintf(buf, sizeof buf, " %.17g", v.as<double>());
            return text + buf;
        }
        text += " " + string_of(v);
        if (v.type() == ValueType::Decimal)
            text += " at " + std::to_string(v.as<Decimal>().scale());
        return text;
    } catch (const RuntimeError& error) {
        return std::string("error: ") + error.what();
    }
}

TestTable edge_table()
{
    const Decimal near_limit = Decimal::from_parts(Int128(9) * Int128(1'000'000'000'000'000'000LL) * Int128(100'000'000'000'000'000LL), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TestTable t;
    t.add_column("je", ValueType::Decimal,
                 {Value(Decimal::from_parts(1250, 2)), Value::null(ValueType::Decimal), Value(Decimal::from_parts(1, 1)),
                  Value(near_limit), Value(std::int32_t{7}), Value(Decimal::from_parts(-3125, 3))});
    t.add_column("cb", ValueType::Decimal,
                 {Value(Decimal::from_parts(25, 1)), Value(Decimal(1)), Value::null(ValueType::Decimal), Value(near_limit),
                  Value(Decimal::from_parts(0, 2)), Value(Decimal::from_parts(1, 3))});
    t.add_column("n", ValueType::Long,
                 {Value(std::numeric_limits<std::int32_t>::max()), Value(std::numeric_limits<std::int32_t>::min()),
                  Value::null(ValueType::Long), Value(std::int32_t{0}), Value(std::int32_t{5}), Value(std::int16_t{3})});
    t.add_column("k", ValueType::Integer,
                 {Value(std::int16_t{32767}), Value(std::int16_t{-32768}), Value(std::int16_t{1}),
                  Value::null(ValueType::Integer), Value(std::int16_t{0}), Value(std::int16_t{2})});
    t.add_column("b", ValueType::LongLong,
                 {Value(std::numeric_limits<std::int64_t>::max()), Value(std::numeric_limits<std::int64_t>::min()),
                  Value::null(ValueType::LongLong), Value(std::int64_t{10}), Value(std::int64_t{0}), Value(std::int64_t{-1})});
    t.add_column("u", ValueType::ULong,
                 {Value(std::uint32_t{4000000000u}), Value(std::uint32_t{0}), Value(std::uint32_t{1}),
                  Value::null(ValueType::ULong), Value(std::uint32_t{7}), Value(std::uint32_t{2})});
    t.add_column("f", ValueType::Double,
                 {Value(1.5), Value(nan), Value::null(ValueType::Double), Value(0.0), Value(-2.25), Value(1e308)});
    t.add_column("s", ValueType::String,
                 {Value("a"), Value::null(ValueType::String), Value(""), Value("b"), Value("c"), Value("d")});
    return t;
}

struct Case {
    const char* expression;
    bool compiled;
};

const Case cases[] = {
    // decimals: places kept as the runtime keeps them, nulls, the mantissa limit
    {"je - cb", true},
    {"je + cb", true},
    {"if(isnull(je),0,je) - if(isnull(cb),0,cb)", true},
    {"je * cb", true},
    {"je * 2", true},
    {"je * 1.50", true},
    {"je * cb * je", true},
    {"je / cb", true},
    {"je / 3", true},
    {"-je", true},
    {"je - 0.005", true},
    {"(je + 1) * (cb - 2)", true},
    // whole numbers wrap at the width of their result
    {"n + 1", true},
    {"n * n", true},
    {"-n", true},
    {"n - b", true},
    {"-k", true},
    {"k + k", true},
    {"-u", true},
    {"u + u", true},
    {"u * k", true},
    {"b + 1", true},
    {"b * 2", true},
    {"-b", true},
    {"n / 2", true},
    {"n / k", true},
    {"b / n", true},
    // doubles
    {"f * 2", true},
    {"f - n", true},
    {"f / k", true},
    {"-f", true},
    // comparisons across types and scales, three-valued logic, if and its branch types
    {"je > cb", true},
    {"je * 1 = 12.5", true},
    {"je >= n", true},
    {"n = k", true},
    {"f > 1", false},
    {"f >= f", true},
    {"isnull(je) or je > 1", true},
    {"not isnull(je) and je < 1", true},
    {"je > 1 or cb > n", true},
    {"je > n and cb > 1", true},
    {"not (je > cb)", true},
    {"if(je > 10, je, cb)", true},
    {"if(n > 0, n, je)", true},
    {"if(k > 0, k, n)", true},
    {"if(k > 0, k, u)", true},
    {"if(n > 0, f, n)", true},
    {"if(isnull(s), 1, 2)", true},
    {"if(isnull(n), 0.5, n)", true},
    {"if(isnull(k), n, k)", true},
    {"if(isnull(f), 0, f) * 2", true},
    {"if(isnull(f), -1, f / 2)", true},
    {"if(je > cb, je > 1, n = k)", true},
    {"isnull(je / cb)", true},
    {"getrow() * 10", true},
    {"if(getrow() = currentrow(), 1, 0)", true},
    {"if(getrow()=currentRow(),RGB(102,147,251) ,rgb(255,255,255))", true},
    // outside the fast form
    {"je + f", false},
    {"s + 'x'", false},
    {"round(je, 1) - cb", false},
    {"f ^ 2", false},
    {"je", false},
    {"if(je > 1, s, 'x')", false},
    {"sum(je for all) - je", true},
    {"if(je > avg(je for all), 1, 0)", true},
    {"je / sum(cb for all)", true},
    {"count(je for all) * 2 + getrow()", true},
    {"max(n for all) - n", true},
    {"string(je) + 'x'", false},
};

// Every case on every row of `table`: the compiled form where the case has one, and the same
// answers as the general evaluator.
void check_cases(TestTable& table)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        BindResult bound = compile(c.expression, table, fixture::test_registry());
        ASSERT_FALSE(bound.has_error()) << test::utf8(bound.error().to_string());
        const BoundExpr& e = bound.expr();
        EXPECT_EQ(e.compiled_expression() != nullptr, c.compiled);
        for (long row = 1; row <= table.row_count(); ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(outcome(e, table, row, false), outcome(e, table, row, true));
        }
    }
}

TEST(CompiledExpression, AnswersAsTheGeneralEvaluatorOnEveryRow)
{
    TestTable table = edge_table();
    table.set_current_row(3);
    check_cases(table);
}

// The edge table's cells kept in typed columns, as the DataWindow keeps its rows (a decimal past
// 64 bits held whole beside its column), read in place by the compiled form.
class StoredTable final : public TestTable {
public:
    explicit StoredTable(TestTable base) : TestTable(std::move(base))
    {
        // Rows in the slots backwards, as after a sort: row r is slot count - r.
        for (long r = 1; r <= row_count(); ++r)
            m_slot_of.push_back(static_cast<Slot>(row_count() - r));
        for (const char* name : {"je", "cb", "n", "k", "b", "u", "f", "s"}) {
            const NameBinding b = *find_name(name);
            TypedColumn cells(b.type);
            cells.resize(static_cast<std::size_t>(row_count()));
            for (long r = 1; r <= row_count(); ++r) {
                const Value v = TestTable::column_value(b.index, r);
                const Slot slot = m_slot_of[static_cast<std::size_t>(r - 1)];
                if (v.is_null() || v.type() != b.type)
                    cells.set_null(slot);
                else
                    cells.set(slot, v);
            }
            m_cells.emplace(b.index, std::move(cells));
        }
    }

    StoredColumn stored_column(int column) override
    {
        auto it = m_cells.find(column);
        if (it == m_cells.end())
            return {};
        return StoredColumn{&it->second, m_slot_of.data(), static_cast<long>(m_slot_of.size())};
    }
    const Value* column_cell(int, long) override { return nullptr; }
    Value column_value(int column, long row) override
    {
        return m_cells.at(column).get(m_slot_of[static_cast<std::size_t>(row - 1)]);
    }

private:
    std::map<int, TypedColumn> m_cells;
    std::vector<Slot> m_slot_of;
};

TEST(CompiledExpression, ReadsTypedColumnsInPlace)
{
    StoredTable table(edge_table());
    table.set_current_row(3);
    check_cases(table);
    // The typed cells are what the compiled form reads.
    BoundExpr margin = compile("je - cb", table, fixture::test_registry()).take();
    bool answered = false;
    EXPECT_EQ(margin.compiled_expression()->evaluate(table, 1, answered), Value(Decimal::from_parts(1000, 2)));
    EXPECT_TRUE(answered);
}

// An aggregate's argument runs in its fast form too: the total is the sum of what the general
// evaluator gives row by row (a row handed back included).
TEST(CompiledExpression, AggregateArgumentsSumWhatTheGeneralEvaluatorGives)
{
    TestTable table;
    table.add_column("je", ValueType::Decimal,
                     {Value(Decimal::from_parts(1250, 2)), Value::null(ValueType::Decimal), Value(Decimal::from_parts(1, 1)),
                      Value(std::int32_t{7}), Value(Decimal::from_parts(-3125, 3))});
    table.add_column("cb", ValueType::Decimal,
                     {Value(Decimal::from_parts(25, 1)), Value(Decimal(1)), Value::null(ValueType::Decimal),
                      Value(Decimal::from_parts(0, 2)), Value(Decimal::from_parts(1, 3))});
    table.add_column("n", ValueType::Long,
                     {Value(std::int32_t{2147483647}), Value(std::int32_t{-5}), Value::null(ValueType::Long),
                      Value(std::int32_t{0}), Value(std::int32_t{5})});
    const char* arguments[] = {"if(isnull(je),0,je) - if(isnull(cb),0,cb)", "je * cb", "n * 2", "-n + 1", "je / 4"};
    for (const char* argument : arguments) {
        SCOPED_TRACE(argument);
        BoundExpr term = compile(argument, table, fixture::test_registry()).take();
        ASSERT_NE(term.compiled_expression(), nullptr);
        Value expected = term.type() == ValueType::Decimal ? Value(Decimal(0)) : Value(std::int64_t{0});
        for (long row = 1; row <= table.row_count(); ++row) {
            const Value v = evaluate_general(term, table, row);
            if (!v.is_null())
                expected = add(expected, v);
        }
        table.invalidate_cache();
        BoundExpr total = compile("sum(" + std::string(argument) + " for all)", table, fixture::test_registry()).take();
        const Value got = evaluate(total, table, 1);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(got.type(), expected.type());
        if (got.type() == ValueType::Decimal) {
            EXPECT_EQ(got.as<Decimal>().scale(), expected.as<Decimal>().scale());
        }
    }
}

TEST(CompiledExpression, HandsBackTheRowsItCannotAnswerExactly)
{
    TestTable table = edge_table();
    bool answered = false;
    // A cell of another type than its column's (row 5 of je holds a long).
    BoundExpr margin = compile("je - cb", table, fixture::test_registry()).take();
    ASSERT_NE(margin.compiled_expression(), nullptr);
    Value v = margin.compiled_expression()->evaluate(table, 1, answered);
    EXPECT_TRUE(answered);
    EXPECT_EQ(v, Value(Decimal::from_parts(1000, 2)));
    EXPECT_EQ(v.as<Decimal>().scale(), 2);
    margin.compiled_expression()->evaluate(table, 5, answered);
    EXPECT_FALSE(answered);
    // A sum past the mantissa limit, a division by zero: the general evaluator's errors.
    BoundExpr sum = compile("je + cb", table, fixture::test_registry()).take();
    sum.compiled_expression()->evaluate(table, 4, answered);
    EXPECT_FALSE(answered);
    EXPECT_THROW(evaluate(sum, table, 4), RuntimeError);
    BoundExpr quotient = compile("je / cb", table, fixture::test_registry()).take();
    quotient.compiled_expression()->evaluate(table, 5, answered);
    EXPECT_FALSE(answered);
    // A null on either side is a null of the result's type, answered here.
    v = sum.compiled_expression()->evaluate(table, 2, answered);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(v.is_null());
    EXPECT_EQ(v.type(), ValueType::Decimal);
}

} // namespace
