#!/usr/bin/env bash
# Packs a product launcher from samples/demo.cfg and starts it with the log on,
# then shows where the log went and what it says.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/demo
rm -rf "$out" && mkdir -p "$out/tmp"
build/linux/bin/zelto-pack --template build/linux/bin/zelto --config samples/demo.cfg --out "$out/demo-app"
echo "Packed $out/demo-app ($(stat -c %s "$out/demo-app") bytes; template $(stat -c %s build/linux/bin/zelto) bytes)"

echo "Starting: $out/demo-app hello \"two words\""
status=0
ZELTO_LOG=yes TMPDIR="$PWD/$out/tmp" "$out/demo-app" hello "two words" || status=$?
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
