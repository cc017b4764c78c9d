#!/usr/bin/env bash
# zelto-pack --inspect of a large launcher: a Linux launcher carrying a 145 MB payload, inspected with only its
# tables read (the default) and with --payload (every included file read for its SHA-256), against `cp` of the
# same file. BENCH_OLD_PACK names another zelto-pack to time beside it (an earlier build, for before/after).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${BENCH_RUNS:-9}
dir=build/bench-inspect
rm -rf "$dir" && mkdir -p "$dir"
head -c 145000000 /dev/urandom >"$dir/payload.bin"
build/linux/bin/zelto-pack --template build/linux/bin/zelto --out "$dir/app" --no-runtime \
  --set main.class=com.example.App --file "$dir/payload.bin" 2>/dev/null
cat "$dir/app" >/dev/null  # in the page cache for every command alike
printf '%s bytes\n' "$(stat -c %s "$dir/app")"
commands=("--inspect, tables only=build/linux/bin/zelto-pack --inspect $dir/app"
  "--inspect --payload=build/linux/bin/zelto-pack --inspect $dir/app --payload"
  "cp of the launcher to /dev/null=/bin/cp $dir/app /dev/null")
[ -z "${BENCH_OLD_PACK:-}" ] || commands+=("--inspect, earlier build=$BENCH_OLD_PACK --inspect $dir/app")
echo "zelto-pack --inspect of a launcher with a 145 MB payload, $runs runs each, interleaved:"
scripts/exit_time.py "$runs" -- "${commands[@]}"
[ -n "${BENCH_KEEP:-}" ] || rm -rf "$dir"
