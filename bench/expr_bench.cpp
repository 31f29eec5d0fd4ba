// Expression evaluation per row over 100,000 rows against hand-written C++ loops computing the
// same values from the same cells. Each iteration runs ours and the baseline back to back; the
// reported time is ours, "ns_per_row" ours per row, "baseline_ns_per_row" the loop's, and
// "ratio" ours / baseline over the whole run.
//   - a computed field: if(isnull(je),0,je) - if(isnull(cb),0,cb) on decimal columns with nulls;
//   - the grids' current-row colour: if(getrow()=currentrow(), rgb(102,147,251), rgb(255,255,255))
//     (the baseline keeps each row's colour, so the compiler cannot fold its loop away);
//   - a colour with an aggregate, if(je > avg(je for all), ...): one pass for the average per
//     evaluation pass, not one per row (the cache is emptied before every pass);
//   - a filter condition through select_rows.

#include "runtime/dw/expr/binder.h"
#include "runtime/dw/expr/evaluator.h"
#include "runtime/dw/expr/select.h"

#include "runtime/core/operations.h"

#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace rt;
using namespace rt::expr;

const long rows = bench::bench_rows();

using bench::now_seconds;

// Two decimal amount columns (every seventh je and every fifth cb null) and a text marker.
class Table final : public ExprSchema, public EvalContext {
public:
    Table()
    {
        // The amounts are counted in hundredths and wrap: r = 4 gives je 5.00 and r = 800 starts
        // again at 0.00, so je stays below 1000 and cb below 500. The two null patterns overlap,
        // first at r = 31 (31 % 7 = 3, 31 % 5 = 1), so the computed field also meets rows with
        // both cells null.
        for (long r = 0; r < rows; ++r) {
            je.push_back(r % 7 == 3 ? Value::null(ValueType::Decimal) : Value(Decimal::from_parts(r * 125 % 100000, 2)));
            cb.push_back(r % 5 == 1 ? Value::null(ValueType::Decimal) : Value(Decimal::from_parts(r * 37 % 50000, 2)));
            bz.push_back(Value(r % 3 == 0 ? "y" : "n"));
        }
    }

    // Names match exactly, case included. The indexes given out here are the ones column_value
    // receives, so the two must change together.
    std::optional<NameBinding> find_name(std::string_view name) const override
    {
        if (name == "je")
            return NameBinding{NameKind::Column, 0, ValueType::Decimal};
        if (name == "cb")
            return NameBinding{NameKind::Column, 1, ValueType::Decimal};
        if (name == "bz")
            return NameBinding{NameKind::Column, 2, ValueType::String};
        return std::nullopt;
    }
    std::optional<NameBinding> find_column_number(int) const override { return std::nullopt; }

    Value column_value(int column, long row) override
    {
        // An index other than 0 or 1 reads bz. The row is not checked here: it must lie in
        // 1..rows, and row 1 is element 0.
        const std::vector<Value>& c = column == 0 ? je : column == 1 ? cb : bz;
        return c[static_cast<std::size_t>(row - 1)];
    }
    long row_count() override { return rows; }
    long current_row() override { return current; }

    std::vector<Value> je;
    std::vector<Value> cb;
    std::vector<Value> bz;
    long current{500};
};

Table& table()
{
    static Table t;
    return t;
}

// A text that does not compile throws before any timing starts, so a benchmark cannot go on with a
// half-bound expression.
BoundExpr compiled(std::string_view text, bool condition = false)
{
    BindOptions options;
    options.condition = condition;
    BindResult r = compile(text, table(), FunctionRegistry::global(), options);
    if (r.has_error())
        throw std::logic_error(r.error().to_string());
    return r.take();
}

