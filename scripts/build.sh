#!/usr/bin/env bash
# Configures and builds one build directory:
#   build.sh DIR [--target NAME]... [extra cmake arguments...]
# Without --target everything is built; with it, only the named targets (and what they need).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
targets=()
while [[ $# -ge 2 && "$1" == --target ]]; do
    targets+=("$2")
    shift 2
done
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTRANE_WERROR=ON "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)" ${targets[@]+--target "${targets[@]}"}
