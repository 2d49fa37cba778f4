#!/usr/bin/env bash
# Writes the SVXML form of the drawn test document of the document reader and writer into
# src/docio/tests/data/drawn_document.svxml and records whether xmllint finds it well-formed,
# in xmllint.txt beside it. The round-trip test compares what it writes with the file and
# requires an "ok" verdict. Needs xmllint (libxml2-utils) and a windows build of docio_tests.
# Regenerating is a manual step:
#     tools/refs/docio-svxml-wellformed.sh [build/windows]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/windows}"
out="$root/src/docio/tests/data"
command -v xmllint >/dev/null || { echo "xmllint missing: apt-get install -y libxml2-utils" >&2; exit 1; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The test reads the path as a Windows path under Wine: Z: is the root of this machine.
SKELVANE_WRITE_DOCIO_REFS="Z:$scratch" "$root/tools/wine-ctest" "$build" -R '^docio_tests$' >/dev/null || true
file="$scratch/drawn_document.svxml"
[ -s "$file" ] || { echo "the test wrote no SVXML" >&2; exit 1; }
verdicts="$scratch/xmllint.txt"
echo "# xmllint --noout verdicts of the stored SVXML files" > "$verdicts"
if message="$(xmllint --noout "$file" 2>&1)"; then
    echo "drawn_document.svxml: ok" >> "$verdicts"
else
    echo "drawn_document.svxml: FAILED ${message//$'\n'/ }" >> "$verdicts"
fi
cp "$file" "$verdicts" "$out"/
cat "$out/xmllint.txt"
