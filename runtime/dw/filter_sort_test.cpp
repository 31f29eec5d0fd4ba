// Filter, sort and find: refused texts keep what was there, "" clears, rows move between the
// primary and filter buffers in order, the sort is stable and takes expressions, find searches
// forwards and backwards.

#include "runtime/dw/engine.h"
#include "runtime/dw/engine_test_support.h"
#include "runtime/dw/expr/evaluator.h"

#include "runtime/core/operations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rt::dw {
namespace {

using test::column_texts;
using ::testing::ElementsAre;

// The column order matters: amount is the third column, which one sort test addresses as "#3". The
// computed field double_amount lets the tests use an expression that is not a stored column.
const char* const k_orders = R"(release 9;
datawindow(units=0 )
detail(height=76 )
table(column=(type=char(20) name=code dbname="t.code" )
 column=(type=char(60) name=owner dbname="t.owner" )
 column=(type=decimal(2) name=amount dbname="t.amount" )
 column=(type=datetime name=day dbname="t.day" ) )
compute(band=detail expression="amount * 2" x="0" y="0" height="60" width="200" name=double_amount )
)";

// Every test starts from the same five rows. Amount 10 occurs three times (A2, A4, A5) so that
// ties can be seen, the days follow no other column's order, and A5 has a null owner.
class FilterSortTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.set_definition(test::parse_definition(k_orders));
        struct R {
            const char* code;
            const char* owner;
            const char* amount;
            int day;
        };
        const R rows[] = {{"A1", "张三", "30", 3}, {"A2", "李四", "10", 1}, {"A3", "张三", "20", 2},
                          {"A4", "王五", "10", 5}, {"A5", nullptr, "10", 4}};
        for (const R& r : rows) {
            long row = engine.insert_row(0);
            engine.set_item(row, "code", Value(r.code));
            engine.set_item(row, "owner", r.owner ? Value(r.owner) : Value());
            engine.set_item(row, "amount", Value(*Decimal::parse(r.amount)));
            engine.set_item(row, "day", Value(DateTime(Date(2024, 5, r.day))));
        }
        // Clears the modified state left by the inserts, so that a test can count its own changes
        // from zero.
        engine.reset_update();
    }
    Engine engine;
};

// Follows rows out of the primary buffer and back, through a filter, a second filter and an empty
// one, checking the order in both buffers after each step.
TEST_F(FilterSortTest, FilterMovesRowsBothWaysKeepingTheirOrder) {
    ASSERT_EQ(engine.set_filter("amount = 10"), 1);
    ASSERT_EQ(engine.filter(), 1);
    EXPECT_CONSISTENT(engine);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("A2", "A4", "A5"));
    EXPECT_THAT(column_texts(engine, "code", Buffer::Filter), ElementsAre("A1", "A3"));
    EXPECT_EQ(engine.filtered_count(), 2);
    EXPECT_EQ(engine.describe("DataWindow.Table.Filter"), "amount = 10");

    // A row changed while filtered out is still counted as modified.
    engine.set_item(Buffer::Filter, 1, "owner", Value("赵六"));
    // Shows that the count includes the filter buffer, where A1 is row 1 at this point.
    EXPECT_EQ(engine.modified_count(), 1);

    // The rows are tested in the order A2, A4, A5, A1, A3. A1 now has the changed owner and A3 the
    // original one, so both come back, while the three primary rows are filtered out.
    ASSERT_EQ(engine.set_filter("owner = '张三' or owner = '赵六'"), 1);
    ASSERT_EQ(engine.filter(), 1);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("A1", "A3")) << "null owner does not pass";
    EXPECT_THAT(column_texts(engine, "code", Buffer::Filter), ElementsAre("A2", "A4", "A5"));

    // An empty text removes the filter, but the rows return only with the next filter() call. They
    // are appended, so A1, A3 is followed by A2, A4, A5 and the original order is not restored.
    ASSERT_EQ(engine.set_filter(""), 1);
    ASSERT_EQ(engine.filter(), 1);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("A1", "A3", "A2", "A4", "A5"));
    EXPECT_EQ(engine.filtered_count(), 0);
    EXPECT_CONSISTENT(engine);
}

