#!/usr/bin/env bash
# Records what libwmf's wmf2svg makes of the stored placeable metafile of the picture tests, in
# src/framework/tests/data/wmf2svg.txt; the picture tests require an "ok" verdict with the size.
# Needs wmf2svg (libwmf-bin). Run by hand from the repository root, in two steps:
#     SKELVANE_UPDATE_FRAMEWORK_REFS=1 tools/wine-ctest <windows build> -R framework_tests
#                                   # writes src/framework/tests/data/placeable.wmf again
#     tools/refs/framework_wmf2svg.sh # the verdict
# and review the diff before committing it.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
data="$root/src/framework/tests/data"
command -v wmf2svg >/dev/null || { echo "wmf2svg missing: apt-get install -y libwmf-bin" >&2; exit 1; }
verdicts="$data/wmf2svg.txt"
echo "# wmf2svg verdicts of the stored metafiles (tools/refs/framework_wmf2svg.sh)" > "$verdicts"
for file in "$data"/*.wmf; do
    name="$(basename "$file")"
    if svg="$(wmf2svg "$file" 2>/dev/null)" && grep -q "<svg" <<<"$svg"; then
        width="$(sed -n 's/.*<svg[^>]* width="\([0-9.]*\)".*/\1/p' <<<"$svg" | head -n1)"
        height="$(sed -n 's/.*<svg[^>]* height="\([0-9.]*\)".*/\1/p' <<<"$svg" | head -n1)"
        echo "$name: ok width=${width%.*} height=${height%.*}" >> "$verdicts"
    else
        echo "$name: FAILED" >> "$verdicts"
    fi
done
cat "$verdicts"
