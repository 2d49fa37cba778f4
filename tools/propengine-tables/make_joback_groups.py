#!/usr/bin/env python3
"""Writes data/propengine/joback_groups.txt from the published group increments.

The inputs are the tables of data/propengine/published/: joback_groups.csv
(Joback and Reid's 41 groups with every property column) and
stein_brown_groups.csv (Stein and Brown's boiling-point increments). GROUPS
below maps each key the fragmentation builds onto the published groups it
stands for; keys no publication here gives a value for are listed in
NO_ROW and get no row, so a molecule holding one is refused with the key named.
A group with no published Stein and Brown increment takes the least-squares
increment of fitted_stein_brown.csv (fit_stein_brown.py) where it has one,
marked "Stein-Brown fitted"; otherwise the marker, and that boiling point is
not estimated for a molecule holding the group.

  make_joback_groups.py            rewrite the source
  make_joback_groups.py --check    exit 1 when the source differs from what
                                   the tables give (a hand edit or a stale file)
"""
import csv
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PUBLISHED = os.path.join(ROOT, "data", "propengine", "published")
OUTPUT = os.path.join(ROOT, "data", "propengine", "joback_groups.txt")
FITTED = os.path.join(ROOT, "data", "propengine", "fitted_stein_brown.csv")

# The Joback columns in the order of a row: first six (dTc, dPc, dVc, then the
# Stein and Brown dTb placed by the generator, Joback's dTb, dTf), then the last
# six (dHf, dGf, a, b, c, d).
FIRST = ["dTc", "dPc", "dVc_cm3_per_mol", None, "dTb_K", "dTm_K"]
SECOND = ["dHform_kJ_per_mol", "dGform_kJ_per_mol", "Cp_a", "Cp_b", "Cp_c", "Cp_d"]
# The not-estimable markers, by position.
FIRST_MARKERS = ["999999", "999999", "9999", "99999", "99999", "99999"]
SECOND_MARKERS = ["999999"] * 6