TEST_F(FilterSortTest, RowsComeBackInTheOrderTheBuffersHeldThem) {
    // Rows that pass keep the primary ones first, then those brought back; rows that fail keep
    // those already filtered first, then those newly filtered out; clearing the filter appends the
    // filter buffer in its order.
    ASSERT_EQ(engine.set_filter("amount = 10"), 1);
    ASSERT_EQ(engine.filter(), 1);
    ASSERT_THAT(column_texts(engine, "code", Buffer::Filter), ElementsAre("A1", "A3"));
    // The primary buffer holds A2, A4, A5 and the filter buffer A1, A3. A5 passes from the first
    // and A3 from the second, so A5 comes before A3; A1 was filtered already and so precedes A2
    // and A4.
    ASSERT_EQ(engine.set_filter("code = 'A3' or code = 'A5'"), 1);
    ASSERT_EQ(engine.filter(), 1);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("A5", "A3"));
    EXPECT_THAT(column_texts(engine, "code", Buffer::Filter), ElementsAre("A1", "A2", "A4"));
    ASSERT_EQ(engine.set_filter(""), 1);
    ASSERT_EQ(engine.filter(), 1);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("A5", "A3", "A1", "A2", "A4"));
    EXPECT_CONSISTENT(engine);
}

TEST_F(FilterSortTest, AnInvalidFilterIsRefusedAndTheOldOneStays) {
    ASSERT_EQ(engine.set_filter("amount > 15"), 1);
    // The texts fail for different reasons: an incomplete comparison, an unknown name, a number
    // and a string where a condition is needed, and left() with an argument missing.
    for (const char* bad : {"amount >", "nosuch = 1", "amount + 1", "'abc'", "left(owner)"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(engine.set_filter(bad), -1);
        EXPECT_EQ(engine.filter_text(), "amount > 15");
    }
    // A null is an error, unlike the empty string, which would clear the filter.
    EXPECT_EQ(engine.set_filter(Value::null(ValueType::String)), -1);
    // The filter set before the refused ones is still applied: 30 and 20 are above 15, the three
    // tens are not.
    EXPECT_EQ(engine.filter(), 1);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("A1", "A3"));
    // Filters see computed fields and aggregates over every row being filtered.
    EXPECT_EQ(engine.set_filter("double_amount >= 40 and amount < max(amount for all)"), 1);
    EXPECT_EQ(engine.filter(), 1);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("A3"));
}

// Criteria set through modify() must reach the compiled filter and sort as well as the
// definition's text, so the test runs both and does not stop at reading the text back.
TEST_F(FilterSortTest, CriteriaSetByModifyAreTheEnginesToo) {
    ASSERT_EQ(engine.modify("DataWindow.Table.Filter='amount = 10' DataWindow.Table.Sort='day D'"), "");
    EXPECT_EQ(engine.filter_text(), "amount = 10");
    ASSERT_EQ(engine.filter(), 1);
    ASSERT_EQ(engine.sort(), 1);
    // The three rows with amount 10 have the days 5 (A4), 4 (A5) and 1 (A2).
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("A4", "A5", "A2"));
    // The aggregate covers the primary buffer only: three rows of 10 give 30, where all five rows
    // would give 80.
    EXPECT_EQ(engine.describe("Evaluate('sum(amount for all)', 1)"), "30");
    EXPECT_EQ(engine.describe("Evaluate('nosuch + 1', 1)"), "!");
}

