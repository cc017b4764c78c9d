#!/usr/bin/env bash
# Start-to-main: the time from process start to the first line printed by main,
# for the same hello-world application (the runtime library starting Hello from
# hello.jar) started by `java -cp` and by a Linux product launcher (version cache
# warm, and cold: a fresh cache every run). `java -cp` straight into Hello shows
# what the Java side itself costs. The same jar packaged by the JDK's own
# `jpackage` (an app image on the same runtime) shows the launcher users would
# otherwise pick.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${BENCH_RUNS:-15}
jdk=/usr/lib/jvm/java-17-openjdk-amd64
dir=build/bench-start
rm -rf "$dir" && mkdir -p "$dir/classes" "$dir/tmp" "$dir/config"
javac -d "$dir/classes" samples/java/hello/com/example/hello/Hello.java
jar cf "$dir/hello.jar" -C "$dir/classes" .
mkdir -p "$dir/input" && cp "$dir/hello.jar" "$dir/input/"
build/linux/bin/zelto-pack --template build/linux/bin/zelto --out "$dir/hello" \
  --set app.type=2 --set "jvm.search=B$jdk" --set main.class=com.example.hello.Hello \
  --set "classpath=A1$PWD/$dir/hello.jar"

"$jdk/bin/jpackage" --type app-image --name hello --input "$dir/input" --main-jar hello.jar \
  --main-class com.example.hello.Hello --runtime-image "$jdk" --dest "$dir/jpackage"
"$dir/jpackage/hello/bin/hello" >/dev/null  # reads its copy of the runtime once

export TMPDIR="$PWD/$dir/tmp"
warm="$PWD/$dir/config"
XDG_CONFIG_HOME="$warm" "$dir/hello" >/dev/null  # fills the version cache
echo "start to the first line of main, $runs runs each, interleaved:"
XDG_CONFIG_HOME="$warm" scripts/first_line_time.py "$runs" -- \
  "java -cp=$jdk/bin/java -cp build/linux/lib/zelto-runtime.jar:$dir/hello.jar com.zelto.runtime.WinLauncher false com.example.hello.Hello '' '' false $dir/hello" \
  "launcher (cache warm)=$dir/hello" \
  "prep:launcher (cache cold)=rm -rf $PWD/$dir/cold" \
  "launcher (cache cold)=env XDG_CONFIG_HOME=$PWD/$dir/cold $dir/hello" \
  "java -cp straight to Hello=$jdk/bin/java -cp $dir/hello.jar com.example.hello.Hello" \
  "jpackage app image=$dir/jpackage/hello/bin/hello" | tee "$dir/figures"
awk '/^launcher \(cache warm\)/ {ours = $5} /^jpackage app image/ {theirs = $5}
  END {printf "ratio launcher (cache warm) / jpackage app image: %.2f\n", ours / theirs}' "$dir/figures"

echo
echo "the launcher's own work: start to opening the VM library, $runs runs each, interleaved:"
XDG_CONFIG_HOME="$warm" scripts/time_to_vm_library.py "$runs" -- \
  "java -cp=$jdk/bin/java -cp build/linux/lib/zelto-runtime.jar:$dir/hello.jar com.zelto.runtime.WinLauncher false com.example.hello.Hello '' '' false $dir/hello" \
  "launcher (cache warm)=$dir/hello"
[ -n "${BENCH_KEEP:-}" ] || rm -rf "$dir"
