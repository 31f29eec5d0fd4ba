#pragma once
// Aggregates over a range of rows: sum, count, min, max, avg, percent and cumulativepercent.

#include "runtime/dw/expr/bound_expr.h"
#include "runtime/dw/expr/eval_context.h"

#include <cstdint>
#include <functional>

namespace rt::expr {

// Evaluates an aggregate's argument at a row.
using ArgumentEvaluator = std::function<Value(const BoundNode&, long)>;

// The aggregate's value for `row`. The whole range is computed on first use and kept in the
// context's cache under (expression, slot, range); later rows of the same range read it there.
// Nulls are skipped; sum of no values is 0, avg, min and max of no values are null; percent and
// cumulativepercent are null for a null value, a zero or null total, and a row outside the range.
Value evaluate_aggregate(const BoundAggregate& node, EvalContext& context, std::uint64_t expression, long row,
                         const ArgumentEvaluator& evaluate_argument);

} // namespace rt::expr
