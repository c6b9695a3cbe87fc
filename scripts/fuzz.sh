#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour sanitizers) and
# runs each for a while: fuzz.sh [SECONDS per target, default 60] [TARGET ...].
# Every target starts from its seeds in fuzz/corpus/<name>/ and keeps what it learns in
# $FUZZ_BUILD/corpus/<name>/ (default build-fuzz), so a later run goes on from there; the
# seeds in the tree are only read. A finding is saved in $FUZZ_BUILD/findings/ and fails
# the run; replay one with: $FUZZ_BUILD/fuzz/<target> <file>.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
build=${FUZZ_BUILD:-build-fuzz}

scripts/deps.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVELTRANE_FUZZ=ON -DVELTRANE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

targets=("$@")
if ((${#targets[@]} == 0)); then
    for seeds in fuzz/corpus/*/; do
        targets+=("$(basename "$seeds")_fuzz")
    done
fi

mkdir -p "$build/findings"
failed=0
for target in "${targets[@]}"; do
    name=${target%_fuzz}
    corpus="$build/corpus/$name"
    log="$build/$target.log"
    mkdir -p "$corpus"
    echo "== fuzz $target (${seconds} s)"
    # A target whose input is text has a dictionary of its tokens beside its seeds.
    dict=()
    if [[ -f "fuzz/$name.dict" ]]; then
        dict=(-dict="fuzz/$name.dict")
    fi
    status=0
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$target-" "${dict[@]}" \
        "$corpus" "fuzz/corpus/$name" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1 || true)
    echo "$target: ${runs:-?} runs, ${coverage:-no coverage reported}, corpus $(ls "$corpus" | wc -l) inputs"
    if ((status != 0)); then
        echo "$target found a fault (exit $status); the log is $log:" >&2
        grep -E -A 30 'ERROR|fuzz check failed|runtime error' "$log" | head -n 60 >&2 || true
        failed=1
    fi
done
exit "$failed"
