#!/usr/bin/env bash
# Sets up the machine, builds everything (game, tools, tests, benchmarks) with the sanitizers on and
# runs every test.
set -euo pipefail
cd "$(dirname "$0")"
PRESET="${PRESET:-asan}"
echo "test.sh: setup (the Debian packages of scripts/setup.sh)"
./scripts/setup.sh
echo "test.sh: configure ($PRESET build in build/$PRESET)"
cmake --preset "$PRESET" >/dev/null
echo "test.sh: build (everything)"
cmake --build --preset "$PRESET" -j "$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
echo "test.sh: test"
ctest --preset "$PRESET" -j "$(nproc)"
