#!/usr/bin/env bash
# Builds the test tree with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test; exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/scripts/ensure-deps.sh"
build="$root/build/test"
jobs=$(nproc)
# Only what the tests use: no benchmarks (an older tree may still have them on).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNELO_SANITIZE=ON \
      -DVARNELO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
# Not exec: the EXIT trap removes the temporary HOME once ctest is done.
ctest --output-on-failure -j "$jobs" --timeout 600
