#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the whole suite under
# AddressSanitizer and UndefinedBehaviorSanitizer (the engine's tests once
# with each build of the read kernel), the audio-thread hand-over tests again
# under ThreadSanitizer, the chunk parsers and the WAV reader under the
# fuzzer, and the two builds of the read kernel compared on the render table
# as the Release build ships them. A heading line opens each stage. Ends with
# one summary of everything that ran; exits non-zero when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."

logs=build/test-logs
mkdir -p "$logs"
summary=()
failures=0

# The summary so far, also when a build stops the run early.
print_summary() {
    local status=$?
    echo
    echo "==== Summary ===="
    printf '%s\n' "${summary[@]}"
    if ((failures)); then
        echo "FAILED: $failures of the steps above failed"
    elif ((status)); then
        echo "FAILED: the run stopped early (status $status)"
    else
        echo "Everything passed."
    fi
}
trap print_summary EXIT

# A line before each stage, so that a reader of the log finds where it is.
heading() {
    echo
    echo "==== $* ===="
}

# Runs a command, showing its output and keeping it in a log; answers with
# the command's status.
logged() {
    local log=$1; shift
    local status=0
    "$@" 2>&1 | tee "$log" || status=${PIPESTATUS[0]}
    return "$status"
}

build() {
    local name=$1 what=$2; shift 2
    heading "Build $name ($what)"
    if ! logged "$logs/build-$name.log" scripts/build.sh "$name" "$@"; then
        summary+=("Build $name ($what): FAILED, see $logs/build-$name.log")
        failures=$((failures + 1))
        exit 1
    fi
    summary+=("Build $name ($what): built")
}

# "asan: 412 tests, 0 failed", with the failed tests' names.
tests_of() {
    local name=$1 log=$2
    local counts
    counts=$(sed -n 's/.*tests passed, \([0-9]*\) tests\? failed out of \([0-9]*\).*/\2 tests, \1 failed/p' "$log" | tail -n 1)
    summary+=("Tests in $name: ${counts:-none ran}")
    while read -r failed; do
        summary+=("  failed: $failed")
    done < <(sed -n '/The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - //p' "$log")
}

test_build() {
    local name=$1; shift
    heading "Tests in $name${*:+ ($*)}"
    if ! logged "$logs/ctest-$name.log" ctest --test-dir "build/$name" --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"; then
        failures=$((failures + 1))
    fi
    tests_of "$name${*:+ ($*)}" "$logs/ctest-$name.log"
}

heading "Setup: the packages the build and the tests need"
scripts/setup.sh

debugFlags=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g")

# Dynamic TLS is not tracked: with Debian 12's glibc, the leak checker's
# tracer can read a stale record of a module's TLS once the plug-in has been
# loaded and unloaded, and crash at exit ("Tracer caught signal 11").
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

build asan "AddressSanitizer and UndefinedBehaviorSanitizer" "${debugFlags[@]}" -DVELMORA_SANITIZE=address
build tsan "ThreadSanitizer" "${debugFlags[@]}" -DVELMORA_SANITIZE=thread
source scripts/release-options.sh
build release "Release with the benchmarks, which are not run here" "${releaseOptions[@]}"

# The chunk parsers read bytes a host hands over, the run command reads any
# file as WAV, and the engine takes any audio, automation and block size:
# fuzz them for a bounded time.
heading "Fuzzing"
fuzzStatus="nothing failed"
logged "$logs/fuzz.log" scripts/fuzz.sh 30 || { fuzzStatus="FAILED, the input that did it is in build/fuzz/artifacts"; failures=$((failures + 1)); }
fuzzRuns=$(awk '/^Fuzzing /{target=$2} /^Done [0-9]+ runs/{printf "%s%s %s runs in %s s", sep, target, $2, $5; sep=", "}' "$logs/fuzz.log")
summary+=("Fuzzing: ${fuzzRuns:-no runs}; $fuzzStatus")

test_build asan
test_build tsan
test_build release -L render

((failures == 0))
