#pragma once
// The evaluator: one bound expression, one context, one row at a time. Null in arithmetic gives
// null; a comparison with null is not true; + with a string on either side joins texts, a number
// or date on the other side taking its default text ("'total ' + count(mc)" gives "total 12").
// Run-time faults (division by zero, a value of the wrong type, a text past max_text_bytes)
// throw rt::RuntimeError.

#include "runtime/dw/expr/bound_expr.h"
#include "runtime/dw/expr/eval_context.h"

#include "runtime/core/operations.h"
#include "runtime/core/value.h"

namespace rt::expr {

// An expression the binder compiled (compiled_condition.h, compiled_expression.h) runs in its fast
// form; a row the fast form hands back runs in the general evaluator.
Value evaluate(const BoundExpr& expr, EvalContext& context, long row);
// The general evaluator alone, whatever fast form the expression has.
Value evaluate_general(const BoundExpr& expr, EvalContext& context, long row);

// The expression as a condition: true only for a true boolean; false and null do not pass. A
// result that is not a boolean is a run-time error.
bool evaluate_condition(const BoundExpr& expr, EvalContext& context, long row);

// The comparison `op` (= <> < <= > >=) of two values as the language makes it: null-aware,
// numbers across their types, texts by their bytes.
Truth compare_with(BinaryOp op, const Value& a, const Value& b);

// An aggregate of the expression `expression` (BoundExpr::id()) at `row`, as the general
// evaluator computes it (once per range, kept in the context's cache), for the compiled forms.
Value evaluate_aggregate_node(const BoundAggregate& node, EvalContext& context, std::uint64_t expression, long row);

// A node without columns, aggregates or context functions, computed once while binding.
Value evaluate_constant(const BoundNode& node);

} // namespace rt::expr
