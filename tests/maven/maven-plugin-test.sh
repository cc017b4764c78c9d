#!/usr/bin/env bash
# End-to-end tests of zelto-maven-plugin: the sample project (samples/maven/hello) built
# with Debian's Maven, offline, against the plugin installed in the Maven tree's local
# repository; the launchers it writes are run for real (the JDK on Linux, Wine for Windows).
#
#   maven-plugin-test.sh CASE     (sample, lib-layout, links-in-target, config-errors, reproducible, skip,
#                                 other-host, windows-keys, config-file-keys, config-file, files, multi-module,
#                                 output-names, main-class, readme-route,
#                                 class-path-order)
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
    '<config><file>extra.txt</file><file>other.txt</file></config>|<config> gives the key file 2 times (<file>, <file>)'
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
    [ ! -e "$work/hello/target/zelto/out" ] && [ ! -e "$work/hello/target/zelto/staging" ] ||
      fail "$configuration: staged files were left in target/zelto"
  done
}

# Packing the same inputs twice gives the same output tree: the same bytes, modes and time stamps, lib/ and
# its list of copied names included; every file and folder the goal writes has the project's outputTimestamp.
case_reproducible() {
  make_project
  local run sums=()
  for run in 1 2; do
    rm -rf "$work/hello/target"
    maven package -Dzelto.layout=lib || { cat "$work/mvn.log"; fail "mvn package (run $run) failed"; return; }
    sums+=("$(cd "$work/hello/target" && sha256sum hello hello.exe lib/* lib/.zelto-copied &&
      stat -c '%n %Y %a' hello hello.exe lib lib/* lib/.zelto-copied)")
  done
  expect_equal "second build" "${sums[1]}" "${sums[0]}"
  expect_equal "times of the output tree" \
    "$(cd "$work/hello/target" && find hello hello.exe lib -exec stat -c %Y {} + | sort -u)" \
    "$(date -d 2026-01-01T00:00:00Z +%s)"
}

# A launcher named like a folder of target/, or a folder where an archive of lib/ goes, fails the build
# before anything is written: no launcher, no archive copied to lib/, no staged or partial file left.
case_output_names() {
  local -a cases=(
    '<name>classes</name>||target/classes is a directory, so the launcher cannot be written there; choose another <name>'
    '<name>lib</name><layout>lib</layout>||<name> '"'"'lib'"'"': the lib layout copies the archives to '
    '<layout>lib</layout>|hello-1.2.3-SNAPSHOT.jar|lib/hello-1.2.3-SNAPSHOT.jar is a directory, so nothing can be written in its place'
  )
  local entry configuration rest blocker expected target=$work/hello/target
  for entry in "${cases[@]}"; do
    configuration=${entry%%|*} rest=${entry#*|}
    blocker=${rest%%|*} expected=${rest#*|}
    make_project "$configuration"
    [ -n "$blocker" ] && mkdir -p "$target/lib/$blocker" && touch "$target/lib/$blocker/mine"
    if maven package; then
      fail "$configuration: the build succeeded"
      continue
    fi
    grep -qF -- "$expected" "$work/mvn.log" || { fail "$configuration: '$expected' missing from Maven's output"; tail -20 "$work/mvn.log"; }
    expect_equal "$configuration: launchers and partial files" \
      "$(cd "$target" && find . -maxdepth 1 -type f \( -name hello -o -name hello.exe -o -name 'classes*' -o -name 'lib*' \
        -o -name '*.part' \) -print)" ""
    expect_equal "$configuration: lib" "$(ls -A "$target/lib" 2>/dev/null)" "$blocker"
    expect_equal "$configuration: staged files" "$(ls -A "$target/zelto" 2>/dev/null)" "tools"
  done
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

# A main class that is missing, or that none of the archives holds, fails the build in both layouts before
# anything is written, naming the POM settings to change and where the value came from. A class path of the
# POM's own may hold it: then it is a warning. Columns: the jar plugin's <mainClass> (- keeps the sample's,
# empty removes it), the plugin's configuration, success (ok) or failure, one or two texts Maven prints.
case_main_class() {
  local nope='com.example.hello.Nope'
  local -a cases=(
    '||fail|no main class is set for the launchers: set the plugin'"'"'s <mainClass> or the jar plugin'"'"'s <archive><manifest><mainClass>'
    "$nope|<layout>lib</layout>|fail|the main class $nope is in none of the application's archives (hello-1.2.3-SNAPSHOT.jar, commons-cli-1.5.0.jar): correct it in the POM|(main.class comes from the jar plugin's <archive><manifest><mainClass>)"
    "-|<mainClass>$nope</mainClass>|fail|(main.class comes from the plugin's <mainClass>)"
    "-|<configFile>app.conf</configFile>|fail|(main.class comes from the <configFile> "
    "-|<config><main.class>$nope</main.class><classpath>S1lib</classpath></config><layout>lib</layout>|ok|[WARNING] zelto-maven-plugin: the main class $nope is in none of the application's archives"
  )
  local entry jar_main configuration outcome expected expected2 text target=$work/hello/target
  for entry in "${cases[@]}"; do
    IFS='|' read -r jar_main configuration outcome expected expected2 <<<"$entry"
    make_project "$configuration"
    printf 'main.class = %s\n' "$nope" >"$work/hello/app.conf"
    if [ "$jar_main" != - ]; then
      python3 - "$work/hello/pom.xml" "$jar_main" <<'PY'
import sys
path, main = sys.argv[1], sys.argv[2]
text = open(path, encoding="utf-8").read()
line = "              <mainClass>com.example.hello.Main</mainClass>\n"
assert text.count(line) == 1, "the sample's main class changed"
text = text.replace(line, "              <mainClass>%s</mainClass>\n" % main if main else "")
open(path, "w", encoding="utf-8").write(text)
PY
    fi
    if maven package; then
      [ "$outcome" == ok ] || fail "$entry: the build succeeded"
    else
      [ "$outcome" == fail ] || { fail "$entry: the build failed"; tail -20 "$work/mvn.log"; }
    fi
    for text in "$expected" "${expected2:-$expected}"; do
      grep -qF -- "$text" "$work/mvn.log" || { fail "$entry: '$text' missing from Maven's output"; tail -20 "$work/mvn.log"; }
    done
    grep -q "key 122\|--no-runtime" "$work/mvn.log" && fail "$entry: the builder's language: $(grep "key 122\|--no-runtime" "$work/mvn.log")"
    if [ "$outcome" == fail ]; then
      [ ! -e "$target/hello" ] && [ ! -e "$target/hello.exe" ] && [ ! -e "$target/lib" ] ||
        fail "$entry: the build wrote its output despite the error"
    fi
  done
}

# README's route for using the plugin in your own build, run as written, on what is for Maven a fresh machine: an
# empty home directory. Maven takes ~ from the passwd entry (Java's user.home), not from $HOME: user.home names the
# empty folder here, for both commands, as the passwd entry of a new user would, and $HOME another one, so a route
# that took ~ from $HOME would put the plugin where Maven does not look.
case_readme_route() {
  local block
  block=$(python3 - "$source_dir/README.md" <<'PY'
import sys
text = open(sys.argv[1], encoding="utf-8").read()
section = text.split("To use it in your own builds", 1)[1]
print(section.split("```\n", 1)[1].split("```", 1)[0], end="")
PY
  ) || { fail "README gives no route for your own builds"; return; }
  expect_equal "commands of the route" "$(wc -l <<<"$block")" "2"
  local install build home=$work/home shell_home=$work/shell-home
  install=$(sed -n 1p <<<"$block") build=$(sed -n 2p <<<"$block")
  make_project
  mkdir -p "$home" "$shell_home"
  (cd "$source_dir" && HOME=$shell_home MAVEN_OPTS="-Duser.home=$home" bash -euc "$install") >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "'$install' failed"; return; }
  [ -f "$home/.m2/repository/com/zelto/zelto-maven-plugin/1.0.0/zelto-maven-plugin-1.0.0.jar" ] ||
    fail "'$install' did not install the plugin into $home/.m2/repository"
  [ ! -e "$shell_home/.m2" ] || fail "'$install' wrote to \$HOME/.m2, where Maven does not look"
  (cd "$work/hello" && HOME=$shell_home MAVEN_OPTS="-Duser.home=$home" bash -euc "$build") >"$work/mvn.log" 2>&1 ||
    { cat "$work/mvn.log"; fail "'$build' failed in the project"; return; }
  expect_equal "launcher output" "$(run_linux_launcher "$work/hello/target/hello" --name README 2>&1)" "Hello, README!"
  [ -f "$work/hello/target/hello.exe" ] || fail "no Windows launcher"
}

# <files> includes several files in each launcher, in the order given (a repeated <file> of <config> is
# refused: config-errors).
case_files() {
  make_project '<files><file>extra/first.txt</file><file>extra/second.txt</file></files>'
  mkdir -p "$work/hello/extra" && echo one >"$work/hello/extra/first.txt" && echo two >"$work/hello/extra/second.txt"
  maven package || { cat "$work/mvn.log"; fail "mvn package failed"; return; }
  local launcher
  for launcher in hello hello.exe; do
    expect_equal "extra files of $launcher" \
      "$(json_query "$work/hello/target/$launcher" '[f["name"] for f in d["files"] if f["name"].endswith(".txt")]')" \
      "['first.txt', 'second.txt']"
  done
  expect_equal "Linux launcher output" "$(run_linux_launcher "$work/hello/target/hello" -n files 2>&1)" "Hello, files!"
}

# Declared in the parent of a multi-module project, the goal skips the parent (packaging pom) with a
# note, as Maven's own plugins do, and packs the module's launchers.
case_multi_module() {
  make_project
  local parent=$work/hello
  mkdir -p "$parent/app" && mv "$parent/src" "$parent/app/src"
  python3 - "$parent/pom.xml" <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
project = "<artifactId>hello</artifactId>\n  <version>1.2.3-SNAPSHOT</version>\n"
assert text.count(project) == 1, "the sample's coordinates changed"
text = text.replace(project, "<artifactId>hello-parent</artifactId>\n  <version>1.2.3-SNAPSHOT</version>\n"
                    "  <packaging>pom</packaging>\n  <modules>\n    <module>app</module>\n  </modules>\n")
open(path, "w", encoding="utf-8").write(text)
PY
  cat >"$parent/app/pom.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<project xmlns="http://maven.apache.org/POM/4.0.0">
  <modelVersion>4.0.0</modelVersion>
  <parent>
    <groupId>com.example</groupId>
    <artifactId>hello-parent</artifactId>
    <version>1.2.3-SNAPSHOT</version>
  </parent>
  <artifactId>hello</artifactId>
  <name>Hello Module</name>
</project>
XML
  maven package || { cat "$work/mvn.log"; fail "mvn package of the multi-module project failed"; return; }
  grep -q "\[INFO\] Skipping the Zelto launchers: a project of packaging pom has no archive to pack" "$work/mvn.log" ||
    fail "no note that the parent was skipped"
  [ ! -e "$parent/target/hello-parent" ] && [ ! -e "$parent/target/hello-parent.exe" ] || fail "the parent was packed"
  [ -f "$parent/app/target/hello.exe" ] || fail "the module has no Windows launcher"
  expect_equal "module launcher output" "$(run_linux_launcher "$parent/app/target/hello" -n modules 2>&1)" "Hello, modules!"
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
      "$(json_query "$target/$launcher" '[n["value"] for n in d["narrow"] if n["key"] == 20106]')" "['1']"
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
  files) case_files ;;
  readme-route) case_readme_route ;;
  main-class) case_main_class ;;
  output-names) case_output_names ;;
  multi-module) case_multi_module ;;
  class-path-order) case_class_path_order ;;
  *) echo "unknown case $test_case" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] && echo "PASS: $test_case"
exit $((failures > 0))
