#!/usr/bin/env bash
# Writes the interchange test fixtures (SVXML and binary) into
# src/interchange/tests/data/fixtures/ and records whether xmllint finds each
# SVXML file well-formed, in xmllint.txt beside them. The interchange tests
# compare what they write with these files and require an "ok" verdict for each.
# Needs xmllint (libxml2-utils) and a native build of interchange_tests.
# Regenerating is a manual step:
#     tools/refs/interchange-xml-wellformed.sh [build/native/bin/interchange_tests]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
tests="${1:-$root/build/native/bin/interchange_tests}"
out="$root/src/interchange/tests/data/fixtures"
command -v xmllint >/dev/null || { echo "xmllint missing: apt-get install -y libxml2-utils" >&2; exit 1; }
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
SKELVANE_WRITE_FIXTURES="$scratch" "$tests" --gtest_filter='SVXFixtures.WrittenFormsMatchTheStoredFiles' >/dev/null
verdicts="$scratch/xmllint.txt"
echo "# xmllint --noout verdicts of the stored SVXML files" > "$verdicts"
for file in "$scratch"/*.svxml; do
    name="$(basename "$file")"
    if message="$(xmllint --noout "$file" 2>&1)"; then
        echo "$name: ok" >> "$verdicts"
    else
        echo "$name: FAILED ${message//$'\n'/ }" >> "$verdicts"
    fi
done
rm -f "$out"/*.svxml "$out"/*.svx
cp "$scratch"/*.svxml "$scratch"/*.svx "$verdicts" "$out"/
cat "$out/xmllint.txt"
