#!/usr/bin/env python3
"""Writes data/propengine/broto_fragments.txt.

The checked seed fragments keep their published numbers and values. Broto's
other constants are not available here: the fragments of the structures of the
log P fit take the least-squares constants of fitted_broto.csv
(tools/propengine-tables/fit_logp.py), marked "fitted" and numbered 0, as their
published numbers are not known either. Two rows stand as the lookup expects
them: a second "S 1(C55)1(C2)" row (fragment 152) that the first always hides,
and the last row "N 1(Z)1(C1)1(C)" (fragment 243), out of byte order.

  make_broto_fragments.py            rewrite the source
  make_broto_fragments.py --check    exit 1 when the source differs
"""
import csv
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "data", "propengine")
OUTPUT = os.path.join(DATA, "broto_fragments.txt")
FITTED = os.path.join(DATA, "fitted_broto.csv")

# code -> (fragment, value, error); None for a value the publication does not give.
SEEDS = {
    "C 1": (3, 0.631, 0.016),
    "C 11": (4, 0.456, 0.009),
    "C 55": (6, 0.311, 0.006),
    "N 1(Z)": (26, -0.285, 0.113),
    "O 1(C1)": (17, -0.99, 0.065),
    "S 1(C55)1(C2)": (129, 0.999, 0.195),
    "S 5(C51)5(C51)": (223, None, None),
}
CONJUGATION = (0.27, 0.019)
SEED_NOTES = {"C 1": "methyl on a heavy atom", "C 11": "CH2 between two heavy atoms", "C 55": "aromatic CH",
              "O 1(C1)": "alcohol oxygen on CH2", "S 1(C55)1(C2)": "the first of two rows with this code wins"}

HEADER = """\
# Fragment contributions to log P (n-octanol/water) by Broto's method.
# Written by tools/propengine-tables/make_broto_fragments.py: edit the generator
# or the fit, not this file.
#
# One row a line: "code" fragment value error
#   code      the fragment code the estimation builds for a heavy atom: "C "
#             and the codes of its bonds to heavy atoms in descending order,
#             or the element field and one token per heavy neighbour
#             ("1(C11)": single bond to a carbon with two more single bonds)
#   fragment  the fragment number of the publication (1 to 243); 0 where it
#             is not known
#   value     the contribution, error its standard error; n/a where the
#             publication gives none
# The lookup takes the first row whose code matches.
#
# Source: P. Broto, G. Moreau, C. Vandycke, Eur. J. Med. Chem. - Chim. Ther.
# 19, 71 (1984): fragment constants of log P.
# Rows marked "seed" carry checked values; "fitted" rows carry constants fitted
# by least squares to measured log Kow (fit_logp.py; fitted_broto.csv says on
# which structures), in place of the published ones, which are not available here.
"""


def shown(value, digits=4):
    return "n/a" if value is None else "%.*f" % (digits, value)


def read_fitted():
    fitted = {}
    if os.path.exists(FITTED):
        with open(FITTED, newline="", encoding="utf-8") as f:
            for row in csv.DictReader((r for r in f if not r.startswith("#")), delimiter="\t"):
                fitted[row["code"]] = (float(row["value"]), float(row["error"]))
    return fitted


def row(code, number, value, error, note):
    return "%-20s %3d %8s %8s  # %s\n" % ('"%s"' % code, number, shown(value), shown(error), note)


def build():
    fitted = read_fitted()
    last = "N 1(Z)1(C1)1(C)"
    rows = {}
    for code, (number, value, error) in SEEDS.items():
        rows[code] = [row(code, number, value, error, "seed" + (": " + SEED_NOTES[code] if code in SEED_NOTES else ""))]
    rows["S 1(C55)1(C2)"].append(row("S 1(C55)1(C2)", 152, None, None, "never reached: the row above matches first"))
    for code, (value, error) in fitted.items():
        if code not in rows and code != last:
            rows[code] = [row(code, 0, value, error, "fitted")]
    rows["KONJUGACIA"] = [row("KONJUGACIA", 222, CONJUGATION[0], CONJUGATION[1], "seed: one conjugation")]
    lines = [HEADER]
    for code in sorted(rows, key=lambda c: c.encode()):
        lines += rows[code]
    value, error = fitted.get(last, (None, None))
    lines.append(row(last, 243, value, error, ("fitted" if last in fitted else "no value") + ": last row, out of byte order"))
    return "".join(lines)


def main():
    text = build()
    if "--check" in sys.argv[1:]:
        with open(OUTPUT, encoding="utf-8") as f:
            if f.read() != text:
                sys.stderr.write("%s differs from what %s writes\n" % (OUTPUT, os.path.basename(__file__)))
                return 1
        return 0
    with open(OUTPUT, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
