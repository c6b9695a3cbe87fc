#!/usr/bin/env bash
# Installs what is missing, builds what the demo runs, and renders every built transition
# with the command-line host: its defaults and each preset as frame sequences, and one
# contact sheet per effect, into out/<effect>/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# Only the host tool and what it loads: the module with its resource module and help pages.
# The tests and benchmarks are scripts/test.sh's (the same build folder and settings).
scripts/build.sh build --target veltrane

bin=build/veltrane # the plug-in module sits next to it
frames=${DEMO_FRAMES:-12}
size=${DEMO_SIZE:-480x270}
rm -rf out
mkdir -p out
"$bin" list | while read -r index name; do
    slug=$(printf '%s' "$name" | tr 'A-Z ' 'a-z_')
    echo "== $name" >&2
    "$bin" render "$index" --size "$size" --frames "$frames" \
        -o "out/$slug/default/frame_%04d.png" --sheet "out/$slug/sheet.png"
    "$bin" describe "$index" | sed -n '/^Presets/,$ s/^ *\([0-9][0-9]*\)  .*/\1/p' |
        while read -r preset; do
            "$bin" render "$index" --size "$size" --preset "$preset" --frames "$frames" \
                -o "out/$slug/preset_$(printf %02d "$preset")/frame_%04d.png" \
                --sheet "out/$slug/preset_$(printf %02d "$preset")_sheet.png"
        done
done
echo "frames and contact sheets are in out/" >&2
