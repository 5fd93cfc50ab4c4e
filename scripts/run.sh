#!/usr/bin/env bash
# run.sh [options]: the product's main job in one command. Installs what is
# needed, builds the plug-in and the AAX host stand-in in a Release
# configuration, and renders audio through the plug-in in the host:
#
#   scripts/run.sh [--input IN.wav] [--output OUT.wav] [--rate HZ] [--block SAMPLES]
#                  [--tail SECONDS] [--set ID=VALUE]... [--algorithm NAME] [--variant NAME]
#                  [--editor PICTURE.png] [--diagram PICTURE.png]
#                  [--load-preset FILE] [--save-preset FILE] [--quiet]
#
# Without --input it renders a built-in test signal. Paths are taken from
# where the command is run. `scripts/run.sh --help` lists the options. On a
# built tree it starts rendering at once: the package check is one query,
# and the build neither configures again nor compiles what has not changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
log="$root/build/run-setup.log"
mkdir -p "$root/build"

# Runs started at once install and build one at a time: two builds of one
# tree break each other's files, and a run would start a program that
# another is still linking. The lock goes before the render, which runs at
# once with the others'.
exec 9>"$root/build/run.lock"
flock 9

echo "Installing what the build needs..." >&2
if ! "$root/scripts/setup.sh" >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "error: installing failed; the whole log is in $log" >&2
    exit 1
fi

echo "Building the plug-in and the host stand-in (Release)..." >&2
source "$root/scripts/release-options.sh"
if ! BUILD_TARGETS="Velmora aax_render" "$root/scripts/build.sh" release "${releaseOptions[@]}" >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "error: building failed; the whole log is in $log" >&2
    exit 1
fi

exec 9>&-

# The program's usage names this script, which gives the plug-in itself.
AAX_RENDER_COMMAND="$0" exec "$root/build/release/host/render/aax_render" "$root/build/release/Velmora.aaxplugin" "$@"
