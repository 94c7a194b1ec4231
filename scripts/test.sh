#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs the default test suite.
# Slow suites (labels "fuzz" and "bench") are left out; run them with scripts/fuzz.sh
# and scripts/bench.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MAVRELUND_BUILD_DIR:-$root/build}"
# Translation units that include the whole session model need over a gigabyte of compiler
# memory each, so parallelism follows memory as well as cores (about 2 GiB a job).
cores="$(nproc)"
memory_kib="$(awk '/MemTotal/ {print $2}' /proc/meminfo)"
jobs=$(( memory_kib / (2 * 1024 * 1024) ))
[ "$jobs" -ge 1 ] || jobs=1
[ "$jobs" -le "$cores" ] || jobs="$cores"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$jobs"
cd "$build"
ctest --output-on-failure --parallel "$cores" --label-exclude 'fuzz|bench'
