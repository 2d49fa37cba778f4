#!/usr/bin/env bash
# Records whether xmllint finds the stored XML forms of the export tests well-formed, in
# src/clipboard/tests/data/xmllint.txt; the export tests require an "ok" verdict for each.
# Needs xmllint (libxml2-utils). Run by hand from the repository root, in two steps:
#     SKELVANE_UPDATE_CLIPBOARD_REFS=1 tools/wine-ctest <windows build> -R clipboard_tests
#                                  # writes src/clipboard/tests/data/*.svxml again
#     tools/refs/export_xmllint.sh # the verdicts
# and review the diff before committing it.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
data="$root/src/clipboard/tests/data"
command -v xmllint >/dev/null || { echo "xmllint missing: apt-get install -y libxml2-utils" >&2; exit 1; }
verdicts="$data/xmllint.txt"
echo "# xmllint --noout verdicts of the stored XML forms (tools/refs/export_xmllint.sh)" > "$verdicts"
for file in "$data"/*.svxml; do
    name="$(basename "$file")"
    if message="$(xmllint --noout "$file" 2>&1)"; then
        echo "$name: ok" >> "$verdicts"
    else
        echo "$name: FAILED ${message//$'\n'/ }" >> "$verdicts"
    fi
done
cat "$verdicts"
