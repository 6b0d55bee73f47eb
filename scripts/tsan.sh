#!/usr/bin/env bash
# Builds the engine, progress, usage-statistics, batch and model
# thread tests with ThreadSanitizer in a tree of its own (build/tsan) and
# runs them; exits non-zero on a failure or a reported race. Only Qt's
# uninstrumented internals are suppressed (tests/tsan.supp).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/tsan"
jobs=$(nproc)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNELO_TSAN=ON \
      -DVARNELO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target engine_tests guibase_tests statistic_threads_tests batch_threads_tests \
      model_threads_tests
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export QT_QPA_PLATFORM=offscreen
# Qt's own event dispatcher instead of the uninstrumented GLib one.
export QT_NO_GLIB=1
export TSAN_OPTIONS="suppressions=$root/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1"
cd "$build"
# Left out: sweeps of hostile values and large pictures, which check no
# threading that the thread-count tests do not, at ten times their cost here.
# A ctest entry runs a whole suite, so single tests are left out by the test
# programs themselves: a GoogleTest negative filter, patterns joined by ':'.
slow='Dispatcher.EveryRegisteredKernelSurvivesTinyPicturesAndHostileRows'
slow+=':HDFilter.WorkersMatchAPlainReferenceOfTheFilter'
slow+=':KernelGolden.*'
slow+=':TonalPoints.PercentileOnMoreThan2To24PixelsFindsTheBrightestBin'
slow+=':ToneMapping.TinyPicturesAndHostileRows'
# The device twins against their CPU kernels and a whole speed measurement:
# every kernel compiled and run once more, no thread of their own.
slow+=':DeviceTest.EveryTwinMatchesItsCpuKernelWholeAndInStripes'
slow+=':DeviceTest.AMeasurementOnTheDeviceWritesEveryFlag'
# Starts a child process: ThreadSanitizer cannot follow Qt's process start.
slow+=':OpenCLWithoutPlatform.*'
export VARNELO_GTEST_EXCLUDE="$slow"
# Only the five executables above are built (the others show as *_NOT_BUILT).
# Not exec: the EXIT trap removes the temporary HOME once ctest is done.
ctest --output-on-failure -j "$jobs" --timeout 900 -E '_NOT_BUILT$' "$@"
