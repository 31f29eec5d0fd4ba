// Runs aggregates over their range of rows (all rows, the row's group, the row's page) and keeps
// the result in the context's cache, so an aggregate in a per-row expression is computed once
// per range. Sums stay exact: whole numbers are added in 64 bits, decimals as decimals.

#include "runtime/dw/expr/evaluate_aggregate.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/operations.h"

#include <algorithm>

namespace rt::expr {

namespace {

// Computes an aggregate over a range of rows in one pass, then answers for single rows from the
// cached entry. evaluate_aggregate settles the range, looks it up by expression, slot and bounds,
// and runs compute only on a miss. compute reads the argument through the callback, row by row,
// and folds the values into a total. For percent and cumulativepercent the entry holds only
// figures for the range, and the share of the row asked is worked out on every call.
bool is_whole(ValueType t)
{
    return t == ValueType::Integer || t == ValueType::UInt || t == ValueType::Long || t == ValueType::ULong ||
           t == ValueType::LongLong;
}

// A value as a term of a sum: whole numbers in 64 bits, a real as a double.
Value widen(const Value& v, const char* function)
{
    // Nulls must be gone before this point: compute skips them and percent goes through
    // widen_or_null. A decimal or a double passes the tests below and is returned as it is.
    if (!v.is_numeric())
        throw RuntimeError(std::string("number expected in ") + function + ", found " + std::string(type_name(v.type())));
    if (is_whole(v.type()))
        return Value(to_longlong(v));
    if (v.type() == ValueType::Real)
        return Value(static_cast<double>(v.as<float>()));
    return v;
}

Value widen_or_null(const Value& v) { return v.is_null() ? v : widen(v, "percent"); }

// The starting value of a sum, which is also the result when the range has no values, so a sum
// over no decimals is still a decimal 0. Arguments that are not numbers get the whole zero; count,
// min and max never read it.
Value zero_for(ValueType argument)
{
    if (argument == ValueType::Decimal)
        return Value(Decimal(0));
    if (argument == ValueType::Real || argument == ValueType::Double)
        return Value(0.0);
    return Value(std::int64_t{0});
}

const char* function_name(AggregateFunction f)
{
    switch (f) {
    case AggregateFunction::Sum:
        return "sum";
    case AggregateFunction::Count:
        return "count";
    case AggregateFunction::Min:
        return "min";
    case AggregateFunction::Max:
        return "max";
    case AggregateFunction::Avg:
        return "avg";
    case AggregateFunction::Percent:
        return "percent";
    case AggregateFunction::CumulativePercent:
        return "cumulativepercent";
    }
    return "aggregate";
}

// A total order for removing duplicates: by value where two values compare, by type otherwise.
bool distinct_less(const Value& a, const Value& b)
{
    if (std::optional<std::partial_ordering> c = compare(a, b); c && *c != std::partial_ordering::unordered)
        return *c < 0;
    return static_cast<int>(a.type()) < static_cast<int>(b.type());
}

bool distinct_equal(const Value& a, const Value& b)
{
    // Two values that do not compare are not equal, so distinct keeps both.
    std::optional<std::partial_ordering> c = compare(a, b);
    return c && *c == 0;
}

Value share(const Value& part, const Value& total)
{
    if (part.is_null() || total.is_null())
        return Value();
    // Tested before dividing, because a zero divisor would raise a run-time error instead of
    // giving null.
    if (is_true(equals(total, Value(std::int32_t{0}))))
        return Value();
    // A fraction, not scaled to 100: a part of 5 in a total of 20 is divided as 5 / 20.
    return divide(part, total);
}

RowRange range_for(const AggregateRange& r, EvalContext& context, long row)
{
    switch (r.kind) {
    case RangeKind::Group:
        return context.group_range(r.level, row);
    case RangeKind::Page:
        return context.page_range(row);
    default:
        return RowRange{1, context.row_count()};
    }
}

EvalCache::Entry compute(const BoundAggregate& node, const RowRange& range,
                         const ArgumentEvaluator& evaluate_argument)
{
    const char* name = function_name(node.function);
    EvalCache::Entry entry;
    std::vector<Value> values; // non-null values, for distinct, min and max
    bool cumulative = node.function == AggregateFunction::CumulativePercent;
    bool summing = node.function == AggregateFunction::Sum || node.function == AggregateFunction::Avg ||
                   node.function == AggregateFunction::Percent || cumulative;
    // Distinct, min and max need the values themselves. While collecting, the row loop leaves
    // count and sum alone; the distinct step below fills them in afterwards.
    bool collect = node.range.distinct || node.function == AggregateFunction::Min || node.function == AggregateFunction::Max;
    Value sum = zero_for(node.argument->type);
    std::int64_t count = 0;
    if (cumulative)
        entry.running.reserve(static_cast<std::size_t>(range.size()));

    for (long r = range.first; r <= range.last; ++r) {
        Value v = evaluate_argument(*node.argument, r);
        if (!v.is_null()) {
            if (collect) {
                values.push_back(std::move(v));
            } else {
                ++count;
                if (summing)
                    sum = add(sum, widen(v, name));
            }
        }
        // Pushed for a null row too, so that running has one element per row of the range and can
        // be indexed by the row's offset from range.first.
        if (cumulative)
            entry.running.push_back(sum);
    }

    if (node.range.distinct) {
        // std::unique drops only neighbouring equals, hence the sort first: 3, 1, 3 becomes 1, 3,
        // 3 and then 1, 3, giving a count of 2 and a sum of 4. Min and max skip the totals below,
        // since duplicates cannot change them.
        std::stable_sort(values.begin(), values.end(), distinct_less);
        values.erase(std::unique(values.begin(), values.end(), distinct_equal), values.end());
        if (node.function != AggregateFunction::Min && node.function != AggregateFunction::Max) {
            count = static_cast<std::int64_t>(values.size());
            if (summing)
                for (const Value& v : values)
                    sum = add(sum, widen(v, name));
        }
    }

    switch (node.function) {
    case AggregateFunction::Count:
        entry.total = Value(static_cast<std::int32_t>(count));
        break;
    case AggregateFunction::Min:
    case AggregateFunction::Max: {
        bool want_max = node.function == AggregateFunction::Max;
        for (const Value& v : values) {
            // A null total means no value has been taken yet. That works because values holds no
            // nulls, and it leaves the result null for an empty range.
            if (entry.total.is_null()) {
                entry.total = v;
                continue;
            }
            std::optional<std::partial_ordering> c = compare(v, entry.total);
            if (!c || *c == std::partial_ordering::unordered)
                throw RuntimeError(std::string("values of different types in ") + name);
            if (want_max ? *c > 0 : *c < 0)
                entry.total = v;
        }
        break;
    }
    case AggregateFunction::Avg:
        // count covers only the values that were not null, so 1, null, 2 averages as 3 / 2.
        // Testing for 0 also keeps the division from failing.
        entry.total = count == 0 ? Value() : divide(sum, Value(count));
        break;
    default:
        entry.total = sum;
        break;
    }
    return entry;
}

} // namespace

Value evaluate_aggregate(const BoundAggregate& node, EvalContext& context, std::uint64_t expression, long row,
                         const ArgumentEvaluator& evaluate_argument)
{
    // The key is built from the range, not the row: if rows 4 to 6 form a group, asking for row 4
    // or row 5 gives the same key and one computation.
    RowRange range = range_for(node.range, context, row);
    EvalCache::Key key{expression, node.slot, range.first, range.last};
    const EvalCache::Entry* entry = context.cache().find(key);
    // compute finishes before insert begins, so when an argument throws nothing is cached and the
    // next call starts the range again.
    if (!entry)
        entry = &context.cache().insert(key, compute(node, range, evaluate_argument));

    switch (node.function) {
    case AggregateFunction::Percent:
        if (!range.contains(row))
            return Value();
        // The numerator is not cached: the argument is evaluated again for this row, and a null
        // one makes the share null.
        return share(widen_or_null(evaluate_argument(*node.argument, row)), entry->total);
    case AggregateFunction::CumulativePercent:
        if (!range.contains(row))
            return Value();
        // The range test above keeps this index within running: in a range of 5 to 9, row 7 reads
        // element 2.
        return share(entry->running[static_cast<std::size_t>(row - range.first)], entry->total);
    default:
        return entry->total;
    }
}

} // namespace rt::expr
