#!/usr/bin/env bash
# Runs a Windows program under Wine for the test suites: quiet, headless-safe, with one
# prefix inside the build tree that is booted once.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINEPREFIX=${ZELTO_WINEPREFIX:-$here/../build/windows/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Debian's wine64 package keeps its loader and server in /usr/lib/wine.
export PATH="/usr/lib/wine:$PATH"
wine=$(command -v wine64 || command -v wine)

mkdir -p "$WINEPREFIX"
# ZELTO_WINE_LOCALE=hi_IN.UTF-8 gives the programs the ANSI code page UTF-8 (65001):
# Wine 8 takes it for a locale without an ANSI code page of its own (its registry
# value Control\Nls\CodePage\ACP has no effect). The locale is compiled once
# into the prefix: without it on the host, Wine reads names and arguments as ASCII.
if [ -n "${ZELTO_WINE_LOCALE:-}" ]; then
  export LOCPATH="$WINEPREFIX/zelto-locale"
  # localedef creates the directory before it has written it: a marker file says it is whole,
  # so a run beside the one compiling waits for the lock instead of taking half a locale.
  if [ ! -f "$LOCPATH/$ZELTO_WINE_LOCALE.done" ]; then
    mkdir -p "$LOCPATH"
    flock -o "$LOCPATH/.lock" bash -c '[ -f "$1/$2.done" ] && exit 0
      rm -rf "$1/$2" && localedef -i "${2%%.*}" -f UTF-8 "$1/$2" && touch "$1/$2.done"' _ \
      "$LOCPATH" "$ZELTO_WINE_LOCALE" </dev/null >/dev/null 2>&1
  fi
  export LC_ALL="$ZELTO_WINE_LOCALE"
fi
if [ ! -f "$WINEPREFIX/.zelto-booted" ]; then
  # -o: the lock must not be inherited by wineserver, or every later run waits for it.
  flock -o "$WINEPREFIX/.boot-lock" bash -c '
    [ -f "$WINEPREFIX/.zelto-booted" ] && exit 0
    "$0" wineboot -i </dev/null >/dev/null 2>&1 && touch "$WINEPREFIX/.zelto-booted"' "$wine"
fi
# A server (and its services) holding our output pipes would make every caller wait
# for it: when none is running, start one detached and let it start its services.
# One caller at a time: a program started beside a server that is still starting
# starts the services itself, and they keep its output pipes until the server ends.
flock -o "$WINEPREFIX/.server-lock" bash -c '
  if wineserver -p120 </dev/null >/dev/null 2>&1; then
    "$0" cmd /c exit </dev/null >/dev/null 2>&1
  fi' "$wine"
exec "$wine" "$@"
