#!/usr/bin/env bash
# Builds every test in a plain Release tree of its own (build/plain: no
# sanitizers, the optimised code the program ships) and runs them with ctest.
# Faults that depend on memory layout or timing (a freed address handed out
# again, an uninitialised value that the sanitizer build happens to zero)
# can show only here. A developer's check, not run by CI.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/plain"
jobs=$(nproc)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNELO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export QT_QPA_PLATFORM=offscreen
cd "$build"
# Not exec: the EXIT trap removes the temporary HOME once ctest is done.
ctest --output-on-failure -j "$jobs" --timeout 600 "$@"
