#!/usr/bin/env bash
# Builds a small Java application (no launcher code in it), packs it with
# zelto-pack into a Linux product launcher (the jar and the runtime library
# included, VM options, a search sequence that finds the installed JDK) and
# starts it with the log on. A second start then hands its arguments over to the
# running first one (single-instance mode); both end, and the log is shown.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/demo
rm -rf "$out" && mkdir -p "$out/classes" "$out/tmp" "$out/config" "$out/run"
javac -cp build/linux/lib/zelto-runtime.jar -d "$out/classes" $(find samples/java/demo -name '*.java')
jar cf "$out/demo.jar" -C "$out/classes" .
build/linux/bin/zelto-pack --template build/linux/bin/zelto --config samples/demo.cfg \
  --file "$out/demo.jar" --out "$out/demo-app"
echo "Packed $out/demo-app ($(stat -c %s "$out/demo-app") bytes; template $(stat -c %s build/linux/bin/zelto) bytes)"

# The version cache, the instance records and the lock files go to the demo's own directories.
export TMPDIR="$PWD/$out/tmp" XDG_CONFIG_HOME="$PWD/$out/config" XDG_RUNTIME_DIR="$PWD/$out/run"

echo "First start: $out/demo-app hello \"two words\""
ZELTO_LOG=yes "$out/demo-app" hello "two words" >"$out/first.txt" 2>&1 &
first=$!
for _ in $(seq 600); do
  grep -q "Waiting for a later start" "$out/first.txt" 2>/dev/null && break
  kill -0 "$first" 2>/dev/null || break
  sleep 0.1
done

echo "Second start: $out/demo-app \"from the second start\" \"it's\" 'say \"hi\"'"
second=0
"$out/demo-app" "from the second start" "it's" 'say "hi"' || second=$?
echo "Second start ended with exit code $second (its arguments went to the first)"

status=0
wait "$first" || status=$?
echo "---- output of the first start"
cat "$out/first.txt"
echo "----"
echo "First start ended with exit code $status"

log=$(ls "$out"/tmp/tvk_nlog_* 2>/dev/null | head -n 1)
if [ -z "$log" ]; then
  echo "No log was written." >&2
  exit 1
fi
echo "Log of the first start: $log"
echo "----"
cat "$log"
echo "----"
exit "$status"
