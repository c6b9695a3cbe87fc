#!/usr/bin/env bash
# Renders every transition the module offers with the command-line host: its defaults and
# each preset as frame sequences, and a contact sheet per effect and preset, each effect into
# a folder of its own, OUT/<effect>/. Only those folders are replaced: whatever else the user
# keeps in OUT stays.
#   render-demo.sh VELTRANE OUT     (DEMO_FRAMES and DEMO_SIZE set the frames and their size)
set -euo pipefail
bin=$1
out=$2
frames=${DEMO_FRAMES:-12}
size=${DEMO_SIZE:-480x270}
mkdir -p "$out"
"$bin" list | while read -r index name; do
    slug=$(printf '%s' "$name" | tr 'A-Z ' 'a-z_')
    echo "== $name" >&2
    # The demo's own folder: a preset dropped since the last demo leaves no stale frames.
    rm -rf -- "${out:?}/$slug"
    "$bin" render "$index" --size "$size" --frames "$frames" \
        -o "$out/$slug/default/frame_%04d.png" --sheet "$out/$slug/sheet.png"
    "$bin" describe "$index" | sed -n '/^Presets/,$ s/^ *\([0-9][0-9]*\)  .*/\1/p' |
        while read -r preset; do
            "$bin" render "$index" --size "$size" --preset "$preset" --frames "$frames" \
                -o "$out/$slug/preset_$(printf %02d "$preset")/frame_%04d.png" \
                --sheet "$out/$slug/preset_$(printf %02d "$preset")_sheet.png"
        done
done
echo "frames and contact sheets are in $out/" >&2
