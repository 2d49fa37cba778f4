#!/usr/bin/env python3
"""Writes data/propengine/atom_classes.txt: one row for every atom-class code
that a published class describes (atom_classes.py), in byte order.

Columns and where they come from:
  MR Viswanadhan   the 1989 molar refractivity of the class
                   (published/ghose_atom_types.csv, column MR_1989)
  MR Crippen,      the checked seed rows below, for their classes; the 1987
  log P Crippen    values of the other classes are not available here ("n/a")
  log P Viswanadhan
                   the seed rows and the class-107 values for their classes;
                   the other classes take the least-squares fit of
                   fitted_logp.csv (tools/propengine-tables/fit_logp.py),
                   marked "fitted", or "n/a" where the fit has no value.
The 1998 log P column of the published table is a later set, fitted with other
hydrogen and carbon types, and is never used here.

Codes the builder can give that no class describes are listed at the end of
the file.

  make_atom_classes.py            rewrite the source
  make_atom_classes.py --check    exit 1 when the source differs
"""
import csv
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atom_classes  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "data", "propengine")
OUTPUT = os.path.join(DATA, "atom_classes.txt")
FITTED = os.path.join(DATA, "fitted_logp.csv")

NA = None
# Checked rows: code -> (class, MR Crippen, MR Viswanadhan, log P Crippen, log P Viswanadhan).
SEEDS = {
    "C 1H1H1H1H": (1, 2.3, 2.968, -0.6037, -0.6771),
    "C 1H4R4R": (24, 3.4127, 3.4491, -0.022, 0.0068),
    "H 40": (46, 1.1461, 0.8447, 0.4234, 0.4418),
    "H &": (51, 1.0026, 0.8188, 0.1869, 0.2099),
    "H 404": (55, 1.1461, NA, NA, NA),
    "O 1%1H": (57, 1.409, 1.4778, 0.1665, 0.486),
    "P 1R1R1R": (119, NA, 10.0101, NA, NA),
    "Se2A": (65, NA, 13.1149, NA, NA),
}
# Published log P of class 107 (sulfides), and of the thiophene sulfur, the one
# code whose values differ from the rest of its class.
CLASS_LOGP = {107: (0.7598, 0.6145)}
CODE_LOGP = {"S 5R5R": (1.5598, 1.8145)}

HEADER = """\
# Atom-class contributions to molar refractivity and to log P (n-octanol/water).
# Written by tools/propengine-tables/make_atom_classes.py: edit the generator,
# the published table or the fit, not this file.
#
# One row a line: "code" class MR-Crippen MR-Viswanadhan logP-Crippen logP-Viswanadhan
#   code   the atom-class code the estimation builds for an atom (element field,
#          then sorted two-character neighbour tokens); rows in strictly
#          ascending byte order, as the lookup is a binary search
#   class  the atom class of the published schemes (1 to 120)
#   n/a    no contribution is available for this class and column
#
# Sources, whose atom classes these rows follow:
#   A. K. Ghose, G. M. Crippen, J. Chem. Inf. Comput. Sci. 27, 21 (1987):
#     atomic physicochemical parameters for log P and molar refractivity.
#   V. N. Viswanadhan, A. K. Ghose, G. R. Revankar, R. K. Robins,
#     J. Chem. Inf. Comput. Sci. 29, 163 (1989): the extended class set and
#     the molar refractivity of every class (MR-Viswanadhan).
# Rows marked "seed" carry checked values; "fitted" rows carry log P values
# fitted by least squares to measured log Kow (fit_logp.py; its note says on
# which molecules), in place of the published ones, which are not available here.
"""


def shown(value):
    return "n/a" if value is None else "%.4f" % value


def read_published():
    with open(os.path.join(DATA, "published", "ghose_atom_types.csv"), newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    mr = {}
    description = {}
    for row in rows:
        t = int(row["type"])
        mr[t] = float(row["MR_1989"]) if row["MR_1989"].strip() else None
        description[t] = row["description"]
    return mr, description


def read_fitted():
    fitted = {}
    if os.path.exists(FITTED):
        with open(FITTED, newline="", encoding="utf-8") as f:
            for row in csv.DictReader(r for r in f if not r.startswith("#")):
                fitted[int(row["class"])] = (float(row["logP_crippen"]), float(row["logP_viswanadhan"]))
    return fitted


def build():
    mr1989, description = read_published()
    fitted = read_fitted()
    seed_by_class = {}
    for code, values in SEEDS.items():
        seed_by_class[values[0]] = values[1:]
    lines = [HEADER]
    none = []
    for code in atom_classes.ALL_CODES:
        cls = atom_classes.CLASS_OF[code]
        if cls is None:
            none.append(code)
            continue
        note = description[cls]
        if cls in seed_by_class:
            mrc, mrv, lpc, lpv = seed_by_class[cls]
            note = ("seed: " if code in SEEDS else "seed class: ") + note
        else:
            mrc, mrv = None, mr1989[cls]
            if code in CODE_LOGP:
                lpc, lpv = CODE_LOGP[code]
            elif cls in CLASS_LOGP:
                lpc, lpv = CLASS_LOGP[cls]
            elif cls in fitted:
                lpc, lpv = fitted[cls]
                note = "fitted: " + note
            else:
                lpc = lpv = None
        field = '"%s"' % code
        lines.append("%-14s %3d %8s %8s %8s %8s  # %s\n" % (field, cls, shown(mrc), shown(mrv), shown(lpc), shown(lpv), note))
    lines.append("#\n# Codes the builder can give that no class describes (no row; an atom with\n"
                 "# one is named in the report and the methods give no value):\n")
    for i in range(0, len(none), 6):
        lines.append("#   " + "  ".join('"%s"' % c for c in none[i:i + 6]) + "\n")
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
