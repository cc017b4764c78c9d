#!/usr/bin/env bash
# Fails when a folder of src/ or of tools/pack includes a header of a higher
# layer, or when one of their folders is missing from the written order in its
# layers.txt (lowest first). The folders at the top of tools/pack may also not
# include the builder's driver files at its top.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0

# check_tree ROOT: ROOT/layers.txt orders the folders of ROOT.
check_tree() {
    local root=$1
    local -a layers
    local -A rank=()
    mapfile -t layers < <(grep -E '^[a-z]' "$root/layers.txt")
    for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

    for dir in "$root"/*/; do
        local folder
        folder=$(basename "$dir")
        if [[ -z "${rank[$folder]+set}" ]]; then
            echo "$root/$folder is not in $root/layers.txt"
            status=1
        fi
    done

    while IFS=: read -r file line text; do
        local folder included
        folder=${file#"$root"/}
        folder=${folder%%/*}
        included=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
        [[ -n "${rank[$included]+set}" && -n "${rank[$folder]+set}" ]] || continue
        if (( rank[$included] > rank[$folder] )); then
            echo "$file:$line: $folder includes the higher layer $included: $text"
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$root" --include='*.h' --include='*.cpp' --include='*.c')
}

check_tree src
check_tree tools/pack

# The builder's stages never reach back to the files that drive a run.
while IFS=: read -r file line text; do
    echo "$file:$line: a stage includes a driver file of tools/pack: $text"
    status=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(Pack|Inspect|BuilderRun|BlockStream|KeyList|JsonText)\.h"' tools/pack/*/ --include='*.h' --include='*.cpp')

if (( status == 0 )); then echo "layers: every include points downward"; fi
exit $status
