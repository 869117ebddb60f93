#!/usr/bin/env bash
# Sets up the machine, builds with the sanitizers on and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
PRESET="${PRESET:-asan}"
./scripts/setup.sh
cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET" -j "$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --preset "$PRESET" -j "$(nproc)"
