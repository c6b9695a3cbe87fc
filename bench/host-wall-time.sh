#!/usr/bin/env bash
# Wall time of the command-line host rendering 60 frames of 1080p magic carpet to PNG,
# with all processors and with one. Run after a release build (scripts/build.sh build).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for jobs in "$(nproc)" 1; do
    start=$(date +%s.%N)
    build/veltrane render "3D Magic Carpet" --size 1920x1080 --frames 60 --jobs "$jobs" \
        -o "$out/f_%04d.png" >/dev/null 2>&1
    end=$(date +%s.%N)
    printf '60 frames 1080p, %s jobs: %.2f s\n' "$jobs" "$(echo "$end - $start" | bc)"
done
