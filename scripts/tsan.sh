#!/usr/bin/env bash
# Builds the tests that run threads with ThreadSanitizer and runs them, halting at the first
# report: several effects rendering at once, threads loading the module (and so its kernel
# selection) at once, the allocators under concurrent use, and every host tool test (its
# renders are frame-parallel, and one test interrupts a real render with a signal).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TSAN_BUILD:-build-tsan}

scripts/deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANE_TSAN=ON \
    -DVELTRANE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tools_tests conformance_tests plugin_tests \
    imaging_tests veltrane

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp"
run() {
    echo "== threads: $*"
    "$build/$1" --gtest_brief=1 "${@:2}"
}
run tools_tests
run conformance_tests --gtest_filter='Concurrent*'
run plugin_tests --gtest_filter='Concurrent*'
run imaging_tests --gtest_filter='*Concurrent*'
