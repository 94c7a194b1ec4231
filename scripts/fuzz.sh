#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UBSan, and runs each
# for FUZZ_SECONDS (default 60) seconds. Pass a CTest regex to run only some of them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MAVRELUND_FUZZ_BUILD_DIR:-$root/build-fuzz}"

"$root/scripts/setup.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMAVRELUND_FUZZ=ON -DMAVRELUND_BENCH=OFF -DMAVRELUND_CHECK_HEADERS=OFF >/dev/null
source "$root/scripts/build-jobs.sh"
cmake --build "$build" --parallel "$jobs"
cd "$build"
ctest --output-on-failure --label-regex fuzz ${1:+--tests-regex "$1"}
