#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs the default test suite.
# Slow suites (labels "fuzz" and "bench") are left out; run them with scripts/fuzz.sh
# and scripts/bench.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MAVRELUND_BUILD_DIR:-$root/build}"
source "$root/scripts/build-jobs.sh"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$jobs"
cd "$build"
ctest --output-on-failure --parallel "$cores" --label-exclude 'fuzz|bench'
