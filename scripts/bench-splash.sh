#!/usr/bin/env bash
# The native splash on Linux: how soon after the launcher's start its window is on the screen (the X server's map
# notification, on an Xvfb display of its own without a window manager), and what a splash-enabled start without
# any display costs: start to the first line of main with the splash on and DISPLAY unset, against the same
# launcher with the splash off and against `java -cp`.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${BENCH_RUNS:-15}
jdk=/usr/lib/jvm/java-17-openjdk-amd64
dir=build/bench-splash
rm -rf "$dir" && mkdir -p "$dir/classes" "$dir/tmp" "$dir/config"
javac -d "$dir/classes" samples/java/hello/com/example/hello/Hello.java samples/java/runtime/com/zelto/runtime/*.java
jar cf "$dir/hello.jar" -C "$dir/classes" .
/usr/bin/convert -size 400x250 gradient:navy-skyblue -type TrueColor "BMP3:$dir/splash.bmp"
pack() {
  build/linux/bin/zelto-pack --template build/linux/bin/zelto --out "$dir/$1" \
    --set app.type=2 --set "jvm.search=B$jdk" --set main.class=com.example.hello.Hello \
    --set "classpath=A1$PWD/$dir/hello.jar" --splash-bitmap "$dir/splash.bmp" \
    --set splash.width=400 --set splash.height=250 --set "splash.status.text=Starting" \
    --set splash.status.x=20 --set splash.status.y=200 --set splash.status.size=12 \
    --set "splash.status.color=255,255,255" --set "splash.status.font=Sans" "${@:2}"
}
pack hello-splash --set splash.enabled=1
pack hello-plain --set splash.enabled=0

export TMPDIR="$PWD/$dir/tmp" XDG_CONFIG_HOME="$PWD/$dir/config"
env -u DISPLAY "$dir/hello-plain" >/dev/null  # fills the version cache

exec 3>"$dir/display"
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -1 "$dir/display")" build/linux/bin/zelto-bench-splash "$runs" "$dir/hello-splash"

echo
echo "start to the first line of main without a display, $runs runs each, interleaved:"
env -u DISPLAY scripts/first_line_time.py "$runs" -- \
  "java -cp=$jdk/bin/java -cp $dir/hello.jar com.zelto.runtime.WinLauncher false com.example.hello.Hello x x false $dir/hello" \
  "launcher, splash off=$dir/hello-plain" \
  "launcher, splash on=$dir/hello-splash"
kill $xvfb 2>/dev/null || true
[ -n "${BENCH_KEEP:-}" ] || rm -rf "$dir"
