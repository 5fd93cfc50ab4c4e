# The Release build's CMake options, sourced by the test and run commands:
# build.sh configures build/release again whenever its options change, so
# the two must give the same ones. The benchmarks are configured but only
# built by what builds every target.
releaseOptions=(-DCMAKE_BUILD_TYPE=Release -DVELMORA_SANITIZE=none -DVELMORA_BUILD_BENCH=ON)
