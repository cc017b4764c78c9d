#!/usr/bin/env bash
# End-to-end tests of zelto-maven-plugin: the sample project (samples/maven/hello) built
# with Debian's Maven, offline, against the plugin installed in the Maven tree's local
# repository; the launchers it writes are run for real (the JDK on Linux, Wine for Windows).
#
#   maven-plugin-test.sh CASE     (sample, lib-layout, links-in-target, config-errors, reproducible, skip,
#                                 other-host, windows-keys, config-file-keys, config-file, class-path-order)
set -uo pipefail
test_case=$1
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
maven_build=${ZELTO_MAVEN_BUILD_DIR:-$source_dir/build/maven}
linux_build=${ZELTO_LINUX_BUILD_DIR:-$source_dir/build/linux}
windows_build=${ZELTO_WINDOWS_BUILD_DIR:-$source_dir/build/windows}
work=$maven_build/tests/$test_case
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A fresh copy of the sample, with CONFIGURATION (XML) as the plugin's <configuration>.
make_project() {
  local configuration=${1:-}
  rm -rf "$work" && mkdir -p "$work" && cp -r "$source_dir/samples/maven/hello" "$work/hello"
  [ -z "$configuration" ] && return 0
  python3 - "$work/hello/pom.xml" "$configuration" <<'PY'
import sys
path, configuration = sys.argv[1], sys.argv[2]
text = open(path, encoding="utf-8").read()
anchor = "<artifactId>zelto-maven-plugin</artifactId>\n        <version>1.0.0</version>\n"
assert text.count(anchor) == 1, "the sample's plugin declaration changed"
text = text.replace(anchor, anchor + "        <configuration>" + configuration + "</configuration>\n")
open(path, "w", encoding="utf-8").write(text)
PY
}

# mvn offline in the project, its output in $work/mvn.log; returns Maven's exit code.
maven() {
  (cd "$work/hello" && mvn -o -B -Dmaven.repo.local="$maven_build/repo" "$@") >"$work/mvn.log" 2>&1
}

inspect_json() {
  "$linux_build/bin/zelto-pack" --inspect "$1" --json
}

# The value of a Python expression over the inspected launcher's JSON document `d`.
json_query() {
  inspect_json "$1" | python3 -c 'import json, sys; d = json.load(sys.stdin); print(eval(sys.argv[1]))' "$2"
}

expect_equal() {
  [ "$2" == "$3" ] || fail "$1: expected '$3', got '$2'"
}

run_linux_launcher() {
  env -u JAVA_HOME TMPDIR="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" "$@"
}

