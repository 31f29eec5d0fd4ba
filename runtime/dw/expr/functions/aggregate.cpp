// The aggregate functions. They are entries of the registry like any function, so the binder
// finds them by the same lookup; the evaluator runs them over their range of rows
// (evaluate_aggregate.cpp).

#include "runtime/dw/expr/function_registry.h"

namespace rt::expr {

void register_aggregate_functions(FunctionRegistry& r)
{
    auto add = [&r](std::string_view name, AggregateFunction f) {
        FunctionOverload o;
        o.parameters = {ArgKind::Any};
        o.aggregate = f;
        o.is_pure = false;
        r.add(name, std::move(o));
    };
    add("sum", AggregateFunction::Sum);
    add("count", AggregateFunction::Count);
    add("min", AggregateFunction::Min);
    add("max", AggregateFunction::Max);
    add("avg", AggregateFunction::Avg);
    add("percent", AggregateFunction::Percent);
    add("cumulativepercent", AggregateFunction::CumulativePercent);
}

} // namespace rt::expr
