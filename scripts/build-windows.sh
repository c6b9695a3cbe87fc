#!/usr/bin/env bash
# Cross-builds the Windows module and its test programs with mingw-w64:
# build-windows.sh [DIR [extra cmake arguments...]], DIR defaulting to build-windows.
# Installs what is missing first (scripts/deps.sh --windows).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --windows

dir=${1:-build-windows}
shift || true
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANE_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake "$@" >/dev/null
cmake --build "$dir" -j "${VELTRANE_JOBS:-$(nproc)}"

# The module must export its one entry and nothing else.
exports=$(x86_64-w64-mingw32-objdump -p "$dir/D3DVeltranePremiere.dll" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^\s*\[\s*[0-9]*\] //p')
if [[ "$exports" != "GetEffectsLibrary" ]]; then
    echo "the DLL exports more or other than GetEffectsLibrary:" >&2
    echo "$exports" >&2
    exit 1
fi
echo "built $dir/D3DVeltranePremiere.dll" >&2
