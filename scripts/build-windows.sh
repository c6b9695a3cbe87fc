#!/usr/bin/env bash
# Cross-builds the Windows module, its resource module, its help file and its test
# programs with mingw-w64: build-windows.sh [DIR [extra cmake arguments...]], DIR
# defaulting to build-windows. The help pages are written from the effect tables by a
# program of the Linux build (VELTRANE_LINUX_BUILD, default build), which is configured
# when missing. Installs what is missing first (scripts/deps.sh --windows).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --windows

dir=${1:-build-windows}
shift || true
linux=${VELTRANE_LINUX_BUILD:-build}
jobs=${VELTRANE_JOBS:-$(nproc)}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANE_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake "$@" >/dev/null
cmake --build "$dir" -j "$jobs"

# The module must export its one entry and nothing else.
exports=$(x86_64-w64-mingw32-objdump -p "$dir/D3DVeltranePremiere.dll" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^\s*\[\s*[0-9]*\] //p')
if [[ "$exports" != "GetEffectsLibrary" ]]; then
    echo "the DLL exports more or other than GetEffectsLibrary:" >&2
    echo "$exports" >&2
    exit 1
fi

# It ships stripped: its debug information lies in D3DVeltranePremiere.dll.debug.
if x86_64-w64-mingw32-objdump -h "$dir/D3DVeltranePremiere.dll" | grep -q ' \.debug_'; then
    echo "the DLL carries debug sections" >&2
    exit 1
fi

# The compiled help file: the Linux build's pages (the folder it opens as its help file),
# compiled by chmcmd with their project file, which maps the About topic to context 300.
if [[ ! -f "$linux/build.ninja" ]]; then
    cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANE_WERROR=ON >/dev/null
fi
cmake --build "$linux" -j "$jobs" --target help_pages
bash scripts/compile-help.sh "$linux/D3DVeltranePremiere.chm" "$dir/D3DVeltranePremiere.chm"
echo "built $dir/D3DVeltranePremiere.dll, resources.dll and D3DVeltranePremiere.chm" >&2
