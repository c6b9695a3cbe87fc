#!/usr/bin/env bash
# The kernel files built for a wider processor than the baseline must define nothing that the
# linker could share with code built for the baseline: where two objects define the same weak
# symbol, it keeps one of them, and the AVX2 copy of a helper would run on a processor without
# AVX2. Optimised builds inline most such helpers, so the check compiles the files without
# optimisation (CMake's Debug), where every function with external linkage they define shows.
# Files compiled with -mavx2 may define no weak symbol at all; the AVX-512 files mark their own
# functions with target attributes (library templates they instantiate are compiled for the
# baseline), so only our own weak symbols count there.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-linkage
objects=()
targets=()
for source in src/imaging/kernels/*_avx2.cpp src/imaging/kernels/*_avx512.cpp; do
    objects+=("CMakeFiles/veltrane_core.dir/$source.o")
    targets+=(--target "CMakeFiles/veltrane_core.dir/$source.o")
done
scripts/build.sh "$dir" "${targets[@]}" -DCMAKE_BUILD_TYPE=Debug -DVELTRANE_BENCH=OFF >/dev/null

status=0
for object in "${objects[@]}"; do
    weak=$(nm -C "$dir/$object" | awk '$2 == "W" || $2 == "V"' | cut -d' ' -f3-)
    if [[ "$object" == *_avx512.cpp.o ]]; then
        weak=$(grep '^veltrane::' <<<"$weak" || true)
    fi
    if [[ -n "$weak" ]]; then
        echo "${object#CMakeFiles/veltrane_core.dir/} defines symbols the linker may share:" >&2
        echo "$weak" >&2
        status=1
    fi
done
exit $status
