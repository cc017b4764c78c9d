#!/usr/bin/env bash
# Runs the test suites of `make test` once the Linux, Windows and Maven trees are built, then prints each step's
# output in a fixed order and a summary of results and wall times. Exits non-zero when any step failed; every
# suite runs even then (only a tree that failed to build leaves its own suite out).
#
# The steps run one after the other. Most of a suite's time is spent waiting for a JDK or a Wine process to start,
# so with ZELTO_TEST_LANES=3 suites that share nothing run side by side, in three lanes, and the trees only one lane
# needs are built in that lane, while the others test:
#   - the Linux suite, then the sanitized tree's build and suite: both start the same end-to-end cases, and a few
#     of those use places the whole machine shares (/tmp/zelto-<uid>, the log's fallback file), so they never run
#     at the same time;
#   - the Windows suite, under Wine with prefixes of its own and its own virtual display;
#   - the Maven plugin's tests (their own temp directory and Wine prefix), then the fuzz tree's build and smoke run.
# On a 2-core machine the lanes load it enough that a hand-over load case under Wine missed its start once, so one
# after the other stays the default (what CI runs).
#   scripts/test-suites.sh
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
make=${MAKE:-make}
logs=$root/build/test-logs
mkdir -p "$logs"

lanes=("test-linux build-asan test-asan" "test-windows" "test-maven build-fuzz test-fuzz")
order=(test-linux build-asan test-asan test-windows test-maven build-fuzz test-fuzz)

run_step() {
  local step=$1 start status
  start=$(date +%s)
  $make -C "$root" --no-print-directory "$step" >"$logs/$step.log" 2>&1
  status=$?
  echo "$status $(($(date +%s) - start))" >"$logs/$step.result"
  return $status
}

# A failed build leaves out the suite after it, which would only test an old or missing tree.
lane() {
  local step
  for step in "$@"; do
    if ! run_step "$step" && [[ $step == build-* ]]; then
      return 0
    fi
  done
}

rm -f "$logs"/*.result "$logs"/*.log
started=$(date +%s)
if [ "${ZELTO_TEST_LANES:-1}" = 1 ]; then
  lane "${order[@]}"
else
  for steps in "${lanes[@]}"; do
    # shellcheck disable=SC2086  # a lane is a list of step names
    lane $steps &
  done
  wait
fi
total=$(($(date +%s) - started))

for step in "${order[@]}"; do
  echo "=== make $step"
  cat "$logs/$step.log" 2>/dev/null || echo "(not run: the tree it needs did not build)"
done
echo
echo "=== steps (wall time of each; steps in different lanes overlap)"
status=0
for step in "${order[@]}"; do
  code=1 seconds=-
  [ -f "$logs/$step.result" ] && read -r code seconds <"$logs/$step.result"
  if [ "$code" = 0 ]; then result=ok; else result=FAILED; status=1; fi
  printf '  %-13s %-7s %5s s\n' "$step" "$result" "$seconds"
done
printf '  %-13s %-7s %5s s   (each step'"'"'s output: build/test-logs/)\n' all \
  "$([ $status = 0 ] && echo ok || echo FAILED)" "$total"
exit $status