TEST_F(FilterSortTest, SortIsStableAndTakesExpressions) {
    ASSERT_EQ(engine.set_sort("amount A"), 1);
    ASSERT_EQ(engine.sort(), 1);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("A2", "A4", "A5", "A3", "A1"))
        << "equal amounts keep their order";
    // Sorts the result of the sort before. The days 1, 4 and 5 now separate the equal amounts as
    // A2, A5, A4.
    ASSERT_EQ(engine.set_sort("amount D, day A"), 1);
    ASSERT_EQ(engine.sort(), 1);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("A1", "A3", "A2", "A5", "A4"));
    ASSERT_EQ(engine.set_sort("owner A"), 1);
    ASSERT_EQ(engine.sort(), 1);
    EXPECT_EQ(engine.item(1, "code"), Value("A5")) << "null sorts first";
    // Mixes a column by number, an expression and a column by name, with small direction letters.
    // The second key is "A" for every row and decides nothing, so the tens are ordered by the
    // third key, code descending.
    ASSERT_EQ(engine.set_sort("#3 d, left(code, 1) a, code d"), 1);
    ASSERT_EQ(engine.sort(), 1);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("A1", "A3", "A5", "A4", "A2"));
    // The text is given back as it was written, not rebuilt from the parsed keys.
    EXPECT_EQ(engine.describe("DataWindow.Table.Sort"), "#3 d, left(code, 1) a, code d");
    EXPECT_CONSISTENT(engine);
}

TEST_F(FilterSortTest, SortKeysOfEveryKindOrderAsTheirValues) {
    // Decimals at different scales with a null, texts with GBK bytes (after ASCII) and a null,
    // whole-number keys from an expression, dates: each orders as the values compare.
    const char* amounts[] = {"10.5", "10.25", nullptr, "-3", "10.50"};
    const char* owners[] = {"abc", "张三", "Abc", nullptr, "ab"};
    for (long row = 1; row <= 5; ++row) {
        const char* a = amounts[row - 1];
        engine.set_item(row, "amount", a ? Value(*Decimal::parse(a)) : Value::null(ValueType::Decimal));
        const char* o = owners[row - 1];
        engine.set_item(row, "owner", o ? Value(o) : Value::null(ValueType::String));
    }
    // A sort text and the codes expected from top to bottom after it.
    struct Case {
        const char* sort;
        std::vector<std::string> codes;
    };
    // In the owner cases "Abc" precedes "ab" because capitals have the lower byte values, and "ab"
    // precedes "abc" as its prefix. The nulls are first in ascending and last in descending order.
    const Case cases[] = {
        {"amount A", {"A3", "A4", "A2", "A1", "A5"}},
        {"amount D", {"A1", "A5", "A2", "A4", "A3"}},
        {"double_amount D, code A", {"A1", "A5", "A2", "A4", "A3"}},
        {"owner A", {"A4", "A3", "A5", "A1", "A2"}},
        {"owner D", {"A2", "A1", "A5", "A3", "A4"}},
        {"getrow() D", {"A5", "A4", "A3", "A2", "A1"}},
        {"day A", {"A2", "A3", "A1", "A5", "A4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sort);
        // Back to code order before each case, so that ties and the row numbers seen by getrow()
        // do not depend on the case before.
        ASSERT_EQ(engine.set_sort("code A"), 1);
        ASSERT_EQ(engine.sort(), 1);
        ASSERT_EQ(engine.set_sort(c.sort), 1);
        ASSERT_EQ(engine.sort(), 1);
        EXPECT_EQ(column_texts(engine, "code"), c.codes);
    }
    EXPECT_CONSISTENT(engine);

    // Many distinct texts (not sorted by rank) with a null among them.
    for (int i = 0; i < 60; ++i) {
        const long row = engine.insert_row(0);
        // 37 and 60 have no common factor, so n takes each value from 0 to 59 once, in mixed
        // order. One of them, 7, becomes the null.
        const int n = (i * 37) % 60;
        engine.set_item(row, "code", n == 7 ? Value::null(ValueType::String) : Value("B" + std::to_string(100 + n)));
    }
    // The column now has 65 rows with 64 distinct texts (59 new ones and the first five), above
    // the limit of 65 / 8 + 16 = 24 for ranking, so the keys are compared as copied texts.
    ASSERT_EQ(engine.set_sort("code D"), 1);
    ASSERT_EQ(engine.sort(), 1);
    std::vector<std::string> codes = column_texts(engine, "code");
    // The codes run from B159 down to B100 without B107, which fills positions 0 to 58. A5 to A1
    // follow at 59 to 63, and the null is row 65.
    EXPECT_EQ(codes.front(), "B159");
    EXPECT_EQ(codes[59], "A5");
    EXPECT_EQ(codes[63], "A1");
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.begin() + 64, std::greater<>()));
    EXPECT_EQ(engine.item(65, "code"), Value::null(ValueType::String)) << "null last when descending";
}

