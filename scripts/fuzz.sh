#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the libFuzzer targets with clang and runs each for
# a bounded time (default 45 s) from the corpus kept in tests/fuzz/corpus.
# New inputs go to build/fuzz/corpus; crashes to build/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${FUZZ_SECONDS:-45}}
cxx=$(command -v clang++-14 || command -v clang++)
cc=$(command -v clang-14 || command -v clang)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

# Paths below the checkout are hashed relative to it, as in build.sh.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" "${launcher[@]}" >/dev/null
cmake --build build/fuzz --parallel "$(nproc)"

run() {
    local target=$1 corpus=$2
    local log="build/fuzz/$target.log"
    mkdir -p "build/fuzz/corpus/$corpus" build/fuzz/artifacts
    echo "Fuzzing $target for $seconds s"
    if ! "build/fuzz/$target" \
            -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
            -dict="tests/fuzz/$corpus.dict" -artifact_prefix=build/fuzz/artifacts/ \
            "build/fuzz/corpus/$corpus" "tests/fuzz/corpus/$corpus" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "$target failed; the input that did it is in build/fuzz/artifacts" >&2
        return 1
    fi
    grep -E "^Done [0-9]+ runs" "$log" || true
}

run chunk_data_fuzzer chunk_data
run effect_chunk_fuzzer effect_chunk
run processor_audio_fuzzer processor_audio
run wav_file_fuzzer wav_file
