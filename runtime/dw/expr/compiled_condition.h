#pragma once
// The fast form of the commonest conditions of filters, finds and colour expressions: comparisons
// of a column with a constant, joined by and, or and not. It is made once when the expression is
// bound. Each comparison reads the stored cell in place (the context's typed column, or its stored
// value) and compares it with the constant prepared for the column: a whole number as 64 bits, a
// decimal as its mantissa at the cell's scale, a date or time by its ordering key, text as bytes;
// and / or stop as soon as one side decides. Every other cell (another type than the column's, a
// real or a double, a cell kept whole) takes the runtime's own comparison, so the answer is always
// the general evaluator's.

#include "runtime/dw/expr/bound_expr.h"
#include "runtime/dw/expr/eval_context.h"

#include "runtime/core/decimal.h"
#include "runtime/core/operations.h"

#include <array>
#include <memory>
#include <vector>

namespace rt::expr {

class CompiledCondition {
public:
    // The fast form of `root`, or nothing when any part of it is not a column compared with a
    // constant, and, or, not.
    static std::unique_ptr<CompiledCondition> compile(const BoundNode& root);

    Truth evaluate(EvalContext& context, long row) const { return evaluate(0, context, row); }
    // The first row from `first` to `last` (backwards when first > last, both clamped to the
    // context's rows) where the condition holds; 0 when none.
    long find_row(EvalContext& context, long first, long last) const;
    // Whether the condition holds, for each row 1..row_count() of the context.
    std::vector<char> holds_for_rows(EvalContext& context) const;

private:
    enum class Kind : std::uint8_t { Compare, And, Or, Not };
    // How the constant compares fastest with a cell of the column's type.
    enum class Form : std::uint8_t { General, Whole, Decimal, Text, Moment };

    struct Node {
        Kind kind{Kind::Compare};
        // Compare: the column, the operator as if the column stood on the left, the constant.
        int column{0};
        BinaryOp op{BinaryOp::Equal};
        bool column_on_left{true};
        Form form{Form::General};
        Value constant;
        std::int64_t whole{0};
        // The constant's mantissa at each scale a cell may have; `exact_from` is the first scale
        // at which it is exact (a decimal constant with more places compares in general form).
        std::array<Int128, Decimal::max_scale + 1> mantissa{};
        int exact_from{Decimal::max_scale + 1};
        // And, Or, Not: the operands' nodes.
        int lhs{-1};
        int rhs{-1};
    };

    // The typed cells each comparison reads during one pass over the rows (by node).
    using Columns = std::vector<EvalContext::StoredColumn>;

    int add(const BoundNode& node);
    template <typename Leaf> Truth walk(int index, const Leaf& leaf) const;
    template <typename Run> bool with_single_test(const Columns& columns, const Run& run) const;
    Truth evaluate(int index, EvalContext& context, long row) const;
    // One pass: every comparison's column fetched once; false when some column is not typed.
    bool stored_columns(EvalContext& context, Columns& columns) const;
    Truth evaluate_stored(int index, const Columns& columns, long row) const;
    Truth compare(const Node& node, const Value& cell) const;
    Truth compare_stored(const Node& node, const TypedColumn& cells, Slot slot) const;

    std::vector<Node> m_nodes;
    bool m_failed{false};
};

} // namespace rt::expr
