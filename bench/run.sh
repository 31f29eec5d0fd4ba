#!/usr/bin/env bash
# Runs every benchmark against its baseline (each pair in one run, five repetitions) and prints
# one table: per measure the goal and the min and median of the five ratios, or the figure itself
# for memory and time a row. Usage: bash bench/run.sh [build folder, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
repetitions=${VQ_BENCH_REPETITIONS:-5}
targets=(dw_bench db_bench expr_bench pg_bench)
if grep -q '^build bench/desktop_bench:' "$build/build.ninja" 2>/dev/null; then
    targets+=(desktop_bench)
fi
cmake --build "$build" --target "${targets[@]}" >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for target in "${targets[@]}"; do
    echo "== $target" >&2
    QT_QPA_PLATFORM=offscreen "$build/bench/$target" --benchmark_repetitions="$repetitions" \
        --benchmark_out="$out/$target.json" --benchmark_out_format=json >"$out/$target.txt"
done
awk -f bench/summary.awk "$out"/*.json
