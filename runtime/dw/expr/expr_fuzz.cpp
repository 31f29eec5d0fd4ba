// Fuzz target of the expression language: any bytes must parse without a crash; a tree that
// parses must print back to text that parses to an equal tree; what binds against a small
// table must evaluate on its rows with at most a run-time error. Sort texts and Describe's
// Evaluate items go through the same parser.

#include "runtime/dw/expr/binder.h"
#include "runtime/dw/expr/describe_evaluate.h"
#include "runtime/dw/expr/evaluator.h"
#include "runtime/dw/expr/parser.h"

#include "runtime/core/error.h"
#include "runtime/core/text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace rt;
using namespace rt::expr;

// Columns of each kind, with a null in row 2, and one computed field.
class FuzzTable final : public ExprSchema, public EvalContext {
public:
    // Drives the parser, binder and evaluator with raw bytes, using a three-row table that is both
    // schema and context. An input is tried as an expression, as a sort text and as an Evaluate
    // request, one after the other and independently. Trees that parse go through
    // check_round_trip(), and expressions that bind are evaluated, with RuntimeError as an
    // accepted outcome. The table is shared by all inputs, so its cache is cleared after
    // evaluation.
    FuzzTable()
    {
        m_columns = {
            {"id", ValueType::Long, {Value(std::int32_t{1}), Value::null(ValueType::Long), Value(std::int32_t{-7})}},
            {"mc", ValueType::String, {Value("abc"), Value::null(ValueType::String), Value("\xbe\xa9\x41")}},
            {"je", ValueType::Decimal, {Value(Decimal(10)), Value::null(ValueType::Decimal), Value(Decimal(-3))}},
            {"rate", ValueType::Double, {Value(0.5), Value::null(ValueType::Double), Value(1e300)}},
            {"js_date", ValueType::Date, {Value(Date(2026, 1, 5)), Value::null(ValueType::Date), Value(Date(1899, 12, 31))}},
            {"gz_time", ValueType::DateTime,
             {Value(DateTime(Date(2026, 1, 5), Time(10, 0, 0))), Value::null(ValueType::DateTime), Value(DateTime())}},
        };
        // Has to come after the columns are filled, since compile() looks up je through this
        // half-built object. A failure here would make every later run meaningless, hence the
        // abort.
        BindResult total = compile("sum(je for all)", *this);
        if (total.has_error())
            std::abort();
        m_total.emplace(total.take());
    }

    std::optional<NameBinding> find_name(std::string_view name) const override
    {
        std::string key = lower(name);
        // Only the asked name is lowered, so the column names above must be stored in lower case.
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].name == key)
                return NameBinding{NameKind::Column, static_cast<int>(i), m_columns[i].type};
        // The type is written out by hand and has to agree with what sum() over the Decimal column
        // je yields.
        if (key == "total")
            return NameBinding{NameKind::Computed, 0, ValueType::Decimal};
        return std::nullopt;
    }
    std::optional<NameBinding> find_column_number(int number) const override
    {
        if (number < 1 || number > static_cast<int>(m_columns.size()))
            return std::nullopt;
        return NameBinding{NameKind::Column, number - 1, m_columns[static_cast<std::size_t>(number - 1)].type};
    }

    Value column_value(int column, long row) override
    {
        const auto& values = m_columns.at(static_cast<std::size_t>(column)).values;
        // Rows 0 and 4 of the evaluation loop end here when a cell is read, which exercises the
        // error path.
        if (row < 1 || row > static_cast<long>(values.size()))
            throw RuntimeError("no such row");
        return values[static_cast<std::size_t>(row - 1)];
    }
    Value computed_value(int, long row) override { return evaluate(*m_total, *this, row); }
    long row_count() override { return 3; }
    long current_row() override { return 1; }
    bool is_selected(long row) override { return row == 3; }
    RowRange group_range(int level, long row) override { return level == 1 && row >= 2 ? RowRange{2, 3} : RowRange{1, 3}; }

private:
    struct Column {
        std::string name;
        ValueType type;
        std::vector<Value> values;
    };
    std::vector<Column> m_columns;
    std::optional<BoundExpr> m_total;
};

void check_round_trip(const Expression& tree)
{
    std::string printed = tree.to_string();
    ParseResult again = parse_expression(printed);
    // Parsing again is not enough: text that lost its parentheses, such as (a + b) * c printed as
    // a + b * c, still parses but gives another tree. Aborting makes the fuzzer record the input.
    if (again.has_error() || !(again.tree() == tree)) {
        std::fprintf(stderr, "printed form does not parse back: %s\n", printed.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzTable table;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    ParseResult parsed = parse_expression(text);
    if (!parsed.has_error()) {
        check_round_trip(parsed.tree());
        BindResult bound = bind(parsed.tree(), table, FunctionRegistry::global());
        // fill() and space() may build 64 MB texts: they are bounded, but would only slow the
        // search down.
        std::string lowered = lower(text);
        // A plain substring test, so it also hits these words inside a string or a longer name.
        // The input has by then been parsed, printed and bound; just its evaluation is skipped.
        bool long_texts = lowered.find("fill") != std::string::npos || lowered.find("space") != std::string::npos;
        if (!bound.has_error() && !long_texts) {
            // Covers the real rows 1 to 3 and one row beyond each end.
            for (long row = 0; row <= 4; ++row) {
                try {
                    // Other exception types are not caught, so they stop the run as a finding.
                    evaluate(bound.expr(), table, row);
                } catch (const RuntimeError&) {
                }
            }
            // Results cached for this input's expression must not be there for the next input,
            // which meets the same table.
            table.invalidate_cache();
        }
    }

    SortParseResult sort = parse_sort(text);
    if (!sort.error)
        for (const SortKey& key : sort.keys)
            check_round_trip(*key.expression);

    if (std::optional<EvaluateRequest> request = parse_evaluate_request(text)) {
        std::string lowered = lower(request->expression);
        // The length filter looks at the expression inside the request. There is no try block
        // around the call because a failing expression is expected to come back as an answer, not
        // as an exception.
        if (lowered.find("fill") == std::string::npos && lowered.find("space") == std::string::npos)
            describe_evaluate(*request, table, table);
        table.invalidate_cache();
    }
    return 0;
}