# key, name, Joback groups (their increments summed), Stein and Brown group,
# and a note. A combined group ("sum") has its last six summed when the table
# is read; its first six are the sums written here.
GROUPS = [
    ("C   1A1H1H1H", "-CH3", [1], 1, ""),
    ("C   1A1A1H1H", ">CH2", [2], 2, ""),
    ("C  *1A1A1H1H", ">CH2 IN RING", [11], 3, ""),
    ("C   1A1A1A1H", ">CH-", [3], 4, ""),
    ("C  *1A1A1A1H", ">CH- IN RING", [12], 5, ""),
    ("C   1A1A1A1A", ">C<", [4], 6, ""),
    ("C  *1A1A1A1A", ">C< IN RING", [13], 7, ""),
    ("C   1H1H2A", "=CH2", [5], 8, ""),
    ("C   1A1H2A", "=CH-", [6], 9, ""),
    ("C  *1A1H2A", "=CH- IN RING", [14], 10, ""),
    ("C   1A1A2A", "=C<", [7], 11, ""),
    ("C  *1A1A2A", "=C< IN RING", [15], 12, ""),
    # Aromatic CH keeps the checked 28.03 of the ring =CH- (see the README of
    # the published tables: one tabulation gives 28.53).
    ("C  *1H4A4A", "A--CH--A", [14], 10, "aromatic CH with the ring =CH- boiling increment"),
    ("C  *1A4A4A", "A--CA--A", [15], 14, ""),
    ("C  *4A4A4A", "A--C(--A)--A", [15], 14, "fused aromatic carbon as the substituted one"),
    ("C   2A2A", "=C=", [8], None, ""),
    ("C   1H3A", ":::CH", [9], 16, ""),
    ("C   1A3A", ":::C-A", [10], 17, ""),
    ("O   1A1H", "-OH", [20], 19, ""),
    ("O   1H1CP", "C(prim)-OH", [20], 19, ""),
    ("O   1H1CS", "C(sec)-OH", [20], 20, ""),
    ("O   1H1CT", "C(terc)-OH", [20], 21, ""),
    ("O   1%1H", "Ar-OH", [21], 22, ""),
    ("O   1A1A", "A-O-A", [22], 23, ""),
    ("O  *1A1A", "A-O-A IN RING", [23], 24, ""),
    ("O   2A", "A=O", [29], None, ""),
    # No Joback group: its first six are those of -O- and -OH; no thermochemistry.
    ("-OOH", "A-O-OH", [22, 20], 25, "first six composed of A-O-A and -OH, no thermochemical increments"),
    ("-(C=O)-H", "A-CO-H", [26], 26, ""),
    (">C=O", "A-CO-A", [24], 27, ""),
    (">C*=O", "A-CO-A IN RING", [25], 28, ""),
    ("-(C=O)-O-", "A-CO-O-A", [28], 29, ""),
    ("-(C*=O)-O*-", "A-CO(ring)-O(ring)-A", [28], 30, "Joback's ester group"),
    ("-(C=O)-O-H", "A-CO-OH", [27], 31, ""),
    ("-(C=O)-NH2", "A-CO-NH2", [24, 30], 32, "sum"),
    ("-(C=O)-NH-", "A-CO-NH-A", [24, 31], 33, "sum"),
    ("-(C*=O)-N*H-", "A-CO(ring)-NH(ring)-A", [25, 32], 34, "sum"),
    ("-(C=O)-N<", "A-CO-N<", [24, 33], 35, "sum"),
    ("-(C*=O)-N*<", "A-CO(ring)-N(ring)<", [25, None], 36, "sum"),
    ("N   1A1H1H", "A-NH2", [30], 37, ""),
    ("N   1%1H1H", "Ar-NH2", [30], 38, ""),
    ("N   1A1A1H", ">NH", [31], 39, ""),
    ("N  *1A1A1H", ">NH IN RING", [32], 40, ""),
    ("N   1A1A1A", ">N-", [33], 41, ""),
    ("N  *1A1A1A", ">N- IN RING", [None], 42, "no Joback group"),
    ("N  *4A4A", "A--N--A", [35], None, ""),
    ("N  *1H4A4A", "A--NH--A", [32], None, "aromatic NH (pyrrole, indole) as Joback's ring >NH"),
    ("N   1H2A", "A=NH", [36], None, ""),
    ("N   1A2A", "A=N-A", [34], None, ""),
    ("N  *1A2A", "A=N-A IN RING", [35], None, ""),
    ("-NO2", "A-NO2", [38], 54, ""),
    ("A-CN", "A-CN", [37], 55, ""),
    ("Ar-CN", "Ar-CN", [37], 56, ""),
    ("F   1A", "A-F", [16], 57, ""),
    ("F   1%", "Ar-F", [16], 58, ""),
    # A chlorine on a methyl or on a carbon that is not saturated: primary.
    ("Cl  1A", "A-Cl", [17], 60, "Stein and Brown's primary chlorine"),
    ("Cl  1CP", "C(prim)-Cl", [17], 60, ""),
    ("Cl  1CS", "C(sec)-Cl", [17], 61, ""),
    ("Cl  1CT", "C(terc)-Cl", [17], 62, ""),
    ("Cl  1%", "Ar-Cl", [17], 63, ""),
    ("Br  1A", "A-Br", [18], 64, ""),
    ("Br  1%", "Ar-Br", [18], 65, ""),
    ("I   1A", "A-I", [19], 66, ""),
    ("I   1%", "Ar-I", [19], 67, ""),
    ("S   1A1H", "A-SH", [39], None, ""),
    ("S   1%1H", "Ar-SH", [39], None, ""),
    ("S   1A1A", "A-S-A", [40], None, ""),
    ("S  *1A1A", "A-S-A IN RING", [41], None, ""),
]

# Keys the fragmentation builds for which neither publication gives a group.
NO_ROW = [
    (">NOH", ">N-OH"), (">NNO", ">N-NO"), ("=N(*)-N(*)H-", "A=N(ring)-NH(ring)"),
    ("-N*=C*-N*H-", "A-N(ring)=C(ring)-NH(ring)"), ("-N=N-NH-", "A-N=N-NH-A"), ("-N=N-", "A-N=N-A"),
    ("-NO", "A-NO"), ("S   1A1A2O", ">SO"), ("S   1A1A2O2O", ">SO2"), (">C=S", ">C=S"),
    (">C(*)S", ">C(ring)=S"), ("P   1A1H1H", "-PH2"), ("P   1A1A1H", ">PH"), ("P   1A1A1A", ">P-"),
    ("P   1A1A1O", ">PO-"), ("Si  1A1A1A1H", ">SiH-"), ("Si  1A1A1A1A", ">Si<"),
    ("Si *1A1A1A1A", ">Si(ring)<"), ("B   1A1A1A", ">B-"), ("Se  1A1A", "-Se-"), ("Sn  1A1A1A1A", ">Sn<"),
]

