#!/usr/bin/env bash
# Compiles the help pages into a .chm: compile-help.sh PAGES_FOLDER OUTPUT.chm.
#
# chmcmd writes each context topic's page into the alias table as the project file's
# folder followed by the page's name: compiled in /tmp/x, topic 300 would name
# /tmp/x/about.html, which no help file holds, and the viewer would show an error page.
# Only a project file in the root folder gives names relative to the help file's own
# root (/about.html). So chmcmd runs with its root changed to a copy of the pages, in a
# mount namespace of its own that borrows the system's /usr (its program and C library):
# nothing outside the namespace sees that mount, and nothing is written outside the copy.
set -euo pipefail

pages=$1
output=$2
chmcmd=$(readlink -f "$(command -v chmcmd)")

stage=$(mktemp -d)
cleanup() {
    # The namespace is gone with its process, and /usr with it; an empty mount point is
    # all that is left of it. rmdir, not rm -r: never a walk into a mounted /usr.
    rmdir "$stage/usr" 2>/dev/null || true
    if [[ -e "$stage/usr" ]]; then
        echo "compile-help.sh: $stage/usr is not empty; $stage is left as it is" >&2
        return
    fi
    rm -rf "$stage"
}
trap cleanup EXIT

cp -r "$pages"/. "$stage"
mkdir "$stage/usr"
# Debian keeps its libraries under /usr; the loader is asked for by /lib64's name.
ln -s usr/lib "$stage/lib"
ln -s usr/lib64 "$stage/lib64"
unshare --mount --propagation private sh -c \
    'mount --rbind /usr "$1/usr" && exec chroot "$1" "$2" D3DVeltranePremiere.hhp' \
    sh "$stage" "$chmcmd" >/dev/null
rmdir "$stage/usr"
mv "$stage/D3DVeltranePremiere.chm" "$output"
