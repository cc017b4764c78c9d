#!/usr/bin/env bash
# Formats every C and C++ file of the repository in place with .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/format-files.sh

format_files | xargs -0 -r "$CLANG_FORMAT" -i
