#!/usr/bin/env bash
# Installs what is missing, builds, and shows what the module can do so far.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build
mkdir -p out
echo "module: build/D3DVeltranePremiere.so"
nm -D --defined-only build/D3DVeltranePremiere.so
