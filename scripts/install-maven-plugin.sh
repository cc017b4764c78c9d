#!/usr/bin/env bash
# Installs zelto-maven-plugin, offline, into the local Maven repository of the user who runs it:
# where `mvn` looks, which Maven itself is asked for (`<localRepository>` of the user's settings,
# else ~/.m2/repository, ~ being the home directory of the user's passwd entry, not $HOME).
# An empty local repository, as on a fresh machine, holds no plugin at all, not even the install
# plugin, and offline mode fetches none: Debian's Maven repository (/usr/share/maven-repo) is
# linked into it file by file first, never replacing a file already there, so that the plugin's
# own dependency and the plugins a build needs (compiler, resources, jar, surefire, install) are
# found offline in the versions Debian packages.
#
#   install-maven-plugin.sh MAVEN_BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jar=$build/plugin/zelto-maven-plugin-1.0.0.jar
debian_repo=/usr/share/maven-repo
[ -f "$jar" ] || { echo "install-maven-plugin.sh: $jar is missing: build it with make build-maven" >&2; exit 1; }
[ -d "$debian_repo" ] || { echo "install-maven-plugin.sh: $debian_repo is missing: install maven-debian-helper" >&2; exit 1; }

# Maven names its local repository in its debug output; an empty project of packaging pom runs no plugin.
scratch=$(mktemp -d "$build/install-plugin.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/pom.xml" <<'XML'
<project xmlns="http://maven.apache.org/POM/4.0.0">
  <modelVersion>4.0.0</modelVersion>
  <groupId>local</groupId>
  <artifactId>local-repository</artifactId>
  <version>1</version>
  <packaging>pom</packaging>
</project>
XML
repo=$(cd "$scratch" && mvn -o -B -X -N validate 2>&1 | sed -n 's/^\[DEBUG\] Using local repository at //p' | head -n 1)
[ -n "$repo" ] || { echo "install-maven-plugin.sh: Maven did not say where its local repository is" >&2; exit 1; }

mkdir -p "$repo"
cp -r -s -n "$debian_repo/." "$repo/"
(cd "$scratch" && mvn -o -B -q org.apache.maven.plugins:maven-install-plugin:3.1.0:install-file \
  -Dfile="$jar" -DpomFile="$source_dir/java/maven-plugin/pom.xml")
echo "zelto-maven-plugin 1.0.0 is installed in $repo"
