#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for SECONDS each, as many at once as there are cores, and
# prints one summary line per target. Exits non-zero when any target found a
# crash, leak, timeout or ran out of memory.
#   scripts/fuzz.sh [--smoke] SECONDS [TARGET...]
# The repository's seeds (tests/fuzz/corpus/TARGET) are only read; what the
# fuzzer learns goes to build/fuzz/corpus/TARGET (with --smoke: nowhere, so a
# short run starts from the seeds alone and takes as long each time), the
# findings to build/fuzz/artifacts/TARGET/ and the output to build/fuzz/logs/TARGET.log.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz
smoke=0
[ "${1:-}" = --smoke ] && { smoke=1; shift; }
seconds=${1:?usage: scripts/fuzz.sh [--smoke] SECONDS [TARGET...]}
shift

# target and the longest input worth trying: a launcher file needs its headers and
# a few table entries, the rest are lines of text.
declare -A max_len=(
  [data_block]=4096
  [tokenizer]=1024
  [expansion]=1024
  [vm_options]=4096
  [versions]=256
  [registry_store]=2048
  [pack_config]=2048
  [bitmap]=2048
  [inspect]=524288
)
order=(data_block tokenizer expansion vm_options versions registry_store pack_config bitmap inspect)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${order[@]}")

# Every input writes files: a memory file system keeps that fast when there is one.
scratch_parent=/dev/shm
[ -d "$scratch_parent" ] && [ -w "$scratch_parent" ] || scratch_parent=$build
scratch=$(mktemp -d "$scratch_parent/zelto-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The value after "name:" on the last line that has one.
last_field() { grep -ao "$1: *[0-9]*" "$2" | tail -1 | grep -o '[0-9]*$'; }

corpus_of() { if [ $smoke -eq 1 ]; then echo "$scratch/corpus/$1"; else echo "$build/corpus/$1"; fi; }

run_target() {
  local target=$1 binary=$build/bin/fuzz_$1 corpus
  local log=$build/logs/$target.log artifacts=$build/artifacts/$target/
  corpus=$(corpus_of "$target")
  mkdir -p "$corpus" "$artifacts" "$build/logs"
  [ -x "$binary" ] || { echo "no fuzz target $binary: run 'make build-fuzz'" >"$log"; return 1; }
  env -u ZELTO_LOG -u TARVELKIN_LOG TMPDIR="$scratch" \
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$binary" -max_total_time="$seconds" -max_len="${max_len[$target]:-1024}" -timeout=10 \
    -rss_limit_mb=2048 -detect_leaks=1 -close_fd_mask=3 -print_final_stats=1 \
    -entropic_scale_per_exec_time=1 \
    -dict="$root/tests/fuzz/dict/$target.dict" -artifact_prefix="$artifacts" \
    "$corpus" "$root/tests/fuzz/corpus/$target" >"$log" 2>&1
}

# ok, or the kind of the finding (crash, leak, timeout, oom) with its input.
outcome() {
  local status=$1 log=$2 written
  written=$(grep -ao 'Test unit written to .*' "$log" | tail -1 | sed 's/Test unit written to //')
  if [ "$status" -eq 0 ] && [ -z "$written" ]; then echo ok; return; fi
  [ -z "$written" ] && { echo "failed (exit $status)"; return; }
  echo "$(basename "$written" | cut -d- -f1) $written"
}

# One target's summary line into $scratch/results/TARGET; it ends in "ok" when nothing was found.
summarise_target() {
  local target=$1 start status log result
  start=$(date +%s)
  run_target "$target"
  status=$?
  log=$build/logs/$target.log
  result=$(outcome "$status" "$log")
  printf '%-16s %8s %10s %6s %7s  %s\n' "$target" $(($(date +%s) - start)) \
    "$(last_field stat::number_of_executed_units "$log")" "$(last_field cov "$log")" \
    "$(ls "$(corpus_of "$target")" | wc -l)" "$result" >"$scratch/results/$target"
}

# Each fuzzer uses one core: as many run at once as there are cores (FUZZ_JOBS).
parallel=${FUZZ_JOBS:-$(nproc)}
mkdir -p "$scratch/results"
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
  summarise_target "$target" &
done
wait

failed=0
printf '%-16s %8s %10s %6s %7s  %s\n' target seconds runs cov corpus result
for target in "${targets[@]}"; do
  line=$(cat "$scratch/results/$target" 2>/dev/null || echo "$target - - - - no result")
  [[ $line == *"  ok" ]] || failed=1
  echo "$line"
done
[ $failed -eq 0 ] || echo "fuzzing found faults; details in $build/logs/"
exit $failed
