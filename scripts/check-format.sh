#!/usr/bin/env bash
# Lists every C and C++ file of the repository that .clang-format would change,
# and fails when there is one. scripts/format.sh applies the format.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/format-files.sh
if ! command -v "$CLANG_FORMAT" >/dev/null; then
    echo "$CLANG_FORMAT is not installed (scripts/install-deps.sh installs it)"
    exit 1
fi

# Many files per clang-format run: one process per file cost most of a minute.
# Each file it would change shows up in its diagnostics as "FILE:LINE:COLUMN: error: ...".
report=$(format_files | xargs -0 -n 100 -P "$(nproc)" "$CLANG_FORMAT" --dry-run --Werror 2>&1 >/dev/null) && status=0 || status=1
if (( status == 0 )); then
    echo "format: every file matches .clang-format"
    exit 0
fi
files=$(grep -oE '^[^:[:space:]]+:[0-9]+:[0-9]+: (error|warning):' <<<"$report" | cut -d: -f1 | sort -u)
if [[ -n "$files" ]]; then echo "$files"; else echo "$report"; fi
exit 1
