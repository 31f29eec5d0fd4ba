#pragma once
// Conditions over sets of rows, for filters and finds: the rows for which a bound condition is
// true, in the order given. False and null do not pass.

#include "runtime/dw/expr/bound_expr.h"
#include "runtime/dw/expr/eval_context.h"

#include <span>
#include <vector>

namespace rt::expr {

// The rows among `rows` (numbers the context understands) that pass, in their order.
std::vector<long> select_rows(const BoundExpr& condition, EvalContext& context, std::span<const long> rows);
// The rows first..last that pass, ascending.
std::vector<long> select_rows(const BoundExpr& condition, EvalContext& context, long first, long last);

// The first row from `first` to `last` that passes, 0 when none does. When first > last the
// search runs backwards from first down to last. Rows outside 1..row_count() are not searched.
long find_row(const BoundExpr& condition, EvalContext& context, long first, long last);

} // namespace rt::expr
