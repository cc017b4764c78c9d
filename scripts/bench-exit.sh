#!/usr/bin/env bash
# Exit time: a quick application (hello world through the runtime library, which
# removes the directories earlier starts left behind) from process start to exit,
# with 0, 1,000 and 10,000 stale launcher directories beside its own. The clean-up
# spends at most its budget (100 ms) per start, so the goal is an exit within 1.2x
# the empty case plus that budget.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${BENCH_RUNS:-15}
jdk=/usr/lib/jvm/java-17-openjdk-amd64
dir=build/bench-exit
rm -rf "$dir" && mkdir -p "$dir/classes" "$dir/tmp" "$dir/config"
javac -d "$dir/classes" samples/java/hello/com/example/hello/Hello.java
jar cf "$dir/hello.jar" -C "$dir/classes" .
build/linux/bin/zelto-pack --template build/linux/bin/zelto --out "$dir/hello" \
  --set app.type=2 --set "jvm.search=B$jdk" --set main.class=com.example.hello.Hello \
  --file "$dir/hello.jar"

export XDG_CONFIG_HOME="$PWD/$dir/config"
TMPDIR="$PWD/$dir/tmp" "$dir/hello" >/dev/null  # fills the version cache
echo "start to exit of a quick application beside stale launcher directories, $runs runs each, interleaved:"
scripts/exit_with_stale.py "$runs" "$dir/hello" "$PWD/$dir/tmp" 0 1000 10000 | tee "$dir/figures"
awk '$1 == 0 {empty = $5} $1 > 0 {printf "%d: %.1f ms against the goal 1.2 x %.1f + 100 = %.1f ms\n", $1, $5, empty, 1.2 * empty + 100}' \
  "$dir/figures"
[ -n "${BENCH_KEEP:-}" ] || rm -rf "$dir"
