#!/usr/bin/env bash
# Installs the Debian packages the build and the test suites need, only when
# some are missing (a fresh machine), so repeated runs cost nothing.
set -euo pipefail

packages=(
  cmake make g++ googletest libgtest-dev      # Linux build and unit tests
  g++-mingw-w64-x86-64-posix                  # Windows build (posix threads)
  wine64 xvfb xauth                           # Windows tests under Wine, headless
  openjdk-17-jdk-headless                     # the real JDK the Linux launcher starts
  openjdk-17-jre                              # its splash library (libsplashscreen.so)
  junit5                                      # unit tests of the Java runtime library
  imagemagick xdotool                         # screenshots and message boxes in the splash tests
  osslsigncode openssl                        # signing tests: a packed launcher signed afterwards
  libx11-dev                                  # X11 headers: the launcher loads libX11 at run time, never links it
  openbox x11-utils                           # the desktop tests' window manager, and xprop to read its properties
  clang-14 libclang-rt-14-dev                 # fuzz targets: clang with libFuzzer and the sanitizers
  clang-format-14                             # scripts/check-format.sh and scripts/format.sh
  strace                                      # benchmarks: the launcher's own time before the VM library
  maven maven-debian-helper                   # zelto-maven-plugin, built offline against /usr/share/maven-repo
  libmaven-plugin-tools-java libmaven3-core-java libmaven-compiler-plugin-java libmaven-jar-plugin-java
  libmaven-resources-plugin-java libmaven-install-plugin-java libsurefire-java
  python3                                     # the Maven plugin's tests read the builder's JSON
  locales                                     # the UTF-8 locales wine-run.sh compiles for Wine (hi_IN, de_DE)
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
