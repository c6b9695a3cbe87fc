#!/usr/bin/env bash
# Installs what is missing, builds what the demo runs, and renders every built transition
# with the command-line host into out/<effect>/ (scripts/render-demo.sh); the rest of out/,
# where the README's examples put the user's own files, is left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# Only the host tool and what it loads: the module with its resource module and help pages.
# The tests and benchmarks are scripts/test.sh's (the same build folder and settings).
scripts/build.sh build --target veltrane
scripts/render-demo.sh build/veltrane out # the plug-in module sits next to the host
