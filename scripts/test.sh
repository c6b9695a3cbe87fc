#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: once optimised, once with
# AddressSanitizer and UndefinedBehaviorSanitizer (halting at the first report). Also
# checks formatting, that the plug-in exports nothing but its one entry, and that the kernel
# files built for a wider processor share no symbol with the baseline code.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

echo "== format"
files=$(git ls-files '*.h' '*.cpp' 2>/dev/null || true)
if [[ -n "$files" ]]; then
    clang-format --dry-run --Werror $files
fi

echo "== build (release)"
scripts/build.sh build
echo "== exports"
exports=$(nm -D --defined-only build/D3DVeltranePremiere.so | awk '{print $3}')
if [[ "$exports" != "GetEffectsLibrary" ]]; then
    echo "the module exports more than GetEffectsLibrary:" >&2
    echo "$exports" >&2
    exit 1
fi
echo "== linkage of the wider-processor kernel files"
scripts/check-linkage.sh
echo "== tests (release)"
ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "== build (address and undefined-behaviour sanitizers)"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_SANITIZE=ON \
    -DVELTRANE_BENCH=OFF
echo "== tests (sanitizers)"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
