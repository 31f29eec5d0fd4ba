// Filter and find over rows: one bound condition, evaluated row after row against the same
// context, so aggregates inside it are computed once for the whole pass.

#include "runtime/dw/expr/select.h"

#include "runtime/dw/expr/compiled_condition.h"
#include "runtime/dw/expr/evaluator.h"

#include <algorithm>

namespace rt::expr {

std::vector<long> select_rows(const BoundExpr& condition, EvalContext& context, std::span<const long> rows)
{
    std::vector<long> passed;
    for (long row : rows)
        if (evaluate_condition(condition, context, row))
            passed.push_back(row);
    return passed;
}

std::vector<long> select_rows(const BoundExpr& condition, EvalContext& context, long first, long last)
{
    std::vector<long> passed;
    for (long row = first; row <= last; ++row)
        if (evaluate_condition(condition, context, row))
            passed.push_back(row);
    return passed;
}

long find_row(const BoundExpr& condition, EvalContext& context, long first, long last)
{
    if (const CompiledCondition* compiled = condition.compiled_condition())
        return compiled->find_row(context, first, last);
    const long count = context.row_count();
    if (count <= 0)
        return 0;
    if (first <= last) {
        for (long row = std::max(first, 1L); row <= std::min(last, count); ++row)
            if (evaluate_condition(condition, context, row))
                return row;
        return 0;
    }
    for (long row = std::min(first, count); row >= std::max(last, 1L); --row)
        if (evaluate_condition(condition, context, row))
            return row;
    return 0;
}

} // namespace rt::expr
