#!/usr/bin/env bash
# Builds zelto-maven-plugin offline with Debian's Maven and installs it into a local
# repository of the build tree, which links to Debian's artifacts (/usr/share/maven-repo):
# offline mode refuses a file:// remote, so the local repository is the way in.
#
#   build-maven-plugin.sh BUILD_DIR LINUX_BUILD_DIR WINDOWS_BUILD_DIR
set -euo pipefail
build=$1 linux=$2 windows=$3
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What the plugin carries in its jar, staged under the names it looks them up by.
tools=$build/tools
rm -rf "$tools"
mkdir -p "$tools/linux-x86_64" "$tools/windows-x64" "$tools/templates" "$tools/lib"
cp "$linux/bin/zelto-pack" "$tools/linux-x86_64/zelto-pack"
cp "$windows/bin/zelto-pack.exe" "$tools/windows-x64/zelto-pack.exe"
cp "$linux/bin/zelto" "$tools/templates/zelto"
cp "$windows/bin/zelto.exe" "$tools/templates/zelto.exe"
cp "$linux/lib/zelto-runtime.jar" "$tools/lib/zelto-runtime.jar"

mkdir -p "$build/repo"
cp -rsf /usr/share/maven-repo/. "$build/repo/"
mvn -o -B -q -f "$source_dir/java/maven-plugin/pom.xml" -Dmaven.repo.local="$build/repo" \
  -Dzelto.tools.dir="$tools" -Dzelto.build.dir="$build/plugin" install
