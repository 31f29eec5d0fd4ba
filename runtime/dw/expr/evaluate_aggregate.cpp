// Runs aggregates over their range of rows (all rows, the row's group, the row's page) and keeps
// the result in the context's cache, so an aggregate in a per-row expression is computed once
// per range. Sums stay exact: whole numbers are added in 64 bits, decimals as decimals, and reals
// and doubles as the decimals they show wherever that decimal is exactly the stored number.

#include "runtime/dw/expr/evaluate_aggregate.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/operations.h"

#include <algorithm>
#include <cmath>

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

bool is_floating(ValueType t) { return t == ValueType::Real || t == ValueType::Double; }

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

// The decimal a real or double shows, when reading that decimal back gives the very same number
// (the double nearest 0.7 is the decimal 0.7); nothing for a number that has no such decimal.
std::optional<Decimal> shown_decimal(const Value& v)
{
    const double d = to_double(v);
    if (!std::isfinite(d) || std::fabs(d) >= 1e17)
        return std::nullopt;
    const Decimal x = to_dec(v);
    const bool same = v.type() == ValueType::Real ? static_cast<float>(x.to_double()) == v.as<float>()
                                                  : x.to_double() == d;
    if (!same)
        return std::nullopt;
    return x;
}

// A running sum. A real or double adds as the decimal it shows, so 0.7 + 0.2 + 0.1 is 1 and the
// share of the first is exactly 0.7, as the grid shows it; one term without such a decimal turns
// the sum into a double. Results over reals and doubles are doubles.
class Sum {
public:
    explicit Sum(ValueType argument)
        : m_sum(is_whole(argument) || argument == ValueType::None ? Value(std::int64_t{0}) : Value(Decimal(0))),
          m_floating(is_floating(argument))
    {
    }

    // Adds a non-null term; answers whether the sum went over from decimals to a double.
    bool add(const Value& v, const char* function)
    {
        Value term = widen(v, function);
        if (!is_floating(v.type())) {
            m_sum = rt::add(m_sum, term);
            return false;
        }
        m_floating = true;
        if (m_sum.type() != ValueType::Double) {
            if (std::optional<Decimal> x = shown_decimal(v)) {
                m_sum = Value(to_dec(m_sum) + *x);
                return false;
            }
            m_sum = Value(to_double(m_sum) + to_double(term));
            return true;
        }
        m_sum = rt::add(m_sum, term);
        return false;
    }

    const Value& value() const { return m_sum; }
    bool floating() const { return m_floating; }
    // A result computed from the sum, as a double where reals or doubles were summed.
    Value result(Value v) const
    {
        if (m_floating && !v.is_null() && v.type() != ValueType::Double)
            return Value(to_double(v));
        return v;
    }

private:
    Value m_sum;
    bool m_floating;
};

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

// A part's share of the range's sum: exact where the sum is, a double where reals or doubles were
// summed.
Value share(const Value& part, const EvalCache::Entry& sum)
{
    const Value& total = sum.total;
    if (part.is_null() || total.is_null())
        return Value();
    if (is_true(equals(total, Value(std::int32_t{0}))))
        return Value();
    Value q = divide(part, total);
    return sum.floating && q.type() != ValueType::Double ? Value(to_double(q)) : q;
}

// A row's own value as a term of the sum it is a share of (a real or double as the decimal it
// shows while the sum is exact).
Value term_of(const Value& v, const EvalCache::Entry& sum)
{
    if (v.is_null())
        return v;
    if (is_floating(v.type()) && sum.total.type() != ValueType::Double)
        if (std::optional<Decimal> x = shown_decimal(v))
            return Value(*x);
    return widen(v, "percent");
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
    bool collect = node.range.distinct || node.function == AggregateFunction::Min || node.function == AggregateFunction::Max;
    Sum sum(node.argument->type);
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
                if (summing && sum.add(v, name))
                    for (Value& earlier : entry.running) // the running sums go over to doubles with it
                        earlier = Value(to_double(earlier));
            }
        }
        if (cumulative)
            entry.running.push_back(sum.value());
    }

    if (node.range.distinct) {
        std::stable_sort(values.begin(), values.end(), distinct_less);
        values.erase(std::unique(values.begin(), values.end(), distinct_equal), values.end());
        if (node.function != AggregateFunction::Min && node.function != AggregateFunction::Max) {
            count = static_cast<std::int64_t>(values.size());
            if (summing)
                for (const Value& v : values)
                    sum.add(v, name);
        }
    }

    entry.floating = sum.floating();
    switch (node.function) {
    case AggregateFunction::Count:
        entry.total = Value(static_cast<std::int32_t>(count));
        break;
    case AggregateFunction::Min:
    case AggregateFunction::Max: {
        bool want_max = node.function == AggregateFunction::Max;
        for (const Value& v : values) {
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
        entry.total = count == 0 ? Value() : sum.result(divide(sum.value(), Value(count)));
        break;
    case AggregateFunction::Sum:
        entry.total = sum.result(sum.value());
        break;
    default: // percent and cumulativepercent divide by the sum as it was added
        entry.total = sum.value();
        break;
    }
    return entry;
}

} // namespace

Value evaluate_aggregate(const BoundAggregate& node, EvalContext& context, std::uint64_t expression, long row,
                         const ArgumentEvaluator& evaluate_argument)
{
    RowRange range = range_for(node.range, context, row);
    EvalCache::Key key{expression, node.slot, range.first, range.last};
    const EvalCache::Entry* entry = context.cache().find(key);
    if (!entry)
        entry = &context.cache().insert(key, compute(node, range, evaluate_argument));

    switch (node.function) {
    case AggregateFunction::Percent:
        if (!range.contains(row))
            return Value();
        return share(term_of(evaluate_argument(*node.argument, row), *entry), *entry);
    case AggregateFunction::CumulativePercent:
        if (!range.contains(row))
            return Value();
        return share(entry->running[static_cast<std::size_t>(row - range.first)], *entry);
    default:
        return entry->total;
    }
}

} // namespace rt::expr
