#!/usr/bin/env bash
# Version check: a version-cache hit against a fresh `java -version` run of the
# real JDK, interleaved in one process.
set -euo pipefail
cd "$(dirname "$0")/.."
build/linux/bin/zelto-bench-version /usr/lib/jvm/java-17-openjdk-amd64/bin/java "${BENCH_RUNS:-15}"