// An unknown column and an unknown direction are both refused, and the earlier sort remains
// usable. An empty text is accepted, and sorting then changes nothing.
TEST_F(FilterSortTest, AnUnknownSortColumnFailsHarmlessly) {
    ASSERT_EQ(engine.set_sort("code D"), 1);
    EXPECT_EQ(engine.set_sort("nosuch A"), -1);
    EXPECT_EQ(engine.set_sort("code X"), -1);
    EXPECT_EQ(engine.sort_text(), "code D");
    EXPECT_EQ(engine.sort(), 1);
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("A5", "A4", "A3", "A2", "A1"));
    EXPECT_EQ(engine.set_sort(""), 1);
    EXPECT_EQ(engine.sort(), 1);
    // Clearing the sort does not bring back the order of insertion; the rows stay as the last sort
    // left them.
    EXPECT_THAT(column_texts(engine, "code"), ElementsAre("A5", "A4", "A3", "A2", "A1"));
}

TEST_F(FilterSortTest, SortKeepsTheCurrentRowOnItsRow) {
    ASSERT_EQ(engine.set_row(2), 1); // A2
    engine.set_sort("code D");
    engine.sort();
    // Descending by code gives A5, A4, A3, A2, A1, so A2 moves from row 2 to row 4 and the current
    // row number must follow it.
    EXPECT_EQ(engine.current_row(), 4);
    EXPECT_EQ(engine.item(engine.current_row(), "code"), Value("A2"));
}

TEST_F(FilterSortTest, FindSearchesForwardsAndBackwards) {
    struct Case {
        const char* expression;
        long first;
        long last;
        long found;
    };
    // Amount 10 is in rows 2, 4 and 5, and the first row given is itself searched, so 5 back to 1
    // finds 5. Not found is 0, whereas a text that does not compile, or is no condition such as
    // "code", gives -1.
    const Case cases[] = {
        {"amount = 10", 1, 5, 2},
        {"amount = 10", 3, 5, 4},
        {"amount = 10", 5, 1, 5},  // backwards from the last row
        {"amount = 10", 3, 1, 2},
        {"amount = 99", 1, 5, 0},
        {"owner = '张三'", 2, 99, 3}, // a last row past the end is not a fault
        {"isnull(owner)", 1, 5, 5},
        {"amount =", 1, 5, -1},
        {"nosuch = 1", 1, 5, -1},
        {"code", 1, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " " + std::to_string(c.first) + ".." + std::to_string(c.last));
        EXPECT_EQ(engine.find(c.expression, c.first, c.last), c.found);
    }
}

