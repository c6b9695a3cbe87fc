#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need. Idempotent and
# quiet when everything is already there. `--bench` also installs OpenCV, which the
# benchmarks use (when present) to compare our warp with cv::warpPerspective. `--windows`
# also installs the 64-bit mingw-w64 cross compiler with zlib, Wine and Xvfb to run the
# Windows test programs, and fp-utils for the help compiler (scripts/build-windows.sh).
# `--fuzz` installs clang with its sanitizer and libFuzzer runtimes (scripts/fuzz.sh).
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config clang-format
          libgtest-dev libgmock-dev libbenchmark-dev
          libtinyxml-dev libpng-dev libcli11-dev binutils)
for option in "$@"; do
    case "$option" in
    --bench) packages+=(libopencv-dev) ;;
    --fuzz) packages+=(clang libclang-rt-dev) ;; # the fuzz targets' compiler and runtimes
    --windows)
        packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev
                   googletest wine64 xvfb xauth fp-utils) ;;
    *) echo "deps: unknown option $option" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
((${#missing[@]} == 0)) && exit 0

echo "deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt_get() { if [[ $(id -u) -eq 0 ]]; then apt-get "$@"; else sudo apt-get "$@"; fi; }
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
