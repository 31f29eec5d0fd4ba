#pragma once
// The fast form of arithmetic expressions (computed fields, colour and protect expressions,
// conditions over computed values): columns, constants, getrow(), currentrow(), + - * /, unary
// minus, comparisons, and, or, not, if(), isnull(), and aggregates (whose values the general
// evaluator computes once per range and keeps). It is made once when the expression is
// bound and runs on numbers held as the machine holds them: whole numbers in 64 bits, decimals as
// a scaled integer (mantissa and places, exactly as the runtime's decimal keeps them), doubles as
// doubles, truth values as three-valued answers. No Value is built for a part of the expression,
// and no function is looked up or called through the registry.
//
// A row the fast form cannot answer exactly is left to the general evaluator, which then gives the
// value or the run-time error: a cell of another type than its column's, a division by zero, a
// decimal that would have to be rounded to fit (overflow), a double that is not a number.
// Whatever it answers is what the general evaluator answers, to the type, the null and the
// decimal's places.

#include "runtime/dw/expr/bound_expr.h"
#include "runtime/dw/expr/eval_context.h"

#include "runtime/core/decimal.h"
#include "runtime/core/value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rt::expr {

class CompiledExpression {
public:
    // The fast form of `root`, or nothing when some part of it is outside what the fast form does.
    // `expression` is the id of the bound expression, under which its aggregates are cached.
    static std::unique_ptr<CompiledExpression> compile(const BoundNode& root, std::uint64_t expression = 0);

    // The value at `row`, with `answered` true; or `answered` false (and no value) when the row
    // needs the general evaluator.
    Value evaluate(EvalContext& context, long row, bool& answered) const;

private:
    // How the values of a node are held.
    enum class Rep : std::uint8_t { Whole, Decimal, Double, Truth };
    enum class Op : std::uint8_t {
        Constant,
        Column,
        RowNumber,
        CurrentRow,
        IsNull, // a: the operand; `column` >= 0: a column read for its null only
        Negate,
        Add,
        Subtract,
        Multiply,
        Divide,
        Compare,
        And,
        Or,
        Not,
        If,       // a: the condition, b and c: the branches
        IfNull,   // if(isnull(c), x, c) for a column c: b: the column's node, c: x
        Aggregate, // an aggregate's value for the row, as the general evaluator keeps it
    };

    // One value: a whole number or a decimal's mantissa (or 0/1 for a truth) in `m`, a decimal's
    // places in `scale`, a double in `d`; null (for a truth: unknown).
    struct Held {
        Int128 m{0};
        double d{0};
        int scale{0};
        bool null{false};
    };

    struct Node;
    struct Ops;
    using Fn = bool (*)(const CompiledExpression&, const Node&, EvalContext&, long, Held&);

    struct Node {
        Fn fn{nullptr}; // what evaluates it
        Op op{Op::Constant};
        Rep rep{Rep::Whole};
        ValueType type{ValueType::None}; // the value's type, as the binder gave it
        BinaryOp compare{BinaryOp::Equal};
        int a{-1};
        int b{-1};
        int c{-1};
        int column{-1};
        Held constant;
        const BoundAggregate* aggregate{nullptr};
    };

    int add(const BoundNode& node);
    int add_node(Node n);
    bool eval(int index, EvalContext& context, long row, Held& out) const;
    // Two operands that are not null: the result, or false when the row goes back.
    bool arithmetic(const Node& n, const Held& x, const Held& y, Held& out) const;
    bool compare(const Node& n, const Held& x, const Held& y, Held& out) const;

    std::vector<Node> m_nodes; // the root is the last one
    std::uint64_t m_expression{0};
    bool m_failed{false};
};

} // namespace rt::expr