// Conditions compiled to read the typed columns answer as the general evaluator, row by row,
// over cells that take every path: decimals at other scales than the constant's and past 64 bits,
// nulls, text ordering by bytes, datetimes, whole numbers against decimals.
TEST(CompiledFilterAndFind, AnswerAsTheGeneralEvaluatorOnTypedColumns) {
    // Uses its own definition because it needs a long column next to the decimal, text and
    // datetime ones.
    Engine engine;
    engine.set_definition(test::parse_definition(R"(release 9;
datawindow(units=0 )
detail(height=76 )
table(column=(type=char(20) name=code dbname="t.code" )
 column=(type=decimal(2) name=amount dbname="t.amount" )
 column=(type=long name=qty dbname="t.qty" )
 column=(type=datetime name=day dbname="t.day" ) )
)"));
    // The values lie around the 500 used in the conditions, including the same number at another
    // scale. The sixth is too large for 64 bits, and row 7 is null here as well as in code and
    // qty.
    const char* amounts[] = {"500", "500.00", "500.001", "499.999", "-500", "123456789012345678901234.5", nullptr, "0.5"};
    const char* codes[] = {"WX01", "wx01", "WX011", "WX0", "张三", "", nullptr, "WX02"};
    for (int i = 0; i < 8; ++i) {
        long row = engine.insert_row(0);
        engine.set_item(row, "code", codes[i] ? Value(codes[i]) : Value());
        engine.set_item(row, "amount", amounts[i] ? Value(*Decimal::parse(amounts[i])) : Value());
        // Gives -200, -100, 0, 100, 200, 300, null and 500, so "qty = 0" matches the third row
        // inserted and "qty >= 100.5" separates 100 from 200.
        engine.set_item(row, "qty", i == 6 ? Value() : Value(std::int32_t{i * 100 - 200}));
        // Day and hour both grow with the row, so the third row inserted is exactly 2024-05-03
        // 02:00:00 and must fail the strict comparison with that moment. The null day is in the
        // fourth row, apart from the other nulls.
        engine.set_item(row, "day", i == 3 ? Value() : Value(DateTime(Date(2024, 5, 1 + i), Time(i, 0, 0))));
    }
    const char* conditions[] = {
        "amount > 500",
        "amount >= 500",
        "amount = 500",
        "500 < amount",
        "amount <> 500.001",
        "amount < 0.5 or amount > 1000",
        "not (amount > 500)",
        "code = 'WX01'",
        "code > 'WX01'",
        "code <= 'WX0'",
        "code <> ''",
        "qty > 0 and amount < 500",
        "qty = 0",
        "qty >= 100.5",
        "day > datetime('2024-05-03 02:00:00')",
        "day = datetime('2024-05-01 00:00:00')",
    };
    // Twice: with a decimal cell kept whole in the column, and once it is replaced (a column
    // without such cells takes the tightest loop).
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            // The row is searched for because the filters of the first pass have changed the row
            // order. The range includes the large value and leaves out the other amounts, all far
            // below a million.
            const long big = engine.find("amount > 1000000", 1, engine.row_count());
            ASSERT_GT(big, 0);
            ASSERT_EQ(engine.set_item(big, "amount", Value(*Decimal::parse("1000.5"))), 1);
            // Columns of the store count from 0, so 1 is amount. Without this check the second
            // pass could repeat the first one unnoticed.
            ASSERT_FALSE(engine.store().column(1).has_spilled());
        }
        expr::EvalContext& context = engine.expression_context();
        for (const char* text : conditions) {
            SCOPED_TRACE(std::string(text) + (pass == 0 ? "" : ", no cell kept whole"));
            expr::BindOptions options;
            options.condition = true;
            expr::BindResult bound = engine.compile(text, options);
            ASSERT_FALSE(bound.has_error());
            // Worked out afresh for each condition, as filtering and clearing for the one before
            // may have left the rows in another order.
            std::vector<long> expected;
            for (long row = 1; row <= engine.row_count(); ++row) {
                // The general evaluator gives the reference answer. A condition that comes out
                // null is not true, so such a row counts as no match.
                const bool holds = is_true(truth_of(expr::evaluate_general(bound.expr(), context, row)));
                // A range of one row makes find() answer for that row alone: its number if the
                // condition holds, otherwise 0, which is never a row number.
                EXPECT_EQ(engine.find(text, row, row) == row, holds) << "row " << row;
                if (holds)
                    expected.push_back(row);
            }
            // Searching the full range forwards must give the first expected row and backwards the
            // last, or 0 in both directions when none matches.
            EXPECT_EQ(engine.find(text, 1, engine.row_count()), expected.empty() ? 0 : expected.front());
            EXPECT_EQ(engine.find(text, engine.row_count(), 1), expected.empty() ? 0 : expected.back());
            ASSERT_EQ(engine.set_filter(text), 1);
            ASSERT_EQ(engine.filter(), 1);
            // Compares the number of rows only; which rows match was already checked one by one
            // above.
            EXPECT_EQ(engine.row_count(), static_cast<long>(expected.size()));
            // Brings back the rows just filtered out, so that the next condition is tested over
            // all eight again.
            ASSERT_EQ(engine.set_filter(""), 1);
            ASSERT_EQ(engine.filter(), 1);
            ASSERT_EQ(engine.row_count(), 8);
        }
    }
}

} // namespace
} // namespace rt::dw
