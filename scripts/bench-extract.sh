#!/usr/bin/env bash
# Extraction speed: a launcher carrying a 200 MB payload against `cp` and
# `dd bs=64K` of the same bytes, side by side in one run. Prints the median of several runs of each.
# The runtime search names only a directory that does not exist, so each start
# ends right after extracting, with the "no JVM found" exit code 83 (the search
# costs microseconds).
set -euo pipefail
cd "$(dirname "$0")/.."

size_mb=${BENCH_SIZE_MB:-200}
runs=${BENCH_RUNS:-9}
dir=build/bench
rm -rf "$dir" && mkdir -p "$dir/tmp"
head -c "${size_mb}M" /dev/urandom > "$dir/payload.bin"
build/linux/bin/zelto-pack --template build/linux/bin/zelto --out "$dir/app" --no-runtime \
  --set app.type=2 --set "jvm.search=B$PWD/$dir/no-runtime" --set message.1009="extraction failed {0}" \
  --file "$dir/payload.bin"

seconds() { date +%s.%N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

launcher_times=() cp_times=() dd_times=()
for ((i = 0; i < runs; i++)); do
  start=$(seconds); TMPDIR="$PWD/$dir/tmp" "$dir/app" 2>/dev/null || [ $? -eq 83 ]; end=$(seconds)
  launcher_times+=("$(echo "$end - $start" | bc -l)")
  rm -rf "$dir"/tmp/* && sync  # the last copy's write-back must not slow the next one
  start=$(seconds); cp "$dir/payload.bin" "$dir/tmp/copy.bin"; end=$(seconds)
  cp_times+=("$(echo "$end - $start" | bc -l)")
  rm -rf "$dir"/tmp/* && sync  # the last copy's write-back must not slow the next one
  start=$(seconds); dd if="$dir/payload.bin" of="$dir/tmp/copy.bin" bs=64K status=none; end=$(seconds)
  dd_times+=("$(echo "$end - $start" | bc -l)")
  rm -rf "$dir"/tmp/* && sync
done
launcher=$(printf '%s\n' "${launcher_times[@]}" | median)
copy=$(printf '%s\n' "${cp_times[@]}" | median)
blocks=$(printf '%s\n' "${dd_times[@]}" | median)
printf 'payload: %d MB, %d runs each (median)\n' "$size_mb" "$runs"
printf 'launcher start with extraction: %.3f s\n' "$launcher"
printf 'cp of the same bytes:           %.3f s\n' "$copy"
printf 'dd bs=64K of the same bytes:     %.3f s\n' "$blocks"
printf 'ratio launcher / cp:            %.2f\n' "$(echo "$launcher / $copy" | bc -l)"
printf 'ratio launcher / dd bs=64K:     %.2f\n' "$(echo "$launcher / $blocks" | bc -l)"

# Memory: the peak resident size of one start with extraction, for this payload
# and for a 1 MB one; equal figures mean the copy does not grow with the payload.
peak_kib() {
  TMPDIR="$PWD/$dir/tmp" python3 -c '
import resource, subprocess, sys
subprocess.run([sys.argv[1]], stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$1"
  rm -rf "$dir"/tmp/*
}
head -c 1M /dev/urandom > "$dir/small.bin"
build/linux/bin/zelto-pack --template build/linux/bin/zelto --out "$dir/small" --no-runtime \
  --set app.type=2 --set "jvm.search=B$PWD/$dir/no-runtime" --file "$dir/small.bin"
printf 'peak memory, %d MB payload:     %d KiB\n' "$size_mb" "$(peak_kib "$dir/app")"
printf 'peak memory, 1 MB payload:       %d KiB\n' "$(peak_kib "$dir/small")"
rm -rf "$dir"
