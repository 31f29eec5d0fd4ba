#!/usr/bin/env bash
# Sets up everything on a fresh Debian machine, then runs every test: the normal build, the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, and a short smoke run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh release asan fuzz
jobs=$(nproc)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

echo "== tests (release)"
ctest --test-dir build/release -j "$jobs" --output-on-failure --timeout 300 | tee -a "$log"

echo "== tests (address and undefined-behaviour sanitizers)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 600 | tee -a "$log"

echo "== fuzzers (short smoke run each)"
ctest --test-dir build/fuzz -R '_smoke$' -j "$jobs" --output-on-failure --timeout 300 | tee -a "$log"

# One closing line over the three runs (each run above already stops the script when it fails).
awk '/tests passed, [0-9]+ tests failed out of/ { total += $NF; failed += $(NF-4) }
     END { printf "%d passed, %d failed\n", total - failed, failed }' "$log"
