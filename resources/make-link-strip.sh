#!/bin/sh
# Redraws resources/link-strip.bmp from make-link-strip.cpp (needs g++ only).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -I"$root/src" -I"$root/include" "$here/make-link-strip.cpp" \
    "$root/src/platform/SystemFont.cpp" -o "$work/make-link-strip"
"$work/make-link-strip" "$here/link-strip.bmp"
