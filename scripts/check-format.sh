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

status=0
while IFS= read -r -d '' file; do
    if ! "$CLANG_FORMAT" --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "$file"
        status=1
    fi
done < <(format_files)
if (( status == 0 )); then echo "format: every file matches .clang-format"; fi
exit $status
