#!/usr/bin/env bash
# Cross-builds the Windows DLL and its test programs (scripts/build-windows.sh) and runs
# them with Wine on a virtual X display. Then the smoke host renders every effect twice,
# through the DLL under Wine and through the Linux module, from the same inputs, and the
# two sets of frames are compared byte for byte. Last, every preset of every effect is
# saved as a preset file by both builds: the files must be the same bytes, and each build
# must load the other's.
#   test-windows.sh [WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]]   (build-windows, build)
set -euo pipefail
cd "$(dirname "$0")/.."

win=${1:-build-windows}
linux=${2:-build}
jobs=${VELTRANE_JOBS:-$(nproc)}
VELTRANE_LINUX_BUILD="$linux" bash scripts/build-windows.sh "$win"

echo "== the Linux module, smoke host and preset tests (reference frames and files)"
cmake --build "$linux" -j "$jobs" --target veltrane_smoke D3DVeltranePremiere presets_tests

# Debian's wine64 package puts its loader here; the `wine` package would add wrappers.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
# A fresh prefix per run: the registry the tests write starts empty and is thrown away.
# No Mono or Gecko: nothing here needs .NET or a browser engine, and their installers
# would ask for a download.
export WINEPREFIX="$(realpath -m "$win")/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
rm -rf "$WINEPREFIX"

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -f "$display_file"
}
trap cleanup EXIT
for _ in $(seq 50); do
    [[ -s "$display_file" ]] && break
    sleep 0.1
done
export DISPLAY=":$(cat "$display_file")"
# One server for the whole run saves every later program the prefix's start-up.
"$wineserver" -p 120 &
"$wine" cmd /c exit 2>/dev/null || true

echo "== Windows tests under Wine"
ctest --test-dir "$win" --output-on-failure -j "$jobs"

echo "== smoke host: the DLL under Wine against the Linux module"
smoke="$win/smoke"
rm -rf "$smoke"
"$linux/veltrane_smoke" render "$linux/D3DVeltranePremiere.so" "$smoke/linux"
"$wine" "$win/veltrane_smoke.exe" render "$win/D3DVeltranePremiere.dll" "$smoke/windows"
# The generic kernels must give the same bytes as the processor's own.
VELTRANE_KERNELS=generic WINEDEBUG=-all \
    "$wine" "$win/veltrane_smoke.exe" render "$win/D3DVeltranePremiere.dll" "$smoke/windows-generic"
"$linux/veltrane_smoke" compare "$smoke/linux" "$smoke/windows-generic"
"$linux/veltrane_smoke" compare "$smoke/linux" "$smoke/windows"

echo "== preset files: written under Wine and on Linux, the same bytes, each read by the other"
presets="$win/preset-files"
rm -rf "$presets"
exchange=(--gtest_brief=1 --gtest_filter='PresetExchange.*')
VELTRANE_PRESET_FILES_OUT="$presets/linux" "$linux/presets_tests" "${exchange[@]}"
VELTRANE_PRESET_FILES_OUT="$presets/windows" VELTRANE_PRESET_FILES_IN="$presets/linux" \
    "$wine" "$win/presets_tests.exe" "${exchange[@]}"
VELTRANE_PRESET_FILES_OUT="$presets/linux" VELTRANE_PRESET_FILES_IN="$presets/windows" \
    "$linux/presets_tests" "${exchange[@]}"
diff -r "$presets/linux" "$presets/windows"
echo "preset files: $(ls "$presets/windows" | wc -l) written under Wine, byte for byte the Linux build's"