case_sample() {
  # The README's POM is the sample's, so this build tests it as written.
  python3 - "$source_dir/README.md" "$source_dir/samples/maven/hello/pom.xml" <<'PY' || fail "README's POM differs from samples/maven/hello/pom.xml"
import sys
readme, pom = (open(p, encoding="utf-8").read() for p in sys.argv[1:])
section = readme.split("## Packing in a Maven build", 1)[1]
block = section.split("```xml\n", 1)[1].split("```", 1)[0]
sys.exit(0 if block == pom else 1)
PY
  make_project
  maven package || { cat "$work/mvn.log"; fail "mvn package failed"; return; }
  local target=$work/hello/target
  [ -x "$target/hello" ] || fail "no executable Linux launcher target/hello"
  [ -f "$target/hello.exe" ] || fail "no Windows launcher target/hello.exe"

  # Small application: the jar and its dependency are bundled, the runtime library added.
  expect_equal "bundled files" "$(json_query "$target/hello" '[f["name"] for f in d["files"]]')" \
    "['hello-1.2.3-SNAPSHOT.jar', 'commons-cli-1.5.0.jar', 'zelto-runtime.jar']"
  expect_equal "main class" "$(json_query "$target/hello" '[n["value"] for n in d["narrow"] if n["key"] == 122]')" \
    "['com.example.hello.Main']"
  expect_equal "Linux caption" "$(json_query "$target/hello" '[n["value"] for n in d["narrow"] if n["key"] == 1000]')" \
    "['Hello Sample']"
  local output
  output=$(run_linux_launcher "$target/hello" --name Maven 2>&1)
  expect_equal "Linux launcher output (exit $?)" "$output" "Hello, Maven!"

  # The Windows launcher's version information comes from the project.
  local version='[r for r in d["resources"] if r["type"] == "VERSION"][0]'
  expect_equal "file version" "$(json_query "$target/hello.exe" "$version[\"fileVersion\"]")" "1.2.3.0"
  expect_equal "product version" "$(json_query "$target/hello.exe" "$version[\"productVersion\"]")" "1.2.3.0"
  expect_equal "version strings" "$(json_query "$target/hello.exe" \
    "[$version[\"strings\"].get(k) for k in ('ProductName', 'CompanyName', 'FileDescription', 'OriginalFilename')]")" \
    "['Hello Sample', 'Example Ltd', 'Greets whoever its option names.', 'hello.exe']"
  expect_equal "Windows caption" "$(json_query "$target/hello.exe" '[n["value"] for n in d["narrow"] if n["key"] == 1000]')" \
    "['Hello Sample']"

  # Under Wine there is no Java: the launcher starts, extracts its files, searches and
  # reports that no Java was found (exit 83; without a display the message box returns at
  # once, so the log shows it).
  local tmp=$work/wine-tmp
  mkdir -p "$tmp"
  local tmp_windows="Z:${tmp//\//\\}" exe_windows="Z:${target//\//\\}\\hello.exe"
  DISPLAY= ZELTO_WINEPREFIX="$maven_build/wineprefix" "$source_dir/cmake/wine-run.sh" \
    "$windows_build/bin/winrun.exe" "TMP=$tmp_windows" "TEMP=$tmp_windows" ZELTO_LOG=yes JAVA_HOME= \
    -- "\"$exe_windows\"" </dev/null >"$work/wine.out" 2>&1
  expect_equal "Windows launcher exit code" "$?" "83"
  local log
  log=$(cat "$tmp"/tvk_nlog_* 2>&1)
  grep -q "^extracting .*hello-1.2.3-SNAPSHOT.jar" <<<"$log" && grep -q "^ERROR: No JVM found" <<<"$log" ||
    fail "the Windows launcher's log does not report the missing Java: $log $(cat "$work/wine.out")"
}

case_lib_layout() {
  make_project
  maven package -Dzelto.layout=lib || { cat "$work/mvn.log"; fail "mvn package failed"; return; }
  local target=$work/hello/target
  expect_equal "lib" "$(cd "$target/lib" && ls)" "$(printf '%s\n' commons-cli-1.5.0.jar hello-1.2.3-SNAPSHOT.jar)"
  expect_equal "files in the launcher" "$(json_query "$target/hello" '[f["name"] for f in d["files"]]')" "['zelto-runtime.jar']"
  expect_equal "class path" "$(json_query "$target/hello.exe" '[n["value"] for n in d["narrow"] if n["key"] == 121]')" \
    "['A1lib\\\\hello-1.2.3-SNAPSHOT.jar;A1lib\\\\commons-cli-1.5.0.jar']"
  # Shipped elsewhere, the launcher finds its archives beside itself.
  mkdir -p "$work/shipped" && cp -r "$target/hello" "$target/lib" "$work/shipped/"
  expect_equal "shipped launcher output" "$(run_linux_launcher "$work/shipped/hello" -n lib 2>&1)" "Hello, lib!"

  # An archive the application no longer has leaves lib/; a file the plugin did not write stays.
  touch "$target/lib/mine.txt"
  sed -i 's|<version>1.2.3-SNAPSHOT</version>|<version>1.2.4</version>|' "$work/hello/pom.xml"
  maven package -Dzelto.layout=lib || { cat "$work/mvn.log"; fail "second mvn package failed"; return; }
  expect_equal "lib after a new version" "$(cd "$target/lib" && ls)" \
    "$(printf '%s\n' commons-cli-1.5.0.jar hello-1.2.4.jar mine.txt)"

  # The threshold decides by itself: a limit of 1 byte puts the archives in lib/.
  rm -rf "$target/lib" "$target/hello" "$target/hello.exe"
  maven package -Dzelto.bundleLimit=1 || { cat "$work/mvn.log"; fail "mvn package with bundleLimit failed"; return; }
  [ -f "$target/lib/hello-1.2.4.jar" ] || fail "bundleLimit=1 did not copy the archives to lib/"
}

# A checked-out project may carry links in target/: the plugin never writes or deletes through one. A target/lib
# that links elsewhere would receive the archives; a lib/.zelto-copied that links to a file would have that file
# replaced and the names it lists deleted from lib/. Each fails the build with a clear error and changes nothing.
case_links_in_target() {
  make_project
  local target=$work/hello/target elsewhere=$work/elsewhere victim=$work/victim.txt
  mkdir -p "$target" "$elsewhere"
  ln -s "$elsewhere" "$target/lib"
  if maven package -Dzelto.layout=lib; then fail "the build wrote through a linked target/lib"; fi
  grep -qF "$target/lib is a link: zelto-maven-plugin never writes or deletes through a link it did not make" \
    "$work/mvn.log" || { fail "no error naming the linked lib"; tail -20 "$work/mvn.log"; }
  expect_equal "the link's target" "$(ls -A "$elsewhere")" ""

  rm "$target/lib" && mkdir "$target/lib"
  printf 'keep.txt\n' >"$victim"
  printf 'mine\n' >"$target/lib/keep.txt"
  ln -s "$victim" "$target/lib/.zelto-copied"
  if maven package -Dzelto.layout=lib; then fail "the build wrote through a linked .zelto-copied"; fi
  grep -qF "$target/lib/.zelto-copied is a link" "$work/mvn.log" || { fail "no error naming the linked list"; tail -20 "$work/mvn.log"; }
  expect_equal "the linked list's target" "$(cat "$victim")" "keep.txt"
  [ -f "$target/lib/keep.txt" ] || fail "a name the linked list gave was deleted"

  # Without the links the same build works.
  rm "$target/lib/.zelto-copied"
  maven package -Dzelto.layout=lib || { tail -20 "$work/mvn.log"; fail "mvn package failed without links"; return; }
  [ -f "$target/lib/hello-1.2.3-SNAPSHOT.jar" ] || fail "the archives were not copied to lib/"
}

# Each POM configuration error fails the build with the builder's message, and no launcher is written.
case_config_errors() {
  local -a cases=(
    '<config><java.version.min>eleven</java.version.min></config>|--set java.version.min: eleven: expected'
    '<config><no.such.key>1</no.such.key></config>|unknown key name '"'"'no.such.key'"'"
    '<configFile>bad.conf</configFile>|bad.conf:2: splash.width: wide: expected'
    '<targets>linux,mac</targets>|unknown target '"'"'mac'"'"
    '<name>../hello</name>|<name> '"'"'../hello'"'"' must be a file name'
    '<config><message.caption>Привет</message.caption></config>|cannot be written in code page 1252'
  )
  local entry configuration expected
  for entry in "${cases[@]}"; do
    configuration=${entry%%|*} expected=${entry#*|}
    make_project "$configuration"
    printf 'main.class = com.example.hello.Main\nsplash.width = wide\n' >"$work/hello/bad.conf"
    if maven package; then
      fail "$configuration: the build succeeded"
      continue
    fi
    grep -q "\[ERROR\].*zelto-maven-plugin" "$work/mvn.log" || fail "$configuration: no Maven error names the plugin"
    grep -qF -- "$expected" "$work/mvn.log" || { fail "$configuration: '$expected' missing from Maven's output"; cat "$work/mvn.log"; }
    [ ! -e "$work/hello/target/hello" ] && [ ! -e "$work/hello/target/hello.exe" ] ||
      fail "$configuration: a launcher was written despite the error"
  done
}

# Packing the same inputs twice gives the same bytes, time stamps included.
case_reproducible() {
  make_project
  local run sums=()
  for run in 1 2; do
    rm -rf "$work/hello/target"
    maven package -Dzelto.layout=lib || { cat "$work/mvn.log"; fail "mvn package (run $run) failed"; return; }
    sums+=("$(cd "$work/hello/target" && sha256sum hello hello.exe lib/*.jar && stat -c '%n %Y' hello hello.exe lib/*.jar)")
  done
  expect_equal "second build" "${sums[1]}" "${sums[0]}"
  expect_equal "launcher time" "$(stat -c %Y "$work/hello/target/hello.exe")" "$(date -d 2026-01-01T00:00:00Z +%s)"
}

case_skip() {
  make_project
  maven package -Dzelto.skip || { cat "$work/mvn.log"; fail "mvn package failed"; return; }
  [ ! -e "$work/hello/target/hello" ] && [ ! -e "$work/hello/target/hello.exe" ] || fail "zelto.skip still packed"
  grep -q "Skipping the Zelto launchers" "$work/mvn.log" || fail "no note of the skip"
}

# Windows resource keys of <config> reach the Windows launcher only, without a warning for
# the Linux one; a product name of the POM is the caption of both.
case_windows_keys() {
  make_project '<config><version.product.name>Hello Pro</version.product.name><version.copyright>(c) Example</version.copyright></config>'
  maven package || { cat "$work/mvn.log"; fail "mvn package failed"; return; }
  local target=$work/hello/target
  ! grep -q "WARN.*zelto-pack" "$work/mvn.log" || fail "builder warnings: $(grep "WARN.*zelto-pack" "$work/mvn.log")"
  expect_equal "Linux caption" "$(json_query "$target/hello" '[n["value"] for n in d["narrow"] if n["key"] == 1000]')" "['Hello Pro']"
  expect_equal "Linux resources" "$(json_query "$target/hello" 'd["resources"]')" "[]"
  expect_equal "Windows caption" "$(json_query "$target/hello.exe" '[n["value"] for n in d["narrow"] if n["key"] == 1000]')" "['Hello Pro']"
  expect_equal "version strings" "$(json_query "$target/hello.exe" \
    '[[r["strings"].get(k) for k in ("ProductName", "LegalCopyright")] for r in d["resources"] if r["type"] == "VERSION"]')" \
    "[['Hello Pro', '(c) Example']]"
}

# The keys of <configFile> are known by the builder's key list: a key number written with a leading
# zero (as the builder reads it) keeps the plugin's derived caption out, a former name sets its key,
# and a Windows-only key of <config> stays out of the Linux launcher without a warning.
case_config_file_keys() {
  make_project '<configFile>keys.conf</configFile><config><version.internal.name>hello-internal</version.internal.name></config>'
  printf '01000 = File Caption\nmain.flag = 1\n' >"$work/hello/keys.conf"
  maven package || { cat "$work/mvn.log"; fail "mvn package failed"; return; }
  local target=$work/hello/target launcher
  ! grep -q "WARN.*zelto-pack" "$work/mvn.log" || fail "builder warnings: $(grep "WARN.*zelto-pack" "$work/mvn.log")"
  for launcher in "$target/hello" "$target/hello.exe"; do
    expect_equal "caption of $launcher" "$(json_query "$launcher" '[n["value"] for n in d["narrow"] if n["key"] == 1000]')" "['File Caption']"
    expect_equal "key 106 of $launcher" "$(json_query "$launcher" '[n["value"] for n in d["narrow"] if n["key"] == 106]')" "['1']"
  done
  expect_equal "internal name" "$(json_query "$target/hello.exe" \
    '[r["strings"].get("InternalName") for r in d["resources"] if r["type"] == "VERSION"]')" "['hello-internal']"
}

# A caption the configFile sets, by name or by number, is the caption of both launchers:
# the one the plugin derives from the POM's <name> does not override it.
case_config_file() {
  local -a cases=('message.caption = From The File|From The File' '1000 = Numbered In The File|Numbered In The File')
  local entry setting expected launcher
  for entry in "${cases[@]}"; do
    setting=${entry%%|*} expected=${entry#*|}
    make_project '<configFile>app.conf</configFile>'
    printf '# the product'"'"'s own settings\n%s\n' "$setting" >"$work/hello/app.conf"
    maven package || { cat "$work/mvn.log"; fail "$setting: mvn package failed"; continue; }
    for launcher in hello hello.exe; do
      expect_equal "$setting: caption of $launcher" \
        "$(json_query "$work/hello/target/$launcher" '[n["value"] for n in d["narrow"] if n["key"] == 1000]')" \
        "['$expected']"
    done
  done
}

# On a machine the plugin carries no builder for (here: what Maven's JVM takes for one),
# the error names the platforms it supports.
case_other_host() {
  make_project
  if maven package -Dos.arch=aarch64; then
    fail "the build succeeded on an aarch64 host"
    return
  fi
  grep -qF "zelto-maven-plugin has no builder for this machine (Linux, aarch64): it runs on Linux x86-64 and Windows x64" \
    "$work/mvn.log" || { fail "no error naming the supported platforms"; cat "$work/mvn.log"; }
}

# The launchers search the application's archives in Maven's order, the project's jar first, then the dependencies
# as declared (none of these three has dependencies of its own), not sorted by name; in both layouts, with and
# without the extraction cache. The project's own META-INF/NOTICE.txt is also in two of the dependencies
# (commons-codec, commons-io): in Maven's order the project's resolves, sorted by name commons-codec's would.
case_class_path_order() {
  make_project '<mainClass>com.example.hello.Probe</mainClass><config><payload.cache>1</payload.cache></config>'
  python3 - "$work/hello/pom.xml" <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
cli = "    <dependency>\n      <groupId>commons-cli</groupId>"
assert text.count(cli) == 1, "the sample's dependency changed"
def dependency(group, version):
    return ("    <dependency>\n      <groupId>%s</groupId>\n      <artifactId>%s</artifactId>\n"
            "      <version>%s</version>\n    </dependency>\n" % (group, group, version))
text = text.replace(cli, dependency("commons-io", "2.11.0") + cli)
end = "  </dependencies>"
text = text.replace(end, dependency("commons-codec", "1.15") + end)
open(path, "w", encoding="utf-8").write(text)
PY
  mkdir -p "$work/hello/src/main/resources/META-INF"
  echo "the project's own notice" >"$work/hello/src/main/resources/META-INF/NOTICE.txt"
  cat >"$work/hello/src/main/java/com/example/hello/Probe.java" <<'JAVA'
package com.example.hello;

import java.io.BufferedReader;
import java.io.File;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;

public final class Probe {
    public static void main(String[] args) throws Exception {
        StringBuilder names = new StringBuilder();
        for (String entry : System.getProperty("java.class.path").split(File.pathSeparator))
            names.append(names.length() == 0 ? "" : " ").append(new File(entry).getName());
        System.out.println(names);
        try (BufferedReader notice = new BufferedReader(new InputStreamReader(
                ClassLoader.getSystemResourceAsStream("META-INF/NOTICE.txt"), StandardCharsets.UTF_8))) {
            System.out.println(notice.readLine());
        }
    }
}
JAVA
  local maven_order="hello-1.2.3-SNAPSHOT.jar commons-io-2.11.0.jar commons-cli-1.5.0.jar commons-codec-1.15.jar"
  local expected
  expected=$(printf '%s\n' "$maven_order zelto-runtime.jar" "the project's own notice")
  local target=$work/hello/target

  maven package -Dzelto.layout=bundle || { cat "$work/mvn.log"; fail "mvn package (bundle) failed"; return; }
  for launcher in hello hello.exe; do
    expect_equal "$launcher: bundled files" "$(json_query "$target/$launcher" '" ".join(f["name"] for f in d["files"])')" \
      "$maven_order zelto-runtime.jar"
    expect_equal "$launcher: files.ordered" \
      "$(json_query "$target/$launcher" '[n["value"] for n in d["narrow"] if n["key"] == 20110]')" "['1']"
  done
  grep -q "both hold" "$work/mvn.log" && fail "the builder warned about the order: $(grep "both hold" "$work/mvn.log")"
  # The first start fills the cache, the second uses it.
  for start in first second; do
    expect_equal "bundled, $start start" "$(run_linux_launcher XDG_CACHE_HOME="$work/cache" "$target/hello" 2>&1)" \
      "$expected"
  done
  [ -d "$work/cache/zelto/cache" ] || fail "the bundled launcher made no cache entry"

  rm -rf "$target/hello" "$target/hello.exe"
  maven package -Dzelto.layout=lib || { cat "$work/mvn.log"; fail "mvn package (lib) failed"; return; }
  expect_equal "lib class path (Linux)" \
    "$(json_query "$target/hello" '[n["value"] for n in d["narrow"] if n["key"] == 121]')" \
    "['A1lib/hello-1.2.3-SNAPSHOT.jar;A1lib/commons-io-2.11.0.jar;A1lib/commons-cli-1.5.0.jar;A1lib/commons-codec-1.15.jar']"
  expect_equal "lib class path (Windows)" \
    "$(json_query "$target/hello.exe" '[n["value"] for n in d["narrow"] if n["key"] == 121]')" \
    "['A1lib\\\\hello-1.2.3-SNAPSHOT.jar;A1lib\\\\commons-io-2.11.0.jar;A1lib\\\\commons-cli-1.5.0.jar;A1lib\\\\commons-codec-1.15.jar']"
  expect_equal "lib layout output" "$(run_linux_launcher "$target/hello" 2>&1)" \
    "$(printf '%s\n' "zelto-runtime.jar $maven_order" "the project's own notice")"
}

case "$test_case" in
  sample) case_sample ;;
  lib-layout) case_lib_layout ;;
  links-in-target) case_links_in_target ;;
  config-errors) case_config_errors ;;
  reproducible) case_reproducible ;;
  skip) case_skip ;;
  other-host) case_other_host ;;
  windows-keys) case_windows_keys ;;
  config-file-keys) case_config_file_keys ;;
  config-file) case_config_file ;;
  class-path-order) case_class_path_order ;;
  *) echo "unknown case $test_case" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] && echo "PASS: $test_case"
exit $((failures > 0))
