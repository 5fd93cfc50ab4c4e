#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the whole suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, the audio-thread hand-over
# tests again under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

debugFlags=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g")

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

scripts/build.sh asan "${debugFlags[@]}" -DVELMORA_SANITIZE=address
scripts/build.sh tsan "${debugFlags[@]}" -DVELMORA_SANITIZE=thread
scripts/build.sh release -DCMAKE_BUILD_TYPE=Release -DVELMORA_SANITIZE=none -DVELMORA_BUILD_BENCH=ON

# The chunk parsers read bytes a host hands over, and the engine takes any
# audio, automation and block size: fuzz them for a bounded time.
scripts/fuzz.sh 30

ctest --test-dir build/asan --output-on-failure --parallel "$(nproc)" --timeout 600
ctest --test-dir build/tsan --output-on-failure --parallel "$(nproc)" --timeout 600
