# Sourced by the build scripts: sets `jobs`, the build parallelism. Parallelism follows memory
# as well as cores: the heaviest translation units (tests that walk the whole session model)
# need up to about 800 MB of compiler memory at -O2 -g1, most others well under 600 MB, so a
# job is budgeted at 1 GiB.
cores="$(nproc)"
memory_kib="$(awk '/MemTotal/ {print $2}' /proc/meminfo)"
jobs=$(( memory_kib / (1024 * 1024) ))
[ "$jobs" -ge 1 ] || jobs=1
[ "$jobs" -le "$cores" ] || jobs="$cores"
