// The string functions on large GBK text against std::string's own operations on the same bytes.
// Each iteration runs ours and the baseline back to back; the reported time is ours, the counter
// "ratio" is ours / baseline over the whole run, "baseline_ns" the baseline's time per iteration.
// Two text sizes show that the time grows linearly with the text (bytes_per_second stays level).

#include "runtime/core/text.h"

#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>

namespace {

using bench::now_seconds;

// Mixed text as the grids hold it: plate numbers, Chinese names and remarks, ASCII digits.
std::string sample_text(std::size_t size) {
    const std::string piece = "京A12345 张三 车辆维修 保养提醒 abcXYZ 13912345678 ";
    std::string text;
    text.reserve(size + piece.size());
    while (text.size() < size)
        text += piece;
    text.resize(size);
    return text;
}

template <typename Ours, typename Baseline>
void run_paired(benchmark::State& state, std::size_t bytes, Ours ours, Baseline baseline) {
    double ours_total = 0;
    double baseline_total = 0;
    for (auto _ : state) {
        const double t0 = now_seconds();
        {
            auto result = ours();
            benchmark::DoNotOptimize(result);
        }
        const double t1 = now_seconds();
        {
            auto result = baseline();
            benchmark::DoNotOptimize(result);
        }
        const double t2 = now_seconds();
        ours_total += t1 - t0;
        baseline_total += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["baseline_ns"] = benchmark::Counter(baseline_total * 1e9 / iterations);
    state.counters["ratio"] = benchmark::Counter(baseline_total > 0 ? ours_total / baseline_total : 0);
}

void BM_Mid(benchmark::State& state) {
    const std::string text = sample_text(static_cast<std::size_t>(state.range(0)));
    const long start = 1001;
    const long length = static_cast<long>(text.size() / 2);
    run_paired(
        state, text.size() / 2, [&] { return rt::mid(text, start, length); },
        [&] { return text.substr(start - 1, static_cast<std::size_t>(length)); });
}

// The pattern stands only at the very end, so the whole text is searched.
void BM_Pos(benchmark::State& state) {
    const std::string text = sample_text(static_cast<std::size_t>(state.range(0))) + "未入帐";
    const std::string pattern = "未入帐";
    run_paired(
        state, text.size(), [&] { return rt::pos(text, pattern, 1); },
        [&] { return text.find(pattern); });
}

void BM_Replace(benchmark::State& state) {
    const std::string text = sample_text(static_cast<std::size_t>(state.range(0)));
    const long start = static_cast<long>(text.size() / 2);
    run_paired(
        state, text.size(), [&] { return rt::replace(text, start, 10, "已入账"); },
        [&] {
            std::string copy = text;
            copy.replace(static_cast<std::size_t>(start - 1), 10, "已入账");
            return copy;
        });
}

// Upper walks the text character by character; the baseline changes every ASCII letter byte
// without knowing about double-byte characters.
void BM_Upper(benchmark::State& state) {
    const std::string text = sample_text(static_cast<std::size_t>(state.range(0)));
    run_paired(
        state, text.size(), [&] { return rt::upper(text); },
        [&] {
            std::string copy = text;
            std::transform(copy.begin(), copy.end(), copy.begin(),
                           [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
            return copy;
        });
}

void BM_Trim(benchmark::State& state) {
    const std::string text = std::string(1000, ' ') + sample_text(static_cast<std::size_t>(state.range(0)))
                             + std::string(1000, ' ');
    run_paired(
        state, text.size(), [&] { return rt::trim(text); },
        [&] {
            const std::size_t first = text.find_first_not_of(' ');
            const std::size_t last = text.find_last_not_of(' ');
            return text.substr(first, last - first + 1);
        });
}

constexpr long small_text = 64 << 10;
constexpr long large_text = 1 << 20;

BENCHMARK(BM_Mid)->Arg(small_text)->Arg(large_text)->UseManualTime();
BENCHMARK(BM_Pos)->Arg(small_text)->Arg(large_text)->UseManualTime();
BENCHMARK(BM_Replace)->Arg(small_text)->Arg(large_text)->UseManualTime();
BENCHMARK(BM_Upper)->Arg(small_text)->Arg(large_text)->UseManualTime();
BENCHMARK(BM_Trim)->Arg(small_text)->Arg(large_text)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