// The middle time stamp ends our run and starts the baseline's, so nothing between them goes
// uncounted. SetIterationTime takes effect because the benchmarks are registered with
// UseManualTime.
template <typename Ours, typename Baseline> void run_paired(benchmark::State& state, Ours ours, Baseline baseline)
{
    double ours_total = 0;
    double baseline_total = 0;
    for (auto _ : state) {
        const double t0 = now_seconds();
        benchmark::DoNotOptimize(ours());
        const double t1 = now_seconds();
        benchmark::DoNotOptimize(baseline());
        const double t2 = now_seconds();
        ours_total += t1 - t0;
        baseline_total += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    // Rows evaluated over the whole run: 10 iterations make 1,000,000, so a total of 0.05 s comes
    // out as 50 ns per row.
    const auto per_row = static_cast<double>(state.iterations()) * static_cast<double>(rows);
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["ns_per_row"] = benchmark::Counter(ours_total * 1e9 / per_row);
    state.counters["baseline_ns_per_row"] = benchmark::Counter(baseline_total * 1e9 / per_row);
    state.counters["ratio"] = benchmark::Counter(baseline_total > 0 ? ours_total / baseline_total : 0);
}

// The C++ counterpart of if(isnull(x),0,x), so that a null cell adds nothing to the baseline's sum
// either.
Decimal zero_if_null(const Value& v) { return v.is_null() ? Decimal(0) : v.as<Decimal>(); }

void BM_ComputedField(benchmark::State& state)
{
    Table& t = table();
    BoundExpr margin = compiled("if(isnull(je),0,je) - if(isnull(cb),0,cb)");
    run_paired(
        state,
        [&] {
            Decimal total;
            for (long r = 1; r <= rows; ++r)
                total = total + evaluate(margin, t, r).as<Decimal>();
            return total;
        },
        [&] {
            Decimal total;
            for (long r = 0; r < rows; ++r)
                total = total + (zero_if_null(t.je[static_cast<std::size_t>(r)]) - zero_if_null(t.cb[static_cast<std::size_t>(r)]));
            return total;
        });
}

void BM_CurrentRowColour(benchmark::State& state)
{
    Table& t = table();
    BoundExpr colour = compiled("if(getrow()=currentRow(),RGB(102,147,251) ,rgb(255,255,255))");
    run_paired(
        state,
        [&] {
            std::int64_t total = 0;
            for (long r = 1; r <= rows; ++r)
                total += evaluate(colour, t, r).as<std::int32_t>();
            return total;
        },
        [&] {
            // The current row read as the grid reads it, and each row's colour kept, so the loop
            // is not folded into one multiplication.
            long current = t.current_row();
            benchmark::DoNotOptimize(current);
            std::int64_t total = 0;
            for (long r = 1; r <= rows; ++r) {
                total += r == current ? 102 + 256 * 147 + 65536 * 251 : 255 + 256 * 255 + 65536 * 255;
                benchmark::DoNotOptimize(total);
            }
            return total;
        });
}

void BM_ColourWithAggregate(benchmark::State& state)
{
    Table& t = table();
    BoundExpr colour = compiled("if(je > avg(je for all), rgb(255,0,0), rgb(255,255,255))");
    run_paired(
        state,
        [&] {
            t.invalidate_cache(); // a new evaluation pass
            std::int64_t total = 0;
            for (long r = 1; r <= rows; ++r)
                total += evaluate(colour, t, r).as<std::int32_t>();
            return total;
        },
        [&] {
            // Two passes, as the average must be known before the first comparison. Nulls count in
            // neither sum nor count, and a row with a null je takes the white branch, 16777215;
            // 255 is rgb(255,0,0).
            Decimal sum;
            std::int64_t count = 0;
            for (const Value& v : t.je) {
                if (!v.is_null()) {
                    sum = sum + v.as<Decimal>();
                    ++count;
                }
            }
            Decimal avg = sum / Decimal(count);
            std::int64_t total = 0;
            for (const Value& v : t.je)
                total += !v.is_null() && v.as<Decimal>() > avg ? 255 : 16777215;
            return total;
        });
}

void BM_FilterCondition(benchmark::State& state)
{
    Table& t = table();
    BoundExpr condition = compiled("bz = 'y' and je > 500", true);
    run_paired(
        state, [&] { return select_rows(condition, t, 1, rows).size(); },
        [&] {
            // The baseline collects 1-based row numbers as well instead of just counting, so it
            // bears the cost of building a list too.
            std::vector<long> passed;
            const Decimal bound(500);
            for (long r = 0; r < rows; ++r) {
                const Value& je = t.je[static_cast<std::size_t>(r)];
                if (t.bz[static_cast<std::size_t>(r)].as_string() == "y" && !je.is_null() && je.as<Decimal>() > bound)
                    passed.push_back(r + 1);
            }
            return passed.size();
        });
}

BENCHMARK(BM_ComputedField)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurrentRowColour)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourWithAggregate)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterCondition)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