HEADER = """\
# Group increments of the Joback method, with the boiling-point increments of
# Stein and Brown beside Joback's own. Written by
# tools/propengine-tables/make_joback_groups.py from the published tables in
# published/: edit those or the generator, not this file.
#
# One row a line:
#   "key" "name" dTc dPc dVc dTb(SB) dTb(J) dTf  dHf dGf a b c d
#   key    the group code the fragmentation builds (blank-padded to 12
#          characters when read); rows are searched in this order
#   name   the group as the report names it
#   first six: critical temperature, pressure and volume, boiling point by
#          Stein and Brown and by Joback, freezing point; last six: heat and
#          Gibbs energy of formation [kJ/mol], heat-capacity polynomial a, b,
#          c, d. Unknown increments carry the markers 999999 (dTc, dPc, dHf,
#          dGf, a to d), 99999 (dTb, dTf) and 9999 (dVc).
#   sum    in place of the last six: a combined group whose last six are the
#          sums of those of its component groups, computed when the table is read
#
# Sources: K. G. Joback, R. C. Reid, Chem. Eng. Commun. 57, 233 (1987), for
# every increment but dTb(SB); S. E. Stein, R. L. Brown, J. Chem. Inf. Comput.
# Sci. 34, 581 (1994), for dTb(SB), except in the rows marked "Stein-Brown
# fitted": their published increment is not available here, and dTb(SB) is a
# least-squares fit to measured boiling points (fit_stein_brown.py, whose
# fitted_stein_brown.csv says on which compounds). A comment names the
# published groups a row is made of where they are not its own one group.
"""


def number(text):
    text = text.strip()
    if text == "":
        return None
    value = float(text)
    return value


def shown(value):
    if value is None:
        return None
    text = "%.10g" % value
    if "e" in text:
        mantissa, exponent = text.split("e")
        text = "%se%d" % (mantissa, int(exponent))
    return text


def read(name):
    with open(os.path.join(PUBLISHED, name), newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def column_sum(joback, ids, column):
    total = 0.0
    for group in ids:
        if group is None:
            return None
        value = number(joback[group][column])
        if value is None:
            return None
        total += value
    return total


def read_fitted():
    if not os.path.exists(FITTED):
        return {}
    with open(FITTED, newline="", encoding="utf-8") as f:
        return {row["key"]: float(row["dTb_K"]) for row in csv.DictReader(l for l in f if not l.startswith("#"))}


def build():
    joback = {int(row["group_id"]): row for row in read("joback_groups.csv")}
    stein = {int(row["group_no"]): row for row in read("stein_brown_groups.csv")}
    fitted = read_fitted()
    lines = [HEADER]
    for key, name, ids, sb, note in GROUPS:
        first = []
        for i, column in enumerate(FIRST):
            if column is None:
                value = number(stein[sb]["dTb_K"]) if sb is not None else fitted.get(key)
            else:
                value = column_sum(joback, ids, column)
            first.append(shown(value) or FIRST_MARKERS[i])
        if note == "sum":
            second = ["sum"]
        elif key == "-OOH":
            second = list(SECOND_MARKERS)
        else:
            second = [shown(column_sum(joback, ids, c)) or SECOND_MARKERS[i] for i, c in enumerate(SECOND)]
        made = " + ".join(joback[g]["group"].replace("\u2261", "#") if g is not None else "(none)" for g in ids)
        if sb is not None:
            sources = "Joback " + made + ", Stein-Brown %d" % sb
        elif key in fitted:
            sources = "Joback " + made + ", Stein-Brown fitted (fit_stein_brown.py)"
        else:
            sources = "Joback " + made + ", no Stein-Brown group"
        comment = sources + ("; " + note if note and note != "sum" else "")
        fields = ['"%s"' % key, '"%s"' % name] + first + second
        lines.append(" ".join(fields) + "  # " + comment + "\n")
    lines.append("#\n# Codes the fragmentation builds that no published group gives; a molecule\n"
                 "# holding one is refused with the code named:\n")
    for key, name in NO_ROW:
        lines.append('#   "%s" %s\n' % (key, name))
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
