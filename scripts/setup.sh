#!/usr/bin/env bash
# Installs everything the build, the tests and the benchmarks need on a clean
# Debian 12 machine. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake ninja-build ccache pkg-config python3
    juce-modules-source
    libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
    libxext-dev libxcursor-dev libxcomposite-dev libasound2-dev libgl-dev
    zlib1g-dev libpng-dev libjpeg-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    fonts-league-spartan
    xvfb xauth libxtst-dev libxdamage-dev
    libsoxr-dev sox
    bindfs acl attr strace
)

# One query for all of them: a warm run of the main job waits on it.
declare -A installed=()
while read -r p; do
    installed[$p]=1
done < <(dpkg-query -W -f='${Status} ${Package}\n' "${packages[@]}" 2>/dev/null | sed -n 's/^install ok installed //p')
missing=()
for p in "${packages[@]}"; do
    [[ -n "${installed[$p]:-}" ]] || missing+=("$p")
done
# Node.js brings npm on some machines and needs Debian's npm package on others.
command -v npm >/dev/null || missing+=(nodejs npm)
if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The toolkit's display font ships on the npm registry as WOFF only; the build
# converts it to TrueType.
if [[ ! -f deps/node_modules/@fontsource/baumans/files/baumans-latin-400-normal.woff ]]; then
    mkdir -p deps
    npm install --prefix deps --no-audit --no-fund --no-save @fontsource/baumans@5 >/dev/null
fi
