#!/usr/bin/env bash
# Builds in release mode and runs the benchmarks (CTest label "bench").
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MAVRELUND_BENCH_BUILD_DIR:-$root/build-release}"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAVRELUND_CHECK_HEADERS=OFF >/dev/null
source "$root/scripts/build-jobs.sh"
cmake --build "$build" --parallel "$jobs"
cd "$build"
ctest --output-on-failure --verbose --label-regex bench ${1:+--tests-regex "$1"}
