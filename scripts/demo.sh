#!/usr/bin/env bash
# Builds a small Java application, packs it with zelto-pack into a Linux product
# launcher (the jar included, VM options, a search sequence that finds the
# installed JDK) and starts it with the log on; then shows the log.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/demo
rm -rf "$out" && mkdir -p "$out/classes" "$out/tmp" "$out/config"
javac -d "$out/classes" $(find samples/java -name '*.java')
jar cf "$out/demo.jar" -C "$out/classes" .
build/linux/bin/zelto-pack --template build/linux/bin/zelto --config samples/demo.cfg \
  --file "$out/demo.jar" --out "$out/demo-app"
echo "Packed $out/demo-app ($(stat -c %s "$out/demo-app") bytes; template $(stat -c %s build/linux/bin/zelto) bytes)"

echo "Starting: $out/demo-app hello \"two words\""
echo "----"
status=0
# The version cache goes to a registry store of the demo's own.
ZELTO_LOG=yes TMPDIR="$PWD/$out/tmp" XDG_CONFIG_HOME="$PWD/$out/config" \
  "$out/demo-app" hello "two words" || status=$?
echo "----"
echo "Exit code: $status"

log=$(ls "$out"/tmp/tvk_nlog_* 2>/dev/null | head -n 1)
if [ -z "$log" ]; then
  echo "No log was written." >&2
  exit 1
fi
echo "Log: $log"
echo "----"
cat "$log"
echo "----"
exit "$status"
