# Sourced by the build scripts: sets `jobs`, the build parallelism. Translation units that
# include the whole session model need over a gigabyte of compiler memory each (more under
# the sanitizers), so parallelism follows memory as well as cores: about 2 GiB a job.
cores="$(nproc)"
memory_kib="$(awk '/MemTotal/ {print $2}' /proc/meminfo)"
jobs=$(( memory_kib / (2 * 1024 * 1024) ))
[ "$jobs" -ge 1 ] || jobs=1
[ "$jobs" -le "$cores" ] || jobs="$cores"
