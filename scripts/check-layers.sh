#!/usr/bin/env bash
# Fails when a folder of src/ includes a header of a higher layer, or when a
# folder is missing from the written order in src/layers.txt (lowest first).
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t layers < <(grep -E '^[a-z]' src/layers.txt)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

status=0
for dir in src/*/; do
    folder=$(basename "$dir")
    if [[ -z "${rank[$folder]+set}" ]]; then
        echo "src/$folder is not in src/layers.txt"
        status=1
    fi
done

while IFS=: read -r file line text; do
    folder=${file#src/}
    folder=${folder%%/*}
    included=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    [[ -n "${rank[$included]+set}" && -n "${rank[$folder]+set}" ]] || continue
    if (( rank[$included] > rank[$folder] )); then
        echo "$file:$line: $folder includes the higher layer $included: $text"
        status=1
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' src --include='*.h' --include='*.cpp' --include='*.c')

if (( status == 0 )); then echo "layers: every include points downward"; fi
exit $status
