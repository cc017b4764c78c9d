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
  imagemagick xdotool                         # screenshots and message boxes in the splash tests
  clang-14 libclang-rt-14-dev                 # fuzz targets: clang with libFuzzer and the sanitizers
  clang-format-14                             # scripts/check-format.sh and scripts/format.sh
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
