#!/usr/bin/env bash
# Restart time: from an application's Zelto.restart() to the main of the new process the launcher starts once the
# first has ended, against a fresh start (process start to main) of the same launcher. The goal: a fresh start plus
# little (the first process's ending: shutdown, temp directory removal, and the wait for its end).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${BENCH_RUNS:-15}
jdk=/usr/lib/jvm/java-17-openjdk-amd64
dir=build/bench-restart
rm -rf "$dir" && mkdir -p "$dir/classes" "$dir/tmp" "$dir/config"
javac --release 8 -Xlint:-options -cp build/linux/lib/zelto-runtime.jar -d "$dir/classes" scripts/bench/RestartTimer.java
jar cf "$dir/timer.jar" -C "$dir/classes" .
build/linux/bin/zelto-pack --template build/linux/bin/zelto --out "$dir/timer" \
  --set app.type=2 --set "jvm.search=B$jdk" --set main.class=RestartTimer \
  --file "$dir/timer.jar" --file build/linux/lib/zelto-runtime.jar >/dev/null

export XDG_CONFIG_HOME="$PWD/$dir/config" TMPDIR="$PWD/$dir/tmp"
"$dir/timer" >/dev/null  # fills the version cache
now() { date +%s%3N; }
: >"$dir/fresh"
: >"$dir/restart"
for _ in $(seq "$runs"); do
  start=$(now)
  main=$("$dir/timer" | awk '$1 == "main" {print $2}')
  echo $((main - start)) >>"$dir/fresh"
  # The command substitution reads until every writer has ended: the restarted process holds the output too.
  out=$("$dir/timer" restart)
  request=$(awk '$1 == "request" {print $2}' <<<"$out")
  main=$(awk '$1 == "main" {print $2}' <<<"$out")
  echo $((main - request)) >>"$dir/restart"
done
median() { sort -n "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
fresh=$(median "$dir/fresh")
restart=$(median "$dir/restart")
echo "restart against a fresh start, $runs runs each, interleaved:"
printf 'fresh start: process start to main     median %6.1f ms\n' "$fresh"
printf 'restart: Zelto.restart() to the new main median %6.1f ms   ratio to a fresh start: %.2f\n' "$restart" \
  "$(awk -v r="$restart" -v f="$fresh" 'BEGIN {print r / f}')"
[ -n "${BENCH_KEEP:-}" ] || rm -rf "$dir"
