#!/usr/bin/env bash
# build.sh NAME [cmake options...]: configures and builds build/NAME; with
# BUILD_TARGETS set (such as "Velmora aax_render") only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1; shift
launcher=()
# Paths below the checkout are hashed relative to it, so that several
# checkouts share one compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
configure=(-S . -B "build/$name" -G Ninja "${launcher[@]}" "$@")
# Configuring takes most of a build where nothing changed: it is skipped when
# the tree was last configured with the same options. The build itself runs
# CMake again when a CMakeLists.txt or a globbed folder has changed.
stamp="build/$name/configured-with"
if [[ ! -f "build/$name/build.ninja" || ! -f "$stamp" || "$(<"$stamp")" != "$(printf '%s\n' "${configure[@]}")" ]]; then
    rm -f "$stamp"
    cmake "${configure[@]}" >/dev/null
    printf '%s\n' "${configure[@]}" >"$stamp"
fi
targets=()
[[ -n "${BUILD_TARGETS:-}" ]] && targets=(--target $BUILD_TARGETS)
cmake --build "build/$name" --parallel "$(nproc)" "${targets[@]}"
